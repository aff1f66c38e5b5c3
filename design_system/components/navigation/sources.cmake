# navigation/: the rail with its clock, the bottom bar and its badge, the
# identity header, the brand pictures and the window header's slotted row.

# The brand pictures are drawn from SVG sources at build time by a small
# QtSvg tool and join the module's resources under assets/brand/, each as a
# PNG and as the pixels that PNG decodes to (.argb, what the items show).
add_executable(korvo_render_brand components/navigation/brand/render_brand.cpp)
target_link_libraries(korvo_render_brand PRIVATE Qt6::Gui Qt6::Svg)
set(_korvo_brand_out ${CMAKE_CURRENT_BINARY_DIR}/baked/brand)
set(_korvo_brand_files)
foreach(_pic fernlo_mark:128 fernlo_lockup_dark:112 fernlo_lockup_light:112)
  string(REPLACE ":" ";" _pic ${_pic})
  list(GET _pic 0 _name)
  list(GET _pic 1 _height)
  set(_svg ${CMAKE_CURRENT_SOURCE_DIR}/components/navigation/brand/${_name}.svg)
  set(_png ${_korvo_brand_out}/${_name}.png)
  set(_argb ${_korvo_brand_out}/${_name}.argb)
  add_custom_command(
    OUTPUT ${_png} ${_argb}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${_korvo_brand_out}
    COMMAND korvo_render_brand ${_svg} ${_png} ${_height}
    DEPENDS korvo_render_brand ${_svg}
    COMMENT "Drawing the brand picture ${_name}.png"
    VERBATIM)
  set_source_files_properties(${_png} PROPERTIES GENERATED TRUE QT_RESOURCE_ALIAS assets/brand/${_name}.png)
  set_source_files_properties(${_argb} PROPERTIES GENERATED TRUE QT_RESOURCE_ALIAS assets/brand/${_name}.argb)
  list(APPEND _korvo_brand_files ${_png} ${_argb})
endforeach()
cmake_language(DEFER CALL qt_add_resources korvo_design_system korvo_ds_brand
  PREFIX /qt/qml/Korvo/DesignSystem FILES ${_korvo_brand_files})

list(APPEND DS_SOURCES
  components/navigation/navbadge.h components/navigation/navbadge.cpp
  components/navigation/navmetrics.h components/navigation/navmetrics.cpp
  components/navigation/korvonavitem.h components/navigation/korvonavitem.cpp
  components/navigation/railclockitem.h components/navigation/railclockitem.cpp
  components/navigation/headerrowlayout.h components/navigation/headerrowlayout.cpp
  components/navigation/korvoheaderrow.h components/navigation/korvoheaderrow.cpp
  components/navigation/korvonavigation.h components/navigation/korvonavigation.cpp
  components/navigation/brandpictures.h components/navigation/brandpictures.cpp
)
list(APPEND DS_QML_FILES
  components/navigation/KorvoNavBadge.qml
  components/navigation/NavIcon.qml
  components/navigation/NavRailItem.qml
  components/navigation/RailClock.qml
  components/navigation/KorvoNavRail.qml
  components/navigation/BottomNavItem.qml
  components/navigation/KorvoBottomNav.qml
  components/navigation/FernloMark.qml
  components/navigation/FernloLockup.qml
  components/navigation/KorvoIdentityHeader.qml
  components/navigation/HeaderClientBlock.qml
  components/navigation/KorvoHeader.qml
)
list(APPEND DS_GALLERY_SOURCES components/navigation/navigation_gallery.cpp)
# The QML type registrar of Qt 6.4 includes headers by file name only.
include_directories(${CMAKE_CURRENT_SOURCE_DIR}/components/navigation)
