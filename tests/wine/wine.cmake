# The win32 desktop back end under Wine on Xvfb (run_wine_test.sh cross-compiles and runs it). Skipped
# only where MinGW-w64, Wine or Xvfb cannot be installed; the first run also makes the Wine prefix.
if(NOT WIN32)
  add_test(NAME desktop_win32_wine
           COMMAND ${CMAKE_CURRENT_LIST_DIR}/run_wine_test.sh ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_BINARY_DIR}/wine)
  set_tests_properties(desktop_win32_wine PROPERTIES LABELS wine SKIP_RETURN_CODE 77 TIMEOUT 300)
endif()
