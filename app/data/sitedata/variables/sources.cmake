# Template variables: the selected values of each open dashboard.
list(APPEND SITEDATA_SOURCES
  variables/variablestate.cpp)
