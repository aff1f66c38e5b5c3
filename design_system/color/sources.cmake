# Colour legibility and brand colour names.
list(APPEND DS_SOURCES
  color/legibility.h color/legibility.cpp
  color/fernlobrandcolor.h color/fernlobrandcolor.cpp
)
