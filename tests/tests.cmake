# One test file per room.
calc_add_test(runtime_test SOURCES runtime_test.cpp LIBS calc_runtime)
calc_add_test(currency_test SOURCES currency_test.cpp LIBS calc_trade)
calc_add_test(crafting_test SOURCES crafting_test.cpp LIBS calc_crafting)
calc_add_test(forms_test SOURCES forms_test.cpp LIBS calc_forms WIDGETS)
if(NOT WIN32)
  # Which Tahoma fontconfig lists.
  find_package(Fontconfig REQUIRED)
  target_link_libraries(forms_test PRIVATE Fontconfig::Fontconfig)
endif()
calc_add_test(window_test SOURCES window_test.cpp LIBS Unit1 WIDGETS)
if(TARGET window_test)
  target_compile_definitions(window_test PRIVATE CALC_ICON_PNG="${PROJECT_SOURCE_DIR}/packaging/lansha-calculator.png")
endif()
calc_add_test(jade_test SOURCES jade_test.cpp LIBS calc_jade)
calc_add_test(jade_window_test SOURCES jade_window_test.cpp LIBS Unit1 WIDGETS)
calc_add_test(stall_test SOURCES stall_test.cpp LIBS calc_trade)
calc_add_test(stall_window_test SOURCES stall_window_test.cpp LIBS Unit1 WIDGETS)
calc_add_test(keyfilter_test SOURCES keyfilter_test.cpp LIBS calc_shell)
calc_add_test(filters_window_test SOURCES filters_window_test.cpp LIBS Unit1 WIDGETS)
calc_add_test(clicker_test SOURCES clicker_test.cpp LIBS calc_clicker)
calc_add_test(clicker_window_test SOURCES clicker_window_test.cpp LIBS Unit1 WIDGETS)
if(CALC_DESKTOP_BACKEND STREQUAL "x11" AND CALC_WITH_QT)
  # The real X11 back end on an X server of its own (skipped without Xvfb).
  calc_add_test(x11_clicker_test SOURCES x11_clicker_test.cpp support/widget_helpers.cpp LIBS Unit1 calc_desktop_native Qt6::Test PkgConfig::XCB)
  # The game's window is xrecorder, another process.
  target_compile_definitions(x11_clicker_test PRIVATE CALC_XRECORDER="$<TARGET_FILE:xrecorder>")
  add_dependencies(x11_clicker_test xrecorder)
  # A real input method composing into the window (ibus and its pinyin engine; skipped where they
  # cannot be started).
  add_executable(ime_composition_test ime_composition_test.cpp support/widget_main.cpp)
  target_link_libraries(ime_composition_test PRIVATE Unit1 Qt6::Widgets Qt6::Test GTest::gtest PkgConfig::XCB)
  add_test(NAME ime_composition COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/ibus_composition.sh
                                        $<TARGET_FILE:ime_composition_test>)
  set_tests_properties(ime_composition PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 180)
  # Another program holding a hot key: a process of its own.
  add_dependencies(x11_clicker_test xholdkey)
  target_compile_definitions(x11_clicker_test PRIVATE CALC_XHOLDKEY="$<TARGET_FILE:xholdkey>")
  # A first copy of the program beside the test's window.
  add_dependencies(x11_clicker_test Project1)
  target_compile_definitions(x11_clicker_test PRIVATE CALC_PROJECT1="$<TARGET_FILE:Project1>")
  # The window under a real window manager (skipped without openbox).
  calc_add_test(x11_window_test SOURCES x11_window_test.cpp LIBS Unit1 Qt6::Widgets Qt6::Test PkgConfig::XCB)
  # The program read through the accessibility tree in an English locale (skipped without the
  # accessibility bus or pyatspi).
  add_test(NAME atspi_names COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/atspi_names.sh $<TARGET_FILE:Project1>)
  set_tests_properties(atspi_names PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)
  # The program in a Wayland session, with no X server and beside one (weston's headless back end and
  # Xvfb; skipped without weston or the accessibility bus).
  add_test(NAME wayland_start COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/wayland_start.sh $<TARGET_FILE:Project1>)
  set_tests_properties(wayland_start PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 240)
  # The program where no window system can be opened: one line, exit status 2.
  add_test(NAME start_lines COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/start_lines.sh $<TARGET_FILE:Project1>)
  set_tests_properties(start_lines PROPERTIES TIMEOUT 240)
  # The window on a dark GTK theme, read from a screenshot (skipped without Qt's gtk3 platform theme).
  add_test(NAME dark_theme COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/dark_theme.sh $<TARGET_FILE:Project1>)
  set_tests_properties(dark_theme PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 200)
  # The message boxes on GTK's platform theme, on X11 as a GTK desktop runs Qt: one label of text and a
  # plain 确定 button (skipped without the theme).
  add_test(NAME message_box_gtk COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/on_gtk_theme.sh $<TARGET_FILE:forms_test>
                                        --gtest_filter=MessageBox.*)
  set_tests_properties(message_box_gtk PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120 ENVIRONMENT QT_QPA_PLATFORM=xcb)
  # A message box at Xft.dpi 120 keeps its size at 96 dpi, under Qt's own X11 theme and its gtk3 one.
  add_test(NAME box_scale_dpi COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/box_scale_dpi.sh $<TARGET_FILE:forms_test>)
  set_tests_properties(box_scale_dpi PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)
