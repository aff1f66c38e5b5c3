# Token sets: colours, spacing, type, elevation, motion, effects, data-viz.
list(APPEND DS_SOURCES
  tokens/appearancemode.h
  tokens/tokenlerp.h tokens/tokenlerp.cpp
  tokens/fernlocolors.h tokens/fernlocolors.cpp
  tokens/fernlospacing.h tokens/fernlospacing.cpp
  tokens/fernlotextstyle.h tokens/fernlotextstyle.cpp
  tokens/fernlotypography.h tokens/fernlotypography.cpp
  tokens/fernloelevation.h tokens/fernloelevation.cpp
  tokens/fernlomotion.h tokens/fernlomotion.cpp
  tokens/glowspec.h tokens/glowspec.cpp
  tokens/emphasisspec.h
  tokens/fernloeffects.h tokens/fernloeffects.cpp
  tokens/fernlodataviz.h tokens/fernlodataviz.cpp
)
# The colour values behind FernloColors.
list(APPEND DS_LIBS korvo_ds_palette)
# The QML type registrar of Qt 6.4 includes headers by file name only.
include_directories(${CMAKE_CURRENT_SOURCE_DIR}/tokens)
