# Bar-gauge panel: bar values and options, the bars' geometry and colours,
# our linear gauge painter, the instrument rows and the panel's QML.
list(APPEND RENDERING_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/bargaugevalues.h ${CMAKE_CURRENT_LIST_DIR}/bargaugevalues.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bargaugebars.h ${CMAKE_CURRENT_LIST_DIR}/bargaugebars.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bargaugepanel.h ${CMAKE_CURRENT_LIST_DIR}/bargaugepanel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bargaugemodel.h ${CMAKE_CURRENT_LIST_DIR}/bargaugemodel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bargaugeitems.h ${CMAKE_CURRENT_LIST_DIR}/bargaugeitems.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lineargaugeitem.h ${CMAKE_CURRENT_LIST_DIR}/lineargaugeitem.cpp)
list(APPEND RENDERING_QML_FILES panels/bargauge/BargaugePanel.qml panels/bargauge/BargaugeBar.qml)
# The QML type registrar of Qt 6.4 includes headers by file name only.
include_directories(${CMAKE_CURRENT_LIST_DIR})
