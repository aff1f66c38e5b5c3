# Painters: the health trace and the decorative heartbeat line, geometry in
# plain functions and drawing in painted items; blurred strokes are our own.
list(APPEND DS_SOURCES
  painters/healthsample.h painters/healthsample.cpp
  painters/lumotracepalette.h
  painters/paintstroke.h
  painters/glowlayer.h painters/glowlayer.cpp
  painters/painttally.h painters/painttally.cpp
  painters/imagepainteditem.h painters/imagepainteditem.cpp
  painters/picturebuffers.h painters/picturebuffers.cpp
  painters/sharedimages.h painters/sharedimages.cpp
  painters/lumotracepainter.h painters/lumotracepainter.cpp
  painters/lumolinepainter.h painters/lumolinepainter.cpp
  painters/lumotraceitem.h painters/lumotraceitem.cpp
  painters/lumolineitem.h painters/lumolineitem.cpp
)
list(APPEND DS_GALLERY_SOURCES painters/painters_gallery.cpp)
# The QML type registrar of Qt 6.4 includes headers by file name only.
include_directories(${CMAKE_CURRENT_SOURCE_DIR}/painters)
