# The text panel: Markdown, a code block, or HTML reduced to text and one
# link; nothing of the content is ever loaded from anywhere.
list(APPEND RENDERING_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/textpanelcontent.h ${CMAKE_CURRENT_LIST_DIR}/textpanelcontent.cpp
  ${CMAKE_CURRENT_LIST_DIR}/textpaneldocument.h ${CMAKE_CURRENT_LIST_DIR}/textpaneldocument.cpp
  ${CMAKE_CURRENT_LIST_DIR}/textpanelitems.h ${CMAKE_CURRENT_LIST_DIR}/textpanelitems.cpp)
list(APPEND RENDERING_QML_FILES panels/textpanel/TextPanel.qml)
# The QML type registrar of Qt 6.4 includes headers by file name only.
include_directories(${CMAKE_CURRENT_LIST_DIR})
