# The pie chart panel: slices from the frames, the doughnut with its data
# labels, the legend.
list(APPEND RENDERING_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/piechartbody.h ${CMAKE_CURRENT_LIST_DIR}/piechartbody.cpp
  ${CMAKE_CURRENT_LIST_DIR}/piechartgeometry.h ${CMAKE_CURRENT_LIST_DIR}/piechartgeometry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/piechartmodel.h ${CMAKE_CURRENT_LIST_DIR}/piechartmodel.cpp)
list(APPEND RENDERING_QML_FILES panels/piechart/PiechartPanel.qml)
# The QML type registrar of Qt 6.4 includes headers by file name only.
include_directories(${CMAKE_CURRENT_LIST_DIR})
