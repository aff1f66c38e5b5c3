# Components: each group folder lists its own files in its sources.cmake.
file(GLOB _ds_component_groups RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}/components ${CMAKE_CURRENT_SOURCE_DIR}/components/*/sources.cmake)
list(SORT _ds_component_groups)
foreach(_group ${_ds_component_groups})
  include(components/${_group})
endforeach()
