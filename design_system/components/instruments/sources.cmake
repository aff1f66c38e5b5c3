# instruments/: the presentation scope the dashboard grid places around each
# panel, the instrument tile's rung resolver, the instrument reading model that every instrument draws,
# its scale bands and mark labels, the small enums that travel with it, the
# band maths of threshold strips, the instrument band, the radial gauge, the
# threshold ribbon, the paint and text fitting of tiles and banks, the
# mark-label row, the severity glyph, the instrument panel (a tile in the
# panel frame), and the instrument bank with its panel.
list(APPEND DS_SOURCES
  components/instruments/instrumentenums.h components/instruments/instrumentenums.cpp
  components/instruments/instrumentscale.h components/instruments/instrumentscale.cpp
  components/instruments/instrumentreading.h components/instruments/instrumentreading.cpp
  components/instruments/bandmath.h components/instruments/bandmath.cpp
  components/instruments/instrumentbandgeometry.h components/instruments/instrumentbandgeometry.cpp
  components/instruments/instrumentbandpainter.h components/instruments/instrumentbandpainter.cpp
  components/instruments/instrumentbanditem.h components/instruments/instrumentbanditem.cpp
  components/instruments/korvogaugegeometry.h components/instruments/korvogaugegeometry.cpp
  components/instruments/korvogaugepainter.h components/instruments/korvogaugepainter.cpp
  components/instruments/korvogaugeitem.h components/instruments/korvogaugeitem.cpp
  components/instruments/thresholdribbonpainter.h components/instruments/thresholdribbonpainter.cpp
  components/instruments/thresholdribbonitem.h components/instruments/thresholdribbonitem.cpp
  components/instruments/instrumentpaint.h components/instruments/instrumentpaint.cpp
  components/instruments/instrumentmarklabels.h components/instruments/instrumentmarklabels.cpp
  components/instruments/severityglyph.h components/instruments/severityglyph.cpp
  components/instruments/instrumentpaintitem.h components/instruments/instrumentpaintitem.cpp
  components/instruments/instrumentbaselinerow.h components/instruments/instrumentbaselinerow.cpp
  components/instruments/instrumentpresentationscope.h components/instruments/instrumentpresentationscope.cpp
  components/instruments/instrumenttileresolver.h components/instruments/instrumenttileresolver.cpp
  components/instruments/instrumenttileitem.h components/instruments/instrumenttileitem.cpp
  components/instruments/instrumentbanklayout.h components/instruments/instrumentbanklayout.cpp
  components/instruments/instrumentbankpanel.h components/instruments/instrumentbankpanel.cpp
  components/instruments/instrumentbankitem.h components/instruments/instrumentbankitem.cpp
  components/instruments/instrumentchromeresolver.h components/instruments/instrumentchromeresolver.cpp
)
list(APPEND DS_QML_FILES components/instruments/InstrumentBand.qml components/instruments/InstrumentMarkLabels.qml
  components/instruments/SeverityGlyph.qml components/instruments/InstrumentPaint.qml
  components/instruments/InstrumentValueLockup.qml components/instruments/InstrumentIndicatorLockup.qml
  components/instruments/InstrumentLabelText.qml components/instruments/InstrumentMappedText.qml
  components/instruments/InstrumentHoverTip.qml components/instruments/KorvoGauge.qml
  components/instruments/ThresholdRibbon.qml components/instruments/InstrumentTile.qml
  components/instruments/InstrumentBank.qml components/instruments/InstrumentBankPanel.qml
  components/instruments/InstrumentPanel.qml)
list(APPEND DS_GALLERY_SOURCES components/instruments/instruments_gallery.cpp
  components/instruments/instrumentpanels_gallery.cpp)
# The QML type registrar of Qt 6.4 includes headers by file name only.
include_directories(${CMAKE_CURRENT_SOURCE_DIR}/components/instruments)
