# One test file per room.
calc_add_test(runtime_test SOURCES runtime_test.cpp LIBS calc_runtime)
calc_add_test(currency_test SOURCES currency_test.cpp LIBS calc_trade)
calc_add_test(crafting_test SOURCES crafting_test.cpp LIBS calc_crafting)
calc_add_test(forms_test SOURCES forms_test.cpp LIBS calc_forms WIDGETS)
calc_add_test(window_test SOURCES window_test.cpp LIBS Unit1 WIDGETS)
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
  # The window under a real window manager (skipped without openbox).
  calc_add_test(x11_window_test SOURCES x11_window_test.cpp LIBS Unit1 Qt6::Widgets Qt6::Test PkgConfig::XCB)
  # The program read through the accessibility tree in an English locale (skipped without the
  # accessibility bus or pyatspi).
  add_test(NAME atspi_names COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/atspi_names.sh $<TARGET_FILE:Project1>)
  set_tests_properties(atspi_names PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)
endif()
calc_add_test(hostile_input_test SOURCES hostile_input_test.cpp LIBS Unit1 WIDGETS ONE_PROCESS)

# A scripted session over the whole window under strace on a private Xvfb: no file written, no
# connection but to the display. Skipped where strace or Xvfb is missing.
if(CALC_WITH_QT AND NOT WIN32)
  add_test(NAME no_io_check COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/no_io_check.sh $<TARGET_FILE:scripted_session>)
  set_tests_properties(no_io_check PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)
endif()
include(${CMAKE_CURRENT_SOURCE_DIR}/wine/wine.cmake)
