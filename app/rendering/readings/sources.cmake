# Readings of single-value panels: the safety family of a colour.
list(APPEND RENDERING_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/safetyfamily.cpp)
