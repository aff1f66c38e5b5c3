# The site data source: dashboards by uid and batched data queries.
list(APPEND SITEDATA_SOURCES
  source/queryfailures.cpp
  source/batchanswer.cpp
  source/querybatcher.cpp
  source/grafanadatasourceprovider.cpp
  source/sitedatasourceprovider.cpp)
