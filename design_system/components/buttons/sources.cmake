# buttons/: the text button, focus ring, tap target, top highlight, pop-up
# menu and the time range control.
list(APPEND DS_SOURCES
  components/buttons/korvobuttonlook.h components/buttons/korvobuttonlook.cpp
  components/buttons/korvobuttonmodel.h components/buttons/korvobuttonmodel.cpp
  components/buttons/korvofocusring.h components/buttons/korvofocusring.cpp
  components/buttons/surfacepainters.h components/buttons/surfacepainters.cpp
  components/buttons/menulayout.h components/buttons/menulayout.cpp
  components/buttons/timerangecontrol.h components/buttons/timerangecontrol.cpp
)
list(APPEND DS_QML_FILES
  components/buttons/KorvoFocusRing.qml
  components/buttons/KorvoTapTarget.qml
  components/buttons/KorvoButton.qml
  components/buttons/KorvoTopHighlight.qml
  components/buttons/KorvoIconButton.qml
  components/buttons/KorvoMenu.qml
  components/buttons/KorvoMenuItem.qml
  components/buttons/TimeRangeControl.qml
  components/buttons/TimeRangePresetMenu.qml
  components/buttons/TimeRangeSegments.qml
)
list(APPEND DS_GALLERY_SOURCES components/buttons/buttons_gallery.cpp)
# The QML type registrar of Qt 6.4 includes headers by file name only.
include_directories(${CMAKE_CURRENT_SOURCE_DIR}/components/buttons)
