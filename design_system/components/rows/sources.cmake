# rows/: setting cards and rows, the one-row message card, the segmented
# choice, the list card, the avatar, member row and role pill, and the status
# recipe with its pill, dot, tile, fitted word, stat card and sparkline; the
# nested-surface marker.
list(APPEND DS_SOURCES
  components/rows/nestedsurfacescope.h components/rows/nestedsurfacescope.cpp components/rows/enclosingitem.h
  components/rows/korvorowkind.h
  components/rows/settingrowlayout.h components/rows/settingrowlayout.cpp
  components/rows/switchrowcontroller.h components/rows/switchrowcontroller.cpp
  components/rows/segmentedlayout.h components/rows/segmentedlayout.cpp
  components/rows/korvoavatar.h components/rows/korvoavatar.cpp
  components/rows/statusrecipe.h components/rows/statusrecipe.cpp
  components/rows/sparkline.h components/rows/sparkline.cpp
  components/rows/korvorows.h components/rows/korvorows.cpp
)
list(APPEND DS_QML_FILES
  components/rows/ToolTipArea.qml
  components/rows/KorvoRowDivider.qml
  components/rows/KorvoSelectionChrome.qml
  components/rows/KorvoSettingRow.qml
  components/rows/KorvoSettingCard.qml
  components/rows/KorvoMessageCard.qml
  components/rows/DisplaySwitch.qml
  components/rows/KorvoSwitchRow.qml
  components/rows/KorvoDiscloseRow.qml
  components/rows/KorvoSegmented.qml
  components/rows/KorvoListCard.qml
  components/rows/KorvoAvatar.qml
  components/rows/RolePill.qml
  components/rows/AttentionPill.qml
  components/rows/KorvoMemberRow.qml
  components/rows/StatusPill.qml
  components/rows/StatusDot.qml
  components/rows/FittedWord.qml
  components/rows/StatusTile.qml
  components/rows/StatCard.qml
)
list(APPEND DS_GALLERY_SOURCES components/rows/rows_gallery.cpp)
# The QML type registrar of Qt 6.4 includes headers by file name only.
include_directories(${CMAKE_CURRENT_SOURCE_DIR}/components/rows)
