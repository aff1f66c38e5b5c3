# Recorder panel: the tile's trend, its legend row, the no-data face and what
# a tap hands the full-screen recorder, and that full-screen view.
list(APPEND RENDERING_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/recordertrendrules.h ${CMAKE_CURRENT_LIST_DIR}/recordertrendrules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/recordertrendmodel.h ${CMAKE_CURRENT_LIST_DIR}/recordertrendmodel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/recorderfullscreenstate.h ${CMAKE_CURRENT_LIST_DIR}/recorderfullscreenstate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/recorderfullscreenmodel.h ${CMAKE_CURRENT_LIST_DIR}/recorderfullscreenmodel.cpp)
list(APPEND RENDERING_QML_FILES panels/recorder/RecorderPanel.qml panels/recorder/RecorderTrend.qml
  panels/recorder/RecorderTileLegend.qml panels/recorder/RecorderFullscreenView.qml
  panels/recorder/RecorderPenChip.qml)
# The QML type registrar of Qt 6.4 includes headers by file name only.
include_directories(${CMAKE_CURRENT_LIST_DIR})
