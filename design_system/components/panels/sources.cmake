# panels/: the panel chrome (card, fitted title bar, body slot and the
# title-bar and title-reserve scopes) with its loading and error faces.
list(APPEND DS_SOURCES
  components/panels/panelchromefit.h components/panels/panelchromefit.cpp
  components/panels/paneltitlescopes.h components/panels/paneltitlescopes.cpp
  components/panels/panelchromelayout.h components/panels/panelchromelayout.cpp
  components/panels/panelfaces.h components/panels/panelfaces.cpp
)
set(_korvo_panel_internal_qml
  components/panels/PanelTitleBar.qml
  components/panels/PanelFaceButton.qml
  components/panels/AcquiringLumo.qml
  components/panels/ErrorFlatline.qml
)
# The title bar and the faces are the chrome's own parts.
set_source_files_properties(${_korvo_panel_internal_qml} PROPERTIES QT_QML_INTERNAL_TYPE TRUE)
list(APPEND DS_QML_FILES ${_korvo_panel_internal_qml} components/panels/PanelChrome.qml)
list(APPEND DS_GALLERY_SOURCES components/panels/panels_gallery.cpp)
# The QML type registrar of Qt 6.4 includes headers by file name only.
include_directories(${CMAKE_CURRENT_SOURCE_DIR}/components/panels)
