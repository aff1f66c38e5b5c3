# instruments/: the instrument reading model that every instrument draws,
# its scale bands and mark labels, and the small enums that travel with it.
list(APPEND DS_SOURCES
  components/instruments/instrumentenums.h components/instruments/instrumentenums.cpp
  components/instruments/instrumentscale.h components/instruments/instrumentscale.cpp
  components/instruments/instrumentreading.h components/instruments/instrumentreading.cpp
)
# The QML type registrar of Qt 6.4 includes headers by file name only.
include_directories(${CMAKE_CURRENT_SOURCE_DIR}/components/instruments)
