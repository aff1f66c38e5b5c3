# The offline cache database over SQLite, run on a worker thread.
list(APPEND SITEDATA_SOURCES
  store/cacherows.cpp
  store/korvodatabase.cpp
  store/korvodatabaseprovider.cpp
  store/sqliteconnection.cpp)