endif()
calc_add_test(hostile_input_test SOURCES hostile_input_test.cpp LIBS Unit1 WIDGETS ONE_PROCESS)

# A scripted session over the whole window under strace on a private Xvfb: no file written, no
# connection but to the display. Skipped where strace or Xvfb is missing.
if(CALC_WITH_QT AND NOT WIN32)
  add_test(NAME no_io_check COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/no_io_check.sh $<TARGET_FILE:scripted_session>)
  set_tests_properties(no_io_check PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)
endif()
include(${CMAKE_CURRENT_SOURCE_DIR}/wine/wine.cmake)

# The window's text and the caption layout under it with the machine's fonts, then (on Linux) once per
# Chinese font with fontconfig limited to that one font and the Latin ones: a folder of the build tree
# holds a link to the one font file, and a fonts.conf of its own lists that folder, the Latin fonts and a
# cache in the build tree, and takes the system's rendering rules (conf.d: hinting, antialiasing,
# aliases) but none of its folders.
calc_add_test(window_text_test SOURCES window_text_test.cpp LIBS Unit1 WIDGETS ONE_PROCESS)
calc_add_test(caption_layout_test SOURCES caption_layout_test.cpp LIBS calc_forms WIDGETS ONE_PROCESS)
# One QApplication after another in one process, each drawing captions.
if(CALC_WITH_QT)
  calc_add_test(look_test SOURCES look_test.cpp LIBS calc_look)
endif()
if(CALC_REGISTER_TESTS AND CALC_WITH_QT AND NOT WIN32 AND TARGET window_text_test)
  find_program(CALC_FC_MATCH fc-match)
  set(_latin_fonts "")
  foreach(_folder /usr/share/fonts/truetype/dejavu /usr/share/fonts/truetype/liberation)
    if(EXISTS ${_folder})
      string(APPEND _latin_fonts "  <dir>${_folder}</dir>\n")
    endif()
  endforeach()
  foreach(_entry "microhei|WenQuanYi Micro Hei|wqy-microhei" "zenhei|WenQuanYi Zen Hei|wqy-zenhei"
                 "notocjk|Noto Sans CJK SC|NotoSansCJK-Regular" "uming|AR PL UMing CN|uming")
    string(REPLACE "|" ";" _entry "${_entry}")
    list(GET _entry 0 _short)
    list(GET _entry 1 _family)
    list(GET _entry 2 _file_stem)
    set(_file "")
    if(CALC_FC_MATCH)
      execute_process(COMMAND ${CALC_FC_MATCH} -f "%{file}" "${_family}" OUTPUT_VARIABLE _file
                      ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
    endif()
    if(NOT _file MATCHES "${_file_stem}")
      message(STATUS "window_text_test: ${_family} is not installed, its run is left out")
      continue()
    endif()
    set(_dir ${CMAKE_CURRENT_BINARY_DIR}/fonts-${_short})
    file(MAKE_DIRECTORY ${_dir}/font)
    file(CREATE_LINK ${_file} ${_dir}/font/chinese${CMAKE_MATCH_0}.ttc SYMBOLIC)
    file(WRITE ${_dir}/fonts.conf
         "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n"
         "  <dir>${_dir}/font</dir>\n${_latin_fonts}  <cachedir>${_dir}/cache</cachedir>\n"
         "  <include ignore_missing=\"yes\">/etc/fonts/conf.d</include>\n</fontconfig>\n")
    foreach(_test window_text_test caption_layout_test)
      add_test(NAME ${_test}.${_short} COMMAND ${_test})
      set_tests_properties(${_test}.${_short} PROPERTIES ENVIRONMENT
        "QT_QPA_PLATFORM=offscreen;FONTCONFIG_FILE=${_dir}/fonts.conf;CALC_EXPECT_CHINESE_FAMILY=${_family}")
    endforeach()
  endforeach()
endif()
