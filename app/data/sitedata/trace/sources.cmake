# The last query outcome of each panel and the mounted panel tiles, kept for
# field reports.
list(APPEND SITEDATA_SOURCES
  trace/paneltrace.cpp
  trace/panelviewportregistry.cpp)
