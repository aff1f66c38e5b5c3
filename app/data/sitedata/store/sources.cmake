# The offline cache database: its schema and rows over the SQLite worker.
list(APPEND SITEDATA_SOURCES
  store/cacherows.cpp
  store/korvodatabase.cpp
  store/korvodatabaseprovider.cpp)
