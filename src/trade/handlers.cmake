# Handlers of TForm1 defined in this room.
target_sources(Unit1 PRIVATE ${CMAKE_CURRENT_LIST_DIR}/wiring.cpp ${CMAKE_CURRENT_LIST_DIR}/stall_handlers.cpp)
