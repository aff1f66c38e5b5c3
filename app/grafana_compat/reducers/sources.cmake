# Field reducers: last, lastNotNull, mean, max, min and sum of a field.
list(APPEND RENDERING_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/reducers.cpp)
