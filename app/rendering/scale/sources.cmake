# Nice value-axis scales.
list(APPEND RENDERING_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/nicescale.cpp)
