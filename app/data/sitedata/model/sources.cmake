# Dashboard, panel, consolidated-query, field-configuration and dashboard-list models.
list(APPEND SITEDATA_SOURCES
  model/valuemapping.cpp
  model/fieldconfig.cpp
  model/korvospec.cpp
  model/dashboard.cpp
  model/sitedashboardsjson.cpp)
