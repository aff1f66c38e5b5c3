# Value mappings and the regular expressions they run.
list(APPEND GRAFANA_COMPAT_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/jsregex.cpp
  ${CMAKE_CURRENT_LIST_DIR}/valuemappings.cpp)
