# The dashboard service's display rules, compiled into korvo_rendering (see
# app/rendering/CMakeLists.txt). Each area folder appends its files to
# RENDERING_SOURCES in a sources.cmake of its own.
foreach(_area formats reducers overrides thresholds display mappings grid theme)
  include(${CMAKE_CURRENT_LIST_DIR}/${_area}/sources.cmake)
endforeach()
