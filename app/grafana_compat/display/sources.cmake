# Display processing: ECMAScript coercions of cell values and the display
# processor of a field.
list(APPEND GRAFANA_COMPAT_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/jscoerce.cpp
  ${CMAKE_CURRENT_LIST_DIR}/displayprocessor.cpp)
