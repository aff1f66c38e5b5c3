# Row panel: a dashboard section's header with its tallies as chips.
list(APPEND RENDERING_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/sectioncountchips.h ${CMAKE_CURRENT_LIST_DIR}/sectioncountchips.cpp
  ${CMAKE_CURRENT_LIST_DIR}/headerlayout.h ${CMAKE_CURRENT_LIST_DIR}/headerlayout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rowpanelmodel.h ${CMAKE_CURRENT_LIST_DIR}/rowpanelmodel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rowheaderitem.h ${CMAKE_CURRENT_LIST_DIR}/rowheaderitem.cpp)
list(APPEND RENDERING_QML_FILES panels/row/RowPanel.qml panels/row/SectionCountChips.qml)
# The QML type registrar of Qt 6.4 includes headers by file name only.
include_directories(${CMAKE_CURRENT_LIST_DIR})
