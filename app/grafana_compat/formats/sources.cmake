# Value formats and units, ECMAScript number text.
list(APPEND GRAFANA_COMPAT_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/datetimeformats.cpp
  ${CMAKE_CURRENT_LIST_DIR}/jsnumber.cpp
  ${CMAKE_CURRENT_LIST_DIR}/valueformats.cpp)
