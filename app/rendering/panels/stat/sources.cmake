# Stat panel: the stat card's content, the single-value instrument shared
# with the gauge panel, the panel's state and its QML.
list(APPEND RENDERING_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/singlevalueinstrument.h ${CMAKE_CURRENT_LIST_DIR}/singlevalueinstrument.cpp
  ${CMAKE_CURRENT_LIST_DIR}/statcardcontent.h ${CMAKE_CURRENT_LIST_DIR}/statcardcontent.cpp
  ${CMAKE_CURRENT_LIST_DIR}/statpanelmodel.h ${CMAKE_CURRENT_LIST_DIR}/statpanelmodel.cpp)
list(APPEND RENDERING_QML_FILES panels/stat/StatPanel.qml)
# The QML type registrar of Qt 6.4 includes headers by file name only.
include_directories(${CMAKE_CURRENT_LIST_DIR})
