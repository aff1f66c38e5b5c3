# status/: the connection indicator, ignite flash, freshness cluster, clock,
# painted text measure, scroll affordance, the offline banner, the small
# spinner and the first load's progress.
list(APPEND DS_SOURCES
  components/status/connectionstatus.h
  components/status/connectionmark.h components/status/connectionmark.cpp
  components/status/connectionindicatoritem.h components/status/connectionindicatoritem.cpp
  components/status/igniteflash.h components/status/igniteflash.cpp
  components/status/korvoclock.h components/status/korvoclock.cpp
  components/status/paintedtextpainter.h components/status/paintedtextpainter.cpp
  components/status/freshnesslabels.h components/status/freshnesslabels.cpp
  components/status/freshnessclusteritem.h components/status/freshnessclusteritem.cpp
  components/status/scrollaffordancestate.h components/status/scrollaffordancestate.cpp
)
list(APPEND DS_QML_FILES
  components/status/ConnectionIndicator.qml
  components/status/IgniteFlash.qml
  components/status/FreshnessCluster.qml
  components/status/KorvoScrollAffordance.qml
  components/status/OfflineBanner.qml
  components/status/KorvoSpinner.qml
  components/status/KorvoLoadProgress.qml
)
list(APPEND DS_GALLERY_SOURCES components/status/status_gallery.cpp)
# The QML type registrar of Qt 6.4 includes headers by file name only.
include_directories(${CMAKE_CURRENT_SOURCE_DIR}/components/status)
