# The panel data pipeline: query pins and the retry policy, consolidated
# queries with their slicing, pan chunks and history overlays, and the panel
# data provider.
list(APPEND SITEDATA_SOURCES
  pipeline/querypins.cpp
  pipeline/panelqueryretry.cpp
  pipeline/korvoquerydata.cpp
  pipeline/korvopan.cpp
  pipeline/paneldata.cpp)
