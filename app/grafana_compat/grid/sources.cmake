# Grid layout compaction of dashboard panels.
list(APPEND GRAFANA_COMPAT_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/gridlayout.h ${CMAKE_CURRENT_LIST_DIR}/gridlayout.cpp)
