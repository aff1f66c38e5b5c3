# Theme assembly, appearance modes, form factors and the Fernlo QML singleton.
list(APPEND DS_SOURCES
  theme/korvoformfactor.h theme/korvoformfactor.cpp
  theme/fernlothemestyles.h theme/fernlothemestyles.cpp
  theme/fernlothemedata.h theme/fernlothemedata.cpp
  theme/fernlo.h theme/fernlo.cpp
  theme/fernlotext.h theme/fernlotext.cpp
  theme/onelinewidthcache.h theme/onelinewidthcache.cpp
)
# The QML type registrar of Qt 6.4 includes headers by file name only.
include_directories(${CMAKE_CURRENT_SOURCE_DIR}/theme)
