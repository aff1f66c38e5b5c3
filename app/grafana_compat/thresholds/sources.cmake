# Threshold steps and the colour scale of a field.
list(APPEND GRAFANA_COMPAT_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/thresholds.cpp)
