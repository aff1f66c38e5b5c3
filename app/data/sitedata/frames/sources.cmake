# Columnar frames and the frame parser.
list(APPEND SITEDATA_SOURCES)
