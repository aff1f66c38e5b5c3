# Colour legibility, brand colour names and the colour-text reader.
list(APPEND DS_SOURCES
  color/legibility.h color/legibility.cpp
  color/fernlobrandcolor.h color/fernlobrandcolor.cpp
  color/csscolor.h color/csscolor.cpp
  color/rgbacolor.h
)
