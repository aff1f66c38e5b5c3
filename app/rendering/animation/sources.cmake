# Animated value: a live number that glides to its new value.
list(APPEND RENDERING_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/truthfulvalue.h ${CMAKE_CURRENT_LIST_DIR}/truthfulvalue.cpp)
# The QML type registrar of Qt 6.4 includes headers by file name only.
include_directories(${CMAKE_CURRENT_LIST_DIR})
