# The Windows build's tests beyond the rooms': the win32 desktop back end in programs of its own, without
# Qt, and Project1.exe and its zip driven under Wine on Xvfb.
if(NOT CALC_DESKTOP_BACKEND STREQUAL "win32")
  return()
endif()

# The back end as Project1 opens it: a hot key registered and released.
add_executable(win32_driver ${CMAKE_CURRENT_LIST_DIR}/../win32_driver.cpp)
target_link_libraries(win32_driver PRIVATE calc_desktop_native)

# The back end on a real X server: hot keys from XTest, the cursor both ways, synthesised clicks and key 1
# into a Wine window. run_wine_test.sh plays the player's side with xdotool.
add_executable(wine_desktop_driver ${CMAKE_CURRENT_LIST_DIR}/wine_desktop_driver.cpp)
target_link_libraries(wine_desktop_driver PRIVATE calc_desktop_native user32)

# A window standing for the game in the session of Project1.exe under Wine.
add_executable(game_window ${CMAKE_CURRENT_LIST_DIR}/game_window.cpp)
target_link_libraries(game_window PRIVATE user32)
# The three run from scripts too, with nothing on Wine's path: linked with the MinGW run-time inside.
target_link_options(win32_driver PRIVATE -static)
target_link_options(wine_desktop_driver PRIVATE -static)
target_link_options(game_window PRIVATE -static)

# The tests that drive Wine programs on an X server of their own share a second prefix, one at a time: a
# wineserver serves one display, and each of them ends its server when done.
if(CALC_REGISTER_TESTS)
  add_test(NAME desktop_win32_driver COMMAND win32_driver)
  set_tests_properties(desktop_win32_driver PROPERTIES LABELS wine PASS_REGULAR_EXPRESSION "^PASS: ")
  add_test(NAME desktop_win32_wine
           COMMAND ${CMAKE_CURRENT_LIST_DIR}/run_wine_test.sh $<TARGET_FILE:wine_desktop_driver> ${CALC_WINE_PREFIX}-x
                   ${CMAKE_CURRENT_BINARY_DIR}/wine)
  set_tests_properties(desktop_win32_wine PROPERTIES LABELS wine RESOURCE_LOCK wine_x TIMEOUT 300)
  if(CALC_WITH_QT)
    # Project1.exe as a player uses it: window, pages, a stall session, a crafting copy, a clicker cycle.
    string(REPLACE ";" ":" calc_dll_folders "${CALC_WINE_DLL_FOLDERS}")
    add_test(NAME project1_wine_session
             COMMAND ${CMAKE_CURRENT_LIST_DIR}/project1_session.sh $<TARGET_FILE:Project1> $<TARGET_FILE:game_window>
                     ${CALC_WINE_PREFIX}-x ${calc_dll_folders} ${CMAKE_CURRENT_BINARY_DIR}/project1_session
                     $<TARGET_FILE:window_screenshots>)
    # The players' zip, unpacked and started.
    add_test(NAME windows_zip COMMAND ${CMAKE_CURRENT_LIST_DIR}/zip_check.sh ${CMAKE_BINARY_DIR} ${CALC_WINE_PREFIX}-x
                                      ${CMAKE_CURRENT_BINARY_DIR}/windows_zip)
    # The window's text, and the caption layout under it, with Wine's Windows platform and the fonts Wine
    # finds.
    add_test(NAME window_text_wine
             COMMAND ${CMAKE_CURRENT_LIST_DIR}/window_text_wine.sh $<TARGET_FILE:window_text_test>
                     ${CALC_WINE_PREFIX}-x ${calc_dll_folders})
    add_test(NAME caption_layout_wine
             COMMAND ${CMAKE_CURRENT_LIST_DIR}/window_text_wine.sh $<TARGET_FILE:caption_layout_test>
                     ${CALC_WINE_PREFIX}-x ${calc_dll_folders})
    # The digits, the hyphen and the full-width punctuation as the window draws them in captions and in
    # edit boxes, against Wine's GDI, for each font smoothing at 100 and 125 %, with the prefix's fonts and
    # with AR PL UMing standing in for SimSun.
    add_executable(digits_check ${CMAKE_CURRENT_LIST_DIR}/digits_check.cpp)
    target_link_libraries(digits_check PRIVATE calc_forms calc_look Qt6::Widgets gdi32)
    add_test(NAME digits_wine
             COMMAND ${CMAKE_CURRENT_LIST_DIR}/display_check.sh $<TARGET_FILE:digits_check> ${CALC_WINE_PREFIX}-x
                     ${calc_dll_folders} ${CMAKE_CURRENT_BINARY_DIR}/digits_wine 1024x768x24
                     off:96 standard:96 cleartype:96 off:120 standard:120 cleartype:120)
    add_test(NAME digits_wine_uming
             COMMAND ${CMAKE_CURRENT_LIST_DIR}/display_check.sh $<TARGET_FILE:digits_check> ${CALC_WINE_PREFIX}-x
                     ${calc_dll_folders} ${CMAKE_CURRENT_BINARY_DIR}/digits_wine_uming 1024x768x24
                     off:96:uming standard:96:uming cleartype:96:uming off:120:uming standard:120:uming
                     cleartype:120:uming)
    # Every box's and button's four edges on the screen at 100, 125, 150 and 200 % (the screen holds the
    # window at twice its size).
    add_executable(frames_check ${CMAKE_CURRENT_LIST_DIR}/frames_check.cpp)
    target_link_libraries(frames_check PRIVATE Unit1 Qt6::Widgets Qt6::Test)
    add_test(NAME frames_wine
             COMMAND ${CMAKE_CURRENT_LIST_DIR}/display_check.sh $<TARGET_FILE:frames_check> ${CALC_WINE_PREFIX}-x
                     ${calc_dll_folders} ${CMAKE_CURRENT_BINARY_DIR}/frames_wine 1600x1200x24
                     standard:96 standard:120 standard:144 standard:192)
    set_tests_properties(project1_wine_session windows_zip window_text_wine caption_layout_wine digits_wine
                         digits_wine_uming frames_wine PROPERTIES LABELS wine RESOURCE_LOCK wine_x TIMEOUT 300)
    # Six settings each, of 20 s on a quiet machine and more than a minute on a loaded one.
    set_tests_properties(digits_wine digits_wine_uming PROPERTIES TIMEOUT 900)
    # Two minutes on a quiet machine; its game may take more than one to come up on a loaded one.
    set_tests_properties(project1_wine_session PROPERTIES TIMEOUT 600)
  endif()
endif()
