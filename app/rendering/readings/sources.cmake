# Readings of single-value panels: the safety family of a colour, the band
# domain of a scale, and reading resolution.
list(APPEND RENDERING_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/safetyfamily.cpp
  ${CMAKE_CURRENT_LIST_DIR}/banddomain.cpp
  ${CMAKE_CURRENT_LIST_DIR}/readingstate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/resolvereading.cpp)
