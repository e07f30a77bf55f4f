# What `cmake --install` puts in place, and the Debian package that CPack builds from it
# (`cmake --workflow --preset package`).

include(GNUInstallDirs)

if(WIN32)
  # The players' zip: Project1.exe at the top with its DLLs beside it, so that a double-click starts it.
  install(TARGETS Project1 RUNTIME DESTINATION .)
else()
  install(TARGETS Project1 RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

if(UNIX AND NOT APPLE)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/lansha-calculator.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/lansha-calculator.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/lansha-calculator.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/64x64/apps)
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
elseif(WIN32)
  # Beside Project1.exe: the Qt DLLs and plug-ins it loads (windeployqt).
  if(Qt6_VERSION VERSION_LESS 6.5)
    qt_generate_deploy_app_script(TARGET Project1 FILENAME_VARIABLE calc_deploy_script NO_UNSUPPORTED_PLATFORM_ERROR)
  else()
    qt_generate_deploy_app_script(TARGET Project1 OUTPUT_SCRIPT calc_deploy_script NO_UNSUPPORTED_PLATFORM_ERROR)
  endif()
  install(SCRIPT ${calc_deploy_script})
endif()

set(CALC_PACKAGE_MAINTAINER "Lansha calculator developers" CACHE STRING
    "Maintainer field of the Debian package (Name <address>)")

set(CPACK_PACKAGE_NAME "lansha-calculator")
set(CPACK_PACKAGE_VENDOR "Lansha calculator developers")
set(CPACK_PACKAGE_CONTACT "${CALC_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Finance calculator and crafting clicker for players of 岚砂")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "One fixed-size window with four pages: what training a life skill by crafting costs, stall trade after "
       "the 5 % tax and the 1 % purchase fee with the resale profit, an auto-crafting clicker driven by hot "
       "keys, and jade top-up against buying game money directly. It reads and writes no file and opens no "
       "network connection.")
set(CPACK_STRIP_FILES ON)

if(UNIX AND NOT APPLE)
  set(CPACK_GENERATOR "DEB")
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION "games")
  # The Qt and C++ libraries come from dpkg-shlibdeps; the captions are Chinese and need a CJK font, which
  # no library names.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wqy-microhei | fonts-wqy-zenhei | fonts-noto-cjk")
  # Wine's free Tahoma gives the Latin text the widths the captions were laid out for.
  set(CPACK_DEBIAN_PACKAGE_SUGGESTS "fonts-wine")
elseif(WIN32)
  # lansha-calculator-<version>-win64.zip, one folder inside.
  set(CPACK_GENERATOR "ZIP")
  set(CPACK_SYSTEM_NAME "win64")
endif()

include(CPack)
