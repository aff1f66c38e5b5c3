# The recorder's model: pens mapped from a time-series panel, band shading and
# limit rules, the chart layout and axis scales, and the chunked history
# behind panning (chunk grid, coverage, pan buffer, fetch queue).
list(APPEND RENDERING_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/recorderseries.h ${CMAKE_CURRENT_LIST_DIR}/recorderseries.cpp
  ${CMAKE_CURRENT_LIST_DIR}/recordermapping.h ${CMAKE_CURRENT_LIST_DIR}/recordermapping.cpp
  ${CMAKE_CURRENT_LIST_DIR}/recorderbandshading.h ${CMAKE_CURRENT_LIST_DIR}/recorderbandshading.cpp
  ${CMAKE_CURRENT_LIST_DIR}/recorderlayout.h ${CMAKE_CURRENT_LIST_DIR}/recorderlayout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pancoverage.h ${CMAKE_CURRENT_LIST_DIR}/pancoverage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/panchunkgeometry.h ${CMAKE_CURRENT_LIST_DIR}/panchunkgeometry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/panbuffer.h ${CMAKE_CURRENT_LIST_DIR}/panbuffer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/recorderpansource.h ${CMAKE_CURRENT_LIST_DIR}/recorderpansource.cpp
  ${CMAKE_CURRENT_LIST_DIR}/panchunkqueue.h ${CMAKE_CURRENT_LIST_DIR}/panchunkqueue.cpp)
include(${CMAKE_CURRENT_LIST_DIR}/recorderpaint.cmake)
