# Field reducers: last, lastNotNull, mean, max, min and sum of a field.
list(APPEND GRAFANA_COMPAT_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/reducers.cpp)
