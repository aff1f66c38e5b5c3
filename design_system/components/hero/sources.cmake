# hero/: the plant-health hero with its command-center layout, and the theme
# picker with its painted scenes.
list(APPEND DS_SOURCES
  components/hero/lumoherostate.h components/hero/lumoherostate.cpp
  components/hero/heroresolution.h components/hero/heroresolution.cpp
  components/hero/commandcenter.h components/hero/commandcenter.cpp
  components/hero/lumoheropresenter.h components/hero/lumoheropresenter.cpp
  components/hero/herotrace.h components/hero/herotrace.cpp
  components/hero/herowake.h components/hero/herowake.cpp
  components/hero/herocommandcenterlayout.h components/hero/herocommandcenterlayout.cpp
  components/hero/herocardframe.h components/hero/herocardframe.cpp
  components/hero/themepicker.h components/hero/themepicker.cpp
  components/hero/themepickeritems.h components/hero/themepickeritems.cpp
)
list(APPEND DS_QML_FILES
  components/hero/LumoHero.qml
  components/hero/LumoHeroSignature.qml
  components/hero/LumoHeroCommandCenter.qml
  components/hero/HeroHeadline.qml
  components/hero/HeroLockup.qml
  components/hero/HeroDetailsLink.qml
  components/hero/HeroCommandVerdict.qml
  components/hero/KorvoThemePicker.qml
  components/hero/ThemePickerCell.qml
)
list(APPEND DS_GALLERY_SOURCES components/hero/hero_gallery.cpp)
# The QML type registrar of Qt 6.4 includes headers by file name only.
include_directories(${CMAKE_CURRENT_SOURCE_DIR}/components/hero)
