# Panel router: which renderer draws a panel, the unsupported notice and the
# section tallies a row shows.
list(APPEND RENDERING_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/sectioncounts.h ${CMAKE_CURRENT_LIST_DIR}/sectioncounts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/panelrouter.h ${CMAKE_CURRENT_LIST_DIR}/panelrouter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/recorderfeeds.h
  ${CMAKE_CURRENT_LIST_DIR}/panelroutingqml.h ${CMAKE_CURRENT_LIST_DIR}/panelroutingqml.cpp
  ${CMAKE_CURRENT_LIST_DIR}/panelinput.h ${CMAKE_CURRENT_LIST_DIR}/panelinput.cpp
  ${CMAKE_CURRENT_LIST_DIR}/panelmodelbase.h ${CMAKE_CURRENT_LIST_DIR}/panelmodelbase.cpp)
list(APPEND RENDERING_QML_FILES panels/UnsupportedPanel.qml)
# The QML type registrar of Qt 6.4 includes headers by file name only.
include_directories(${CMAKE_CURRENT_LIST_DIR})
