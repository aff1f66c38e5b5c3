# The last query outcome of each panel, kept for field reports.
list(APPEND SITEDATA_SOURCES
  trace/paneltrace.cpp)
