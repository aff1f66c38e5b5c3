# Art: the equipment drawings, their resolve rules and the safety glyphs. The
# SVG pictures under art/pictures are embedded as base64 tables at build time.
file(GLOB _korvo_equipment_svgs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/art/pictures/equipment/*.svg)
file(GLOB _korvo_glyph_svgs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/art/pictures/glyphs/*.svg)
set(_korvo_art_tables ${CMAKE_CURRENT_BINARY_DIR}/baked/art/artpictures.cpp)
add_custom_command(
  OUTPUT ${_korvo_art_tables}
  COMMAND ${KORVO_FONTTOOLS_PYTHON} ${CMAKE_CURRENT_SOURCE_DIR}/art/embed_pictures.py ${_korvo_art_tables}
          equipment=${CMAKE_CURRENT_SOURCE_DIR}/art/pictures/equipment
          glyph=${CMAKE_CURRENT_SOURCE_DIR}/art/pictures/glyphs
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/art/embed_pictures.py ${_korvo_equipment_svgs} ${_korvo_glyph_svgs}
  COMMENT "Embedding the equipment and safety-glyph pictures"
  VERBATIM)

list(APPEND DS_SOURCES
  art/artpictures.h
  ${_korvo_art_tables}
  art/vecbytesloader.h art/vecbytesloader.cpp
  art/equipmentart.h art/equipmentart.cpp
  art/safetyglyphs.h art/safetyglyphs.cpp
  art/tintedpicture.h art/tintedpicture.cpp
  art/equipmentartitem.h art/equipmentartitem.cpp
  art/safetyglyphpainter.h art/safetyglyphpainter.cpp
)
list(APPEND DS_QML_FILES art/SafetyGlyph.qml)
list(APPEND DS_GALLERY_SOURCES art/art_gallery.cpp)
# The QML type registrar of Qt 6.4 includes headers by file name only.
include_directories(${CMAKE_CURRENT_SOURCE_DIR}/art)
