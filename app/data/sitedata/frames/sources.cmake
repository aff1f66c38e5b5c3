# Columnar frames and the frame parser.
list(APPEND SITEDATA_SOURCES frames/field.cpp frames/dataframe.cpp frames/frameparser.cpp frames/ondemandframes.cpp)
