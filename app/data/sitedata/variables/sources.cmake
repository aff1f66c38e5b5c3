# Template variables: the selected values of each open dashboard, the choices
# of each variable and the current site's configuration.
list(APPEND SITEDATA_SOURCES
  variables/currentsiteconfigprovider.cpp
  variables/variableoptions.cpp
  variables/variablestate.cpp)
