# Components: each group folder lists its own files in its sources.cmake.
foreach(_group buttons hero navigation rows status)
  include(components/${_group}/sources.cmake)
endforeach()
