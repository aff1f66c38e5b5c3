# Fonts: the Inter faces of the type scale, derived at build time from
# Debian's fonts-inter with their OpenType features baked in, and the one
# function that registers every bundled font.
set(KORVO_FONTTOOLS_PYTHON /usr/bin/python3 CACHE FILEPATH
    "Python interpreter with fontTools (Debian's python3-fonttools)")
execute_process(COMMAND ${KORVO_FONTTOOLS_PYTHON} -c "import fontTools"
                RESULT_VARIABLE _korvo_fonttools_missing OUTPUT_QUIET ERROR_QUIET)
if(_korvo_fonttools_missing)
  message(FATAL_ERROR "${KORVO_FONTTOOLS_PYTHON} cannot import fontTools: run scripts/setup.sh")
endif()

set(KORVO_INTER_DIR /usr/share/fonts/opentype/inter CACHE PATH "Debian's fonts-inter faces")
set(_korvo_inter_faces
  InterKorvo-Regular.otf InterKorvo-Medium.otf InterKorvo-SemiBold.otf InterKorvo-Bold.otf
  InterKorvoTabular-Regular.otf InterKorvoTabular-Medium.otf InterKorvoTabular-SemiBold.otf
  InterKorvoMono-Medium.otf InterKorvoDisplay-Medium.otf)
set(_korvo_inter_out ${CMAKE_CURRENT_BINARY_DIR}/baked/fonts)
list(TRANSFORM _korvo_inter_faces PREPEND ${_korvo_inter_out}/ OUTPUT_VARIABLE _korvo_inter_files)
add_custom_command(
  OUTPUT ${_korvo_inter_files}
  COMMAND ${KORVO_FONTTOOLS_PYTHON} ${CMAKE_CURRENT_SOURCE_DIR}/fonts/bake_inter_faces.py
          ${KORVO_INTER_DIR} ${_korvo_inter_out}
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/fonts/bake_inter_faces.py
  COMMENT "Deriving the Inter faces with baked OpenType features"
  VERBATIM)
foreach(_face IN LISTS _korvo_inter_faces)
  set_source_files_properties(${_korvo_inter_out}/${_face} PROPERTIES
    GENERATED TRUE QT_RESOURCE_ALIAS fonts/${_face})
endforeach()

list(APPEND DS_SOURCES
  fonts/korvofonts.h
  fonts/korvofonts.cpp
)
# Generated files join the module's resources once the library exists (the
# module's RESOURCES list copies its files at configure time, before these are made).
cmake_language(DEFER CALL qt_add_resources korvo_design_system korvo_ds_fonts
  PREFIX /qt/qml/Korvo/DesignSystem FILES ${_korvo_inter_files})
