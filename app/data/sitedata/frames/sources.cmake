# Columnar frames and the frame parser.
list(APPEND SITEDATA_SOURCES frames/field.cpp frames/dataframe.cpp frames/frameparser.cpp frames/ondemandframes.cpp
  frames/ondemandframes_haswell.cpp frames/reusedparser.h)
# Compiled alone: its simdjson is built for AVX2 (see the source).
set_source_files_properties(frames/ondemandframes_haswell.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
