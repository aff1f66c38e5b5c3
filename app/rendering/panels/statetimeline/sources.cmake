# The state timeline panel: lanes of states across the time window and their painter.
list(APPEND RENDERING_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/statetimelinelanes.h ${CMAKE_CURRENT_LIST_DIR}/statetimelinelanes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/statetimelinepainter.h ${CMAKE_CURRENT_LIST_DIR}/statetimelinepainter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/statetimelinemodel.h ${CMAKE_CURRENT_LIST_DIR}/statetimelinemodel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/statetimelineview.h ${CMAKE_CURRENT_LIST_DIR}/statetimelineview.cpp)
list(APPEND RENDERING_QML_FILES panels/statetimeline/StateTimelinePanel.qml)
# The QML type registrar of Qt 6.4 includes headers by file name only.
include_directories(${CMAKE_CURRENT_LIST_DIR})
