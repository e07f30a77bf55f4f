# What `cmake --install` puts in place, and the Debian package that CPack builds from it
# (`cmake --workflow --preset package`).

include(GNUInstallDirs)

if(WIN32)
  # The icon Explorer shows (made by scripts/make-windows-icon.sh), the version information and the
  # manifest. The window's own icon is set by the window and stays as it is.
  set(CALC_RC_ICON ${PROJECT_SOURCE_DIR}/packaging/windows/Project1.ico)
  set(CALC_RC_MANIFEST ${CMAKE_BINARY_DIR}/packaging/Project1.manifest)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/Project1.manifest.in ${CALC_RC_MANIFEST} @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/Project1.rc.in ${CMAKE_BINARY_DIR}/packaging/Project1.rc
                 @ONLY)
  target_sources(Project1 PRIVATE ${CMAKE_BINARY_DIR}/packaging/Project1.rc)
  set_property(SOURCE ${CMAKE_BINARY_DIR}/packaging/Project1.rc APPEND PROPERTY OBJECT_DEPENDS ${CALC_RC_ICON}
                                                                                           ${CALC_RC_MANIFEST})

  # The players' zip: Project1.exe at the top with its DLLs beside it, so that a double-click starts it.
  install(TARGETS Project1 RUNTIME DESTINATION .)
else()
  install(TARGETS Project1 RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

# Folders made by the install get these, whatever the umask of the one who builds.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                                WORLD_READ WORLD_EXECUTE)

set(CALC_PACKAGE_MAINTAINER "Lansha calculator developers <maintainers@lansha-calculator.invalid>" CACHE STRING
    "Maintainer field of the Debian package (Name <address>)")
# The project has no web site yet: the placeholder's top-level domain is the reserved "invalid".
set(CALC_PACKAGE_HOMEPAGE "https://lansha-calculator.invalid" CACHE STRING
    "Home page named in the AppStream metadata; its screenshots/ folder holds the screenshot it names")

if(UNIX AND NOT APPLE)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/lansha-calculator.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/lansha-calculator.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/lansha-calculator.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/64x64/apps)

  # AppStream: what software centres list. The file is named after the component's id.
  set(calc_appstream_id invalid.lansha_calculator.calculator)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/lansha-calculator.metainfo.xml.in
                 ${CMAKE_BINARY_DIR}/packaging/${calc_appstream_id}.metainfo.xml @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/packaging/${calc_appstream_id}.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

  # The manual page and the changelog, compressed as Debian keeps them; the machine-readable copyright.
  find_program(CALC_GZIP gzip REQUIRED)
  set(calc_compressed "")
  foreach(entry IN ITEMS "debian/Project1.1|Project1.1.gz" "debian/changelog|changelog.gz")
    string(REPLACE "|" ";" entry "${entry}")
    list(GET entry 0 calc_source)
    list(GET entry 1 calc_name)
    set(calc_output ${CMAKE_BINARY_DIR}/packaging/${calc_name})
    add_custom_command(OUTPUT ${calc_output} DEPENDS ${PROJECT_SOURCE_DIR}/packaging/${calc_source}
                       COMMAND ${CALC_GZIP} -9 -n -c ${PROJECT_SOURCE_DIR}/packaging/${calc_source} > ${calc_output}
                       VERBATIM)
    list(APPEND calc_compressed ${calc_output})
  endforeach()
  add_custom_target(compressed_docs ALL DEPENDS ${calc_compressed})
  install(FILES ${CMAKE_BINARY_DIR}/packaging/Project1.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${CMAKE_BINARY_DIR}/packaging/changelog.gz ${PROJECT_SOURCE_DIR}/packaging/debian/copyright
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/lansha-calculator)
endif()

