# Instruments on the dashboard: the cell in which single-value panels place an
# instrument (the presentation scope lives in the design system).
list(APPEND RENDERING_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/instrumentcellbase.h ${CMAKE_CURRENT_LIST_DIR}/instrumentcellbase.cpp)
list(APPEND RENDERING_QML_FILES instruments/InstrumentCell.qml)
# The QML type registrar of Qt 6.4 includes headers by file name only.
include_directories(${CMAKE_CURRENT_LIST_DIR})
