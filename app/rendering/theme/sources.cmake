# The dashboard theme's colours as the design system's colour set, for the
# renderers that paint with them.
list(APPEND RENDERING_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/themecolors.cpp)
