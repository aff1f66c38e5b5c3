# Readings of single-value panels: the safety family of a colour, the band
# domain of a scale, reading resolution, the reading pipeline, reading health
# and the frame summary of panel traces; the instrument reading of a reading
# and the texts that go with an instrument.
list(APPEND RENDERING_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/safetyfamily.cpp
  ${CMAKE_CURRENT_LIST_DIR}/banddomain.cpp
  ${CMAKE_CURRENT_LIST_DIR}/readingstate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/resolvereading.cpp
  ${CMAKE_CURRENT_LIST_DIR}/readingpipeline.cpp
  ${CMAKE_CURRENT_LIST_DIR}/readinghealth.cpp
  ${CMAKE_CURRENT_LIST_DIR}/panelframesummariser.cpp
  ${CMAKE_CURRENT_LIST_DIR}/instrumenttexts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/instrumentmapping.cpp)
