# Motion: the budget of looping animations, the one breath clock, the
# disable-animations flag and the delay timers (tooltips, long presses).
list(APPEND DS_SOURCES
  motion/framescheduler.h
  motion/framescheduler.cpp
  motion/ambientmotionledger.h
  motion/ambientmotionledger.cpp
  motion/ambientmotionscope.h
  motion/ambientmotionscope.cpp
  motion/ambientloop.h
  motion/ambientloop.cpp
  motion/korvomotionsettings.h
  motion/korvomotionsettings.cpp
  motion/platformanimationpreference.h
  motion/platformanimationpreference.cpp
  motion/valueglide.h
  motion/valueglide.cpp
  motion/visiblestep.h
  motion/breathclock.h
  motion/breathclock.cpp
  motion/windowtickermode.h
  motion/windowtickermode.cpp
  motion/delaytimers.h
  motion/delaytimers.cpp
  motion/delayedcondition.h
  motion/delayedcondition.cpp
)
list(APPEND DS_LIBS Qt6::DBus)
# The QML type registrar of Qt 6.4 includes headers by file name only.
include_directories(${CMAKE_CURRENT_SOURCE_DIR}/motion)
