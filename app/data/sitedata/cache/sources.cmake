# Storable query results: the frame codec and the query cache key.
list(APPEND SITEDATA_SOURCES cache/framecodec.cpp cache/querycachekey.cpp)
