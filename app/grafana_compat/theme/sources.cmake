# The dashboard colour theme: named colours, CSS colour names and the classic
# series palette for the app's appearance.
list(APPEND GRAFANA_COMPAT_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/korvografanatheme.cpp)
