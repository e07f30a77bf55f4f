# Handlers of TForm1 defined in this room.
target_sources(Unit1 PRIVATE ${CMAKE_CURRENT_LIST_DIR}/page_handlers.cpp)
target_sources(Unit1 PRIVATE ${CMAKE_CURRENT_LIST_DIR}/copy_handlers.cpp)
target_sources(Unit1 PRIVATE ${CMAKE_CURRENT_LIST_DIR}/filter_handlers.cpp)
