# Icons: the icon font, built at build time from the pinned lucide-static
# package (tools/lucide, installed by scripts/setup.sh) with each glyph placed
# at the code point of icons/icontable.inc.
set(KORVO_LUCIDE_DIR ${CMAKE_CURRENT_SOURCE_DIR}/../tools/lucide/node_modules/lucide-static CACHE PATH
    "The pinned lucide-static package")
if(NOT EXISTS ${KORVO_LUCIDE_DIR}/font/codepoints.json)
  message(FATAL_ERROR "lucide-static is missing at ${KORVO_LUCIDE_DIR}: run scripts/setup.sh")
endif()

set(_korvo_icon_font ${CMAKE_CURRENT_BINARY_DIR}/baked/icons/korvo-lucide.ttf)
add_custom_command(
  OUTPUT ${_korvo_icon_font}
  COMMAND ${KORVO_FONTTOOLS_PYTHON} ${CMAKE_CURRENT_SOURCE_DIR}/icons/build_icon_font.py
          ${CMAKE_CURRENT_SOURCE_DIR}/icons/icontable.inc ${KORVO_LUCIDE_DIR} ${_korvo_icon_font}
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/icons/build_icon_font.py
          ${CMAKE_CURRENT_SOURCE_DIR}/icons/icontable.inc
          ${CMAKE_CURRENT_SOURCE_DIR}/../tools/lucide/package-lock.json
          ${KORVO_LUCIDE_DIR}/font/lucide.ttf
  COMMENT "Building the icon font"
  VERBATIM)
set_source_files_properties(${_korvo_icon_font} PROPERTIES
  GENERATED TRUE QT_RESOURCE_ALIAS icons/korvo-lucide.ttf)

list(APPEND DS_SOURCES
  icons/korvoicons.h
  icons/korvoicons.cpp
)
list(APPEND DS_QML_FILES icons/IconGlyph.qml)
cmake_language(DEFER CALL qt_add_resources korvo_design_system korvo_ds_icon_font
  PREFIX /qt/qml/Korvo/DesignSystem FILES ${_korvo_icon_font})
# The QML type registrar of Qt 6.4 includes headers by file name only.
include_directories(${CMAKE_CURRENT_SOURCE_DIR}/icons)
