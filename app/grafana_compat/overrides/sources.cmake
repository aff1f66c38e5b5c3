# Panel defaults and field overrides of single-value panels.
list(APPEND GRAFANA_COMPAT_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/fieldoverrides.cpp)
