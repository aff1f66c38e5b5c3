# Network-first repositories over the site data source and the offline cache.
list(APPEND SITEDATA_SOURCES
  repository/dashboardrepository.cpp
  repository/queryrepository.cpp
  repository/repositoryproviders.cpp)
