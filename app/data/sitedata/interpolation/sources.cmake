# Template variable substitution and data source choice.
list(APPEND SITEDATA_SOURCES interpolation/interpolation.cpp)
