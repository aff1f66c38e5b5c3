# Display processing: ECMAScript coercions of cell values.
list(APPEND RENDERING_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/jscoerce.cpp)
