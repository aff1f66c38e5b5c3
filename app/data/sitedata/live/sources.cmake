# Live data: which panels show which pushed query result, and the newest
# pushed frames of each result.
list(APPEND SITEDATA_SOURCES
  live/datapushcache.cpp
  live/panelkeyregistry.cpp
  live/liveproviders.cpp)
