# Precompiled headers, built once per kind and reused by every target of
# that kind (flags must match, so libraries and executables have their own).
#   CORE: libraries without views; GUI: libraries with views; TEST: tests.
option(KORVO_PCH "Precompiled headers for the common Qt and standard headers" ON)

# GCC uses a precompiled header only where every macro defined when it was
# built is defined alike, so the library hosts define only what every
# library has (QT_CORE_LIB) and take the other modules' include folders alone.
# The headers are named with angle brackets and found through the include
# path, so the generated cmake_pch.hxx holds no path of this checkout and
# another clone hits the compiler cache.
function(korvo_add_pch_hosts)
  if(NOT KORVO_PCH)
    return()
  endif()
  set(dir ${CMAKE_SOURCE_DIR}/cmake/pch)
  add_library(korvo_pch_core STATIC ${dir}/anchor.cpp)
  target_link_libraries(korvo_pch_core PRIVATE Qt6::Core)
  korvo_pch_includes(korvo_pch_core Qt6::Network QCoro6::Core QCoro6::Network)
  target_precompile_headers(korvo_pch_core PRIVATE <korvo_pch_core.h>)

  add_library(korvo_pch_gui STATIC ${dir}/anchor.cpp)
  target_link_libraries(korvo_pch_gui PRIVATE Qt6::Core)
  korvo_pch_includes(korvo_pch_gui Qt6::Network Qt6::Gui Qt6::Qml Qt6::Quick QCoro6::Core QCoro6::Network)
  target_precompile_headers(korvo_pch_gui PRIVATE <korvo_pch_gui.h>)

  # Every test links the same modules, so this one links them as tests do.
  add_executable(korvo_pch_test ${dir}/main.cpp)
  target_link_libraries(korvo_pch_test PRIVATE ${KORVO_TEST_QT_LIBS} GTest::gtest GTest::gmock)
  target_compile_options(korvo_pch_test PRIVATE ${KORVO_TEST_CXX_OPTIONS})
  target_precompile_headers(korvo_pch_test PRIVATE <korvo_pch_test.h>)
  foreach(host korvo_pch_core korvo_pch_gui korvo_pch_test)
    target_include_directories(${host} PRIVATE ${dir})
  endforeach()
  set_target_properties(korvo_pch_core korvo_pch_gui korvo_pch_test PROPERTIES UNITY_BUILD OFF AUTOMOC OFF)
endfunction()

function(korvo_pch_includes target)
  foreach(lib ${ARGN})
    target_include_directories(${target} SYSTEM PRIVATE $<TARGET_PROPERTY:${lib},INTERFACE_INCLUDE_DIRECTORIES>)
  endforeach()
endfunction()

function(korvo_use_pch target kind)
  if(NOT KORVO_PCH)
    return()
  endif()
  string(TOLOWER ${kind} kind)
  target_precompile_headers(${target} REUSE_FROM korvo_pch_${kind})
  # The moc output that no source includes is compiled on its own, mostly
  # empty: loading the header would cost more than it saves.
  get_target_property(automoc ${target} AUTOMOC)
  if(automoc)
    get_target_property(bin ${target} BINARY_DIR)
    set_source_files_properties(${bin}/${target}_autogen/mocs_compilation.cpp
      TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  endif()
endfunction()

# Gives every library of ours without a precompiled header the one of its
# kind: GUI where it links Qt Gui (directly or through our libraries).
function(korvo_apply_pch)
  if(NOT KORVO_PCH)
    return()
  endif()
  korvo_collect_targets(targets ${CMAKE_SOURCE_DIR})
  foreach(t ${targets})
    get_target_property(type ${t} TYPE)
    if(NOT type MATCHES "^(STATIC|SHARED|MODULE)_LIBRARY$" OR t MATCHES "^korvo_pch_")
      continue()
    endif()
    get_target_property(pch ${t} PRECOMPILE_HEADERS_REUSE_FROM)
    get_target_property(own ${t} PRECOMPILE_HEADERS)
    if(pch OR own)
      continue()
    endif()
    korvo_links_matching(qt ${t} "^Qt6::")
    if(NOT qt)
      continue()
    endif()
    korvo_links_matching(gui ${t} "^Qt6::(Gui|Widgets|Qml|Quick|QuickControls2|Svg|QuickTest)$")
    if(gui)
      korvo_use_pch(${t} GUI)
    else()
      korvo_use_pch(${t} CORE)
    endif()
  endforeach()
endfunction()


# Whether a target links a library whose name matches, following our own
# libraries.
function(korvo_links_matching out target regex)
  string(MD5 key "${regex}")
  set(prop korvo_links_${key}_${target})
  get_property(known GLOBAL PROPERTY ${prop} SET)
  if(known)
    get_property(v GLOBAL PROPERTY ${prop})
    set(${out} ${v} PARENT_SCOPE)
    return()
  endif()
  set_property(GLOBAL PROPERTY ${prop} FALSE)
  set(result FALSE)
  get_target_property(libs ${target} LINK_LIBRARIES)
  get_target_property(ilibs ${target} INTERFACE_LINK_LIBRARIES)
  foreach(l ${libs} ${ilibs})
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" l "${l}")
    if(l MATCHES "${regex}")
      set(result TRUE)
      break()
    endif()
    if(TARGET ${l})
      get_target_property(imported ${l} IMPORTED)
      get_target_property(aliased ${l} ALIASED_TARGET)
      if(aliased)
        set(l ${aliased})
      elseif(imported)
        continue()
      endif()
      korvo_links_matching(sub ${l} "${regex}")
      if(sub)
        set(result TRUE)
        break()
      endif()
    endif()
  endforeach()
  set_property(GLOBAL PROPERTY ${prop} ${result})
  set(${out} ${result} PARENT_SCOPE)
endfunction()
