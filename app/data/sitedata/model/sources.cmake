# Dashboard, panel, consolidated-query, field-configuration and dashboard-list models.
list(APPEND SITEDATA_SOURCES)
