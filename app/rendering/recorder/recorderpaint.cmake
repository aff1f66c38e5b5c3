# The recorder's painters: style, decimation to pixel columns, the painter
# and its layers, and the painted layer items.
list(APPEND RENDERING_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/recorderstyle.h ${CMAKE_CURRENT_LIST_DIR}/recorderstyle.cpp
  ${CMAKE_CURRENT_LIST_DIR}/recorderdecimate.h
  ${CMAKE_CURRENT_LIST_DIR}/recorderpainthelpers.h ${CMAKE_CURRENT_LIST_DIR}/recorderpainthelpers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/recorderpainter.h ${CMAKE_CURRENT_LIST_DIR}/recorderpainter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/recorderpaintparts.h
  ${CMAKE_CURRENT_LIST_DIR}/recorderpaintground.cpp
  ${CMAKE_CURRENT_LIST_DIR}/recorderpainttraces.cpp
  ${CMAKE_CURRENT_LIST_DIR}/recorderpainttime.cpp
  ${CMAKE_CURRENT_LIST_DIR}/recorderpaintcursor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/recorderpaintlayers.h ${CMAKE_CURRENT_LIST_DIR}/recorderpaintlayers.cpp)
# The QML type registrar of Qt 6.4 includes headers by file name only.
include_directories(${CMAKE_CURRENT_LIST_DIR})
# The chart: gesture arithmetic, state and layers, the navigator strip, and its QML.
list(APPEND RENDERING_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/recorderinteraction.h ${CMAKE_CURRENT_LIST_DIR}/recorderinteraction.cpp
  ${CMAKE_CURRENT_LIST_DIR}/recorderpenset.h
  ${CMAKE_CURRENT_LIST_DIR}/recorderchartstate.h ${CMAKE_CURRENT_LIST_DIR}/recorderchartstate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/recordernavigator.h ${CMAKE_CURRENT_LIST_DIR}/recordernavigator.cpp)
list(APPEND RENDERING_QML_FILES recorder/RecorderChart.qml recorder/RecorderChartGestures.qml)
