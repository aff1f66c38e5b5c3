# Gauge panel: the radial gauge's inputs, its size fitting, the panel's
# state and its QML.
list(APPEND RENDERING_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/gaugebody.h ${CMAKE_CURRENT_LIST_DIR}/gaugebody.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gaugesizing.h ${CMAKE_CURRENT_LIST_DIR}/gaugesizing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gaugepanelmodel.h ${CMAKE_CURRENT_LIST_DIR}/gaugepanelmodel.cpp)
list(APPEND RENDERING_QML_FILES panels/gauge/GaugePanel.qml)
# The QML type registrar of Qt 6.4 includes headers by file name only.
include_directories(${CMAKE_CURRENT_LIST_DIR})
