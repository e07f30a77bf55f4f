# Handlers of TForm1 defined in this room.
target_sources(Unit1 PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/wiring.cpp
  ${CMAKE_CURRENT_LIST_DIR}/hotkey_handlers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cycle_handlers.cpp
)
