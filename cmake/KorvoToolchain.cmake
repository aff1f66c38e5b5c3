# Compiler launcher, linker and warnings shared by every target.
# Compiler cache: paths relative to the checkout, so another clone in another
# folder hits too; the precompiled headers need the sloppiness that ccache
# documents for them.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_CXX_COMPILER_LAUNCHER
    env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=1
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
        ${CCACHE_PROGRAM})
endif()

find_program(MOLD_PROGRAM mold)
if(MOLD_PROGRAM)
  add_link_options(-fuse-ld=mold)
endif()

if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
  set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "" FORCE)
endif()

# Debug information: function names and line tables, enough for a crash
# trace; the full form (locals, types) on request.
option(KORVO_FULL_DEBUG_INFO "Full debug information in RelWithDebInfo builds" OFF)
if(NOT KORVO_FULL_DEBUG_INFO)
  string(REGEX REPLACE "(^| )-g( |$)" "\\1-g1\\2" CMAKE_CXX_FLAGS_RELWITHDEBINFO "${CMAKE_CXX_FLAGS_RELWITHDEBINFO}")
endif()

# Unity builds: each target compiles its sources in batches.
option(KORVO_UNITY_BUILD "Compile each target's sources in batches" ON)
if(KORVO_UNITY_BUILD)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE 16)
  # GCC warns about types from an anonymous namespace inside coroutine frames
  # unless the source is the main file, which in a batch it is not.
  add_compile_options(-Wno-subobject-linkage)
endif()

add_compile_options(-Wall -Wextra -Wpedantic -Wno-gnu-zero-variadic-macro-arguments)
# Qt 6.4 moc output and QCoro trip these; they are not ours to fix.
add_compile_options(-Wno-unused-parameter)
option(KORVO_WERROR "Treat warnings as errors" ON)
if(KORVO_WERROR)
  add_compile_options(-Werror)
endif()

# Adds every listed sub-folder that has a CMakeLists.txt.
macro(korvo_add_subdirs)
  foreach(_d ${ARGN})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${_d}/CMakeLists.txt)
      add_subdirectory(${_d})
    endif()
  endforeach()
endmacro()

# Every target of the tree (below `dir`).
function(korvo_collect_targets out dir)
  get_property(here DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(s ${subs})
    korvo_collect_targets(more ${s})
    list(APPEND here ${more})
  endforeach()
  set(${out} ${here} PARENT_SCOPE)
endfunction()

# AUTOMOC runs moc and compiles its output for every target; targets without
# a class for moc (and Qt's generated resource, cache and plug-in import
# targets) skip both steps.
function(korvo_prune_automoc)
  korvo_collect_targets(targets ${CMAKE_SOURCE_DIR})
  foreach(t ${targets})
    get_target_property(type ${t} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    get_target_property(automoc ${t} AUTOMOC)
    get_target_property(uri ${t} QT_QML_MODULE_URI)
    if(NOT automoc OR uri OR t MATCHES "plugin$")
      continue()
    endif()
    if(t MATCHES "(_init|_qmlcache|_resources_[0-9]+)$")
      set_target_properties(${t} PROPERTIES AUTOMOC OFF)
      continue()
    endif()
    get_target_property(sources ${t} SOURCES)
    get_target_property(srcdir ${t} SOURCE_DIR)
    set(needed FALSE)
    foreach(s ${sources})
      if(s MATCHES "^\\$<")
        set(needed TRUE)
        break()
      endif()
      if(NOT IS_ABSOLUTE "${s}")
        set(s "${srcdir}/${s}")
      endif()
      set(files ${s})
      if(s MATCHES "\\.cpp$")
        string(REGEX REPLACE "\\.cpp$" ".h" header "${s}")
        list(APPEND files ${header})
      endif()
      foreach(f ${files})
        if(EXISTS "${f}" AND NOT IS_DIRECTORY "${f}" AND f MATCHES "\\.(cpp|h|hpp|cxx)$")
          file(STRINGS "${f}" hits REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE|Q_PLUGIN_METADATA|QML_ELEMENT|QML_SINGLETON" LIMIT_COUNT 1)
          if(hits)
            set(needed TRUE)
            break()
          endif()
        endif()
      endforeach()
      if(needed)
        break()
      endif()
    endforeach()
    if(NOT needed)
      set_target_properties(${t} PROPERTIES AUTOMOC OFF)
    endif()
  endforeach()
endfunction()
