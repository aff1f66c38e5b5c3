# The active site's dashboard list, the list that belongs to the active site
# and the target of the plant overview.
list(APPEND SITEDATA_SOURCES sitelist/sitedashboardsprovider.cpp)
