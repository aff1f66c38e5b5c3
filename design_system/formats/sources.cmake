# Formats: user-facing times, ages, durations and figures.
list(APPEND DS_SOURCES
  formats/korvoformats.h
  formats/korvoformats.cpp
)
