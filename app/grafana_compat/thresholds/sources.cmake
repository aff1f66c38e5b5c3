# Threshold steps and the colour scale of a field.
list(APPEND RENDERING_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/thresholds.cpp)
