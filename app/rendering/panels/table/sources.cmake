# Table panel: columns from the panel's first frame, cell looks, the grid
# layout, painted rows and headers, and the panel's QML.
list(APPEND RENDERING_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/grafanacolor.h ${CMAKE_CURRENT_LIST_DIR}/grafanacolor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tablecolumn.h ${CMAKE_CURRENT_LIST_DIR}/tablecolumn.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tablecell.h ${CMAKE_CURRENT_LIST_DIR}/tablecell.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tablegridlayout.h ${CMAKE_CURRENT_LIST_DIR}/tablegridlayout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tablepanelmodel.h ${CMAKE_CURRENT_LIST_DIR}/tablepanelmodel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tablepainteditems.h ${CMAKE_CURRENT_LIST_DIR}/tablepainteditems.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tablescrolllink.h ${CMAKE_CURRENT_LIST_DIR}/tablescrolllink.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tablechainscroll.h ${CMAKE_CURRENT_LIST_DIR}/tablechainscroll.cpp)
list(APPEND RENDERING_QML_FILES panels/table/TablePanel.qml panels/table/TableGrid.qml)
# The QML type registrar of Qt 6.4 includes headers by file name only.
include_directories(${CMAKE_CURRENT_LIST_DIR})