if(WIN32 AND CMAKE_CROSSCOMPILING)
  # Beside Project1.exe: the Qt DLLs, the platform plug-in and the MinGW run-time. windeployqt, which
  # finds them on Windows, does not run on the Linux host of a cross build; the list is short and fixed.
  # Stripped copies: Debian's MinGW run-time DLLs carry their debug information (libstdc++-6.dll is 23 MB
  # as shipped, 2 MB stripped), the Qt DLLs their symbol tables.
  set(calc_runtime_dir ${CMAKE_BINARY_DIR}/windows-runtime)
  set(calc_stripped "")
  foreach(entry IN ITEMS ".:${CALC_QT_MINGW_DIR}/bin/Qt6Core.dll" ".:${CALC_QT_MINGW_DIR}/bin/Qt6Gui.dll"
                         ".:${CALC_QT_MINGW_DIR}/bin/Qt6Widgets.dll"
                         "platforms:${CALC_QT_MINGW_DIR}/plugins/platforms/qwindows.dll"
                         "styles:${CALC_QT_MINGW_DIR}/plugins/styles/qwindowsvistastyle.dll")
    string(REPLACE ":" ";" entry "${entry}")
    list(GET entry 0 calc_destination)
    list(GET entry 1 calc_dll)
    list(APPEND calc_dlls "${calc_destination}|${calc_dll}")
  endforeach()
  foreach(calc_dll IN LISTS CALC_MINGW_RUNTIME_DLLS)
    list(APPEND calc_dlls ".|${calc_dll}")
  endforeach()
  foreach(entry IN LISTS calc_dlls)
    string(REPLACE "|" ";" entry "${entry}")
    list(GET entry 0 calc_destination)
    list(GET entry 1 calc_dll)
    get_filename_component(calc_name "${calc_dll}" NAME)
    set(calc_copy ${calc_runtime_dir}/${calc_destination}/${calc_name})
    add_custom_command(OUTPUT ${calc_copy} DEPENDS ${calc_dll}
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${calc_runtime_dir}/${calc_destination}
                       COMMAND ${CMAKE_STRIP} --strip-unneeded -o ${calc_copy} ${calc_dll} VERBATIM)
    list(APPEND calc_stripped ${calc_copy})
    install(FILES ${calc_copy} DESTINATION ${calc_destination})
  endforeach()
  add_custom_target(windows_runtime ALL DEPENDS ${calc_stripped})

  # The licence texts of what the zip carries, and where the sources of the bundled libraries come from.
  # The MinGW run-time DLLs come from Debian packages, whose copyright files hold every notice and the
  # texts of the licences apart from the GPL and LGPL (those are in /usr/share/common-licenses); the Qt
  # for MinGW-w64 is built from the source package of the host's Qt, whose copyright file is the host's
  # libqt6core6's.
  function(calc_debian_origin file copyright_var source_var)
    get_filename_component(file "${file}" REALPATH)
    execute_process(COMMAND dpkg-query -S "${file}" OUTPUT_VARIABLE owner RESULT_VARIABLE status
                    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    string(REGEX REPLACE ":.*" "" package "${owner}")
    if(status EQUAL 0)
      execute_process(COMMAND dpkg-query -W "-f=\${source:Package} \${source:Version}" ${package}
                      OUTPUT_VARIABLE source)
    endif()
    if(NOT status EQUAL 0 OR NOT EXISTS /usr/share/doc/${package}/copyright)
      message(WARNING "No Debian copyright file found for ${file}: its licence is missing from the zip")
      return()
    endif()
    set(${copyright_var} /usr/share/doc/${package}/copyright PARENT_SCOPE)
    set(${source_var} "${source}" PARENT_SCOPE)
  endfunction()
  list(GET CALC_MINGW_RUNTIME_DLLS 0 calc_libstdcxx)
  list(GET CALC_MINGW_RUNTIME_DLLS 2 calc_winpthread)
  calc_debian_origin(${calc_libstdcxx} calc_gcc_copyright CALC_GCC_SOURCE)
  calc_debian_origin(${calc_winpthread} calc_winpthreads_copyright CALC_WINPTHREADS_SOURCE)
  string(REGEX REPLACE " .*" "" CALC_GCC_SOURCE_NAME "${CALC_GCC_SOURCE}")
  # The GCC whose run-time the zip carries, as its Debian package names it (12.2.0-14+...): the compiler's
  # own version macros say 12.0.0 in Debian's MinGW-w64 build.
  set(CALC_GCC_VERSION ${CMAKE_CXX_COMPILER_VERSION})
  get_filename_component(calc_libstdcxx_file "${calc_libstdcxx}" REALPATH)
  execute_process(COMMAND dpkg-query -S "${calc_libstdcxx_file}" OUTPUT_VARIABLE calc_owner RESULT_VARIABLE calc_status
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(calc_status EQUAL 0)
    string(REGEX REPLACE ":.*" "" calc_owner "${calc_owner}")
    execute_process(COMMAND dpkg-query -W "-f=\${Version}" ${calc_owner} OUTPUT_VARIABLE calc_gcc_package_version
                    ERROR_QUIET)
    if(calc_gcc_package_version MATCHES "^([0-9]+\\.[0-9]+\\.[0-9]+)")
      set(CALC_GCC_VERSION ${CMAKE_MATCH_1})
    endif()
  endif()
  string(REGEX REPLACE " .*" "" CALC_WINPTHREADS_SOURCE_NAME "${CALC_WINPTHREADS_SOURCE}")
  set(CALC_QT_VERSION ${Qt6_VERSION})
  set(CALC_QT_SOURCE "${Qt6_VERSION}+dfsg")
  set(calc_licences ${CMAKE_BINARY_DIR}/licences)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/licences-README.txt.in ${calc_licences}/README.txt @ONLY)
  foreach(entry IN ITEMS "/usr/share/common-licenses/GPL-3|GPL-3.txt" "/usr/share/common-licenses/LGPL-3|LGPL-3.txt"
                         "/usr/share/doc/libqt6core6/copyright|Qt.txt" "${calc_gcc_copyright}|GCC-runtime.txt"
                         "${calc_winpthreads_copyright}|winpthreads.txt")
    string(REPLACE "|" ";" entry "${entry}")
    list(GET entry 0 calc_source)
    list(GET entry 1 calc_name)
    if(EXISTS "${calc_source}")
      configure_file(${calc_source} ${calc_licences}/${calc_name} COPYONLY)
    endif()
  endforeach()
  # The players' text files end their lines as Windows text files do (Notepad before Windows 10 1809 shows
  # a file with bare line feeds as one line). The scripts and the patch are for Linux and stay as they are.
  set(calc_windows_text ${CMAKE_BINARY_DIR}/windows-text)
  function(calc_crlf source destination)
    file(READ "${source}" calc_text)
    string(REPLACE "\r\n" "\n" calc_text "${calc_text}")
    string(REPLACE "\n" "\r\n" calc_text "${calc_text}")
    file(WRITE "${destination}" "${calc_text}")
  endfunction()
  file(GLOB calc_licence_texts ${calc_licences}/*.txt)
  foreach(calc_text IN LISTS calc_licence_texts)
    get_filename_component(calc_name "${calc_text}" NAME)
    calc_crlf(${calc_text} ${calc_windows_text}/licences/${calc_name})
  endforeach()
  calc_crlf(${PROJECT_SOURCE_DIR}/LICENSE ${calc_windows_text}/LICENSE.txt)
  calc_crlf(${PROJECT_SOURCE_DIR}/packaging/windows/使用说明.txt.in ${calc_windows_text}/使用说明.txt)
  install(DIRECTORY ${calc_windows_text}/licences/ DESTINATION licences)
  # Everything the Qt build of licences/README.txt needs, so that the script runs from the unpacked zip
  # as it does in the repository.
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/qt-mingw/plugins.patch ${PROJECT_SOURCE_DIR}/cmake/mingw-w64-x86_64.cmake
          DESTINATION licences/qt-mingw)
  install(FILES ${PROJECT_SOURCE_DIR}/scripts/debian-packages.txt DESTINATION licences/qt-mingw)
  install(PROGRAMS ${PROJECT_SOURCE_DIR}/scripts/build-qt-mingw.sh ${PROJECT_SOURCE_DIR}/scripts/install-deps.sh
          DESTINATION licences/qt-mingw)
  install(FILES ${calc_windows_text}/LICENSE.txt ${calc_windows_text}/使用说明.txt DESTINATION .)
  # The note tells the folder's size as Explorer shows it: worked out once everything else is in place
  # (this is the last install rule of the zip), from the files themselves.
  install(CODE "include(${PROJECT_SOURCE_DIR}/cmake/folder-size-note.cmake)
calc_write_folder_size(\"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\" \"使用说明.txt\")")
elseif(WIN32)
  # Beside Project1.exe: the Qt DLLs and plug-ins it loads (windeployqt).
  if(Qt6_VERSION VERSION_LESS 6.5)
    qt_generate_deploy_app_script(TARGET Project1 FILENAME_VARIABLE calc_deploy_script NO_UNSUPPORTED_PLATFORM_ERROR)
  else()
    qt_generate_deploy_app_script(TARGET Project1 OUTPUT_SCRIPT calc_deploy_script NO_UNSUPPORTED_PLATFORM_ERROR)
  endif()
  install(SCRIPT ${calc_deploy_script})
endif()

set(CPACK_PACKAGE_NAME "lansha-calculator")
set(CPACK_PACKAGE_VENDOR "Lansha calculator developers")
set(CPACK_PACKAGE_CONTACT "${CALC_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Finance calculator and crafting clicker for players of 岚砂")
# Lines of at most 80 characters, as they stand in the package's control file.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "One fixed-size window with four pages: what training a life skill by crafting\n"
       "costs, stall trade after the 5 % tax and the 1 % purchase fee with the resale\n"
       "profit, an auto-crafting clicker driven by hot keys, and jade top-up against\n"
       "buying game money directly. It reads and writes no file and opens no network\n"
       "connection.")
set(CPACK_STRIP_FILES ON)

if(UNIX AND NOT APPLE)
  set(CPACK_GENERATOR "DEB")
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION "utils")
  # The Qt and C++ libraries come from dpkg-shlibdeps; the captions are Chinese and need a CJK font, which
  # no library names, and a Wayland session without an X server needs Qt's Wayland plug-in, which Qt
  # loads at run time.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wqy-microhei | fonts-wqy-zenhei | fonts-noto-cjk, qt6-wayland")
  # Wine's free Tahoma gives the Latin text the widths the captions were laid out for.
  set(CPACK_DEBIAN_PACKAGE_SUGGESTS "fonts-wine")
elseif(WIN32)
  # lansha-calculator-<version>-win64.zip, one folder inside.
  set(CPACK_GENERATOR "ZIP")
  set(CPACK_SYSTEM_NAME "win64")
endif()

include(CPack)
