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

# Generated sources the same in every clone: qmlcachegen orders its output by
# hash (seeded per process unless QT_HASH_SEED is 0), rcc stamps each file's
# modification time (the checkout time) and fontTools the subset's creation
# time unless overridden. Preprocessed output leaves out the working folder,
# so sources that differ only in comments (rcc names the absolute path) still
# hit. qmlcachegen's compiled functions still differ between folders (Qt 6.4
# orders them by address), so their batches are kept apart from ours.
set_property(GLOBAL PROPERTY RULE_LAUNCH_CUSTOM "env QT_HASH_SEED=0 QT_RCC_SOURCE_DATE_OVERRIDE=1 SOURCE_DATE_EPOCH=1")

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

# Unity builds: each target compiles its sources in batches (see
# korvo_apply_unity).
option(KORVO_UNITY_BUILD "Compile each target's sources in batches" ON)
set(KORVO_UNITY_BATCH_SIZE 16 CACHE STRING "Sources per unity batch")
if(KORVO_UNITY_BUILD)
  # GCC warns about types from an anonymous namespace inside coroutine frames
  # unless the source is the main file, which in a batch it is not.
  add_compile_options(-Wno-subobject-linkage)
endif()

add_compile_options(-fno-working-directory)
add_compile_options(-Wall -Wextra -Wpedantic -Wno-gnu-zero-variadic-macro-arguments)
# Qt 6.4 moc output and QCoro trip these; they are not ours to fix.
add_compile_options(-Wno-unused-parameter)
option(KORVO_WERROR "Treat warnings as errors" ON)
if(KORVO_WERROR)
  add_compile_options(-Werror)
  # GCC 12 reports std::optional payloads as maybe uninitialized at -O1 and
  # -O3 (sanitizer and Release builds) where they are not: a warning only.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-Wno-error=maybe-uninitialized)
  endif()
endif()

# Adds every listed sub-folder; a listed folder without a CMakeLists.txt
# stops the configure instead of leaving its targets out unnoticed.
macro(korvo_add_subdirs)
  foreach(_d ${ARGN})
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${_d}/CMakeLists.txt)
      message(FATAL_ERROR "korvo_add_subdirs: ${CMAKE_CURRENT_SOURCE_DIR}/${_d} has no CMakeLists.txt")
    endif()
    add_subdirectory(${_d})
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

# A feature's registration (its register…() function, which names its
# screens and settings sections by URL): compiled into the feature's state
# library `target`, by itself rather than in a unity batch, so that the app's
# list of registrations links the registrations alone, not the views and QML
# modules beside them.
function(korvo_feature_registration target)
  set(files "")
  foreach(f ${ARGN})
    list(APPEND files "${CMAKE_CURRENT_SOURCE_DIR}/${f}")
  endforeach()
  target_sources(${target} PRIVATE ${files})
  set_source_files_properties(${files} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  target_link_libraries(${target} PUBLIC korvo_routing)
endfunction()

# Batches each target's C++ sources into unity files of our own. CMake 3.25
# writes absolute paths into its unity files, so another clone in another
# folder would miss the compiler cache; ours include by relative path (the
# build folder sits in the checkout). A target opts out with UNITY_BUILD OFF;
# sources with their own flags or SKIP_UNITY_BUILD_INCLUSION compile alone.
function(korvo_apply_unity)
  if(NOT KORVO_UNITY_BUILD)
    return()
  endif()
  korvo_collect_targets(targets ${CMAKE_SOURCE_DIR})
  foreach(t ${targets})
    get_target_property(type ${t} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    get_target_property(unity ${t} UNITY_BUILD)
    if(unity STREQUAL "OFF" OR unity STREQUAL "FALSE")
      continue()
    endif()
    get_target_property(sources ${t} SOURCES)
    get_target_property(srcdir ${t} SOURCE_DIR)
    get_target_property(bindir ${t} BINARY_DIR)
    set(batchable "")
    foreach(s ${sources})
      if(s MATCHES "^\\$<" OR NOT s MATCHES "\\.(cpp|cxx|cc)$")
        continue()
      endif()
      if(NOT IS_ABSOLUTE "${s}")
        if(EXISTS "${srcdir}/${s}")
          set(s "${srcdir}/${s}")
        else()
          set(s "${bindir}/${s}")
        endif()
      endif()
      set(own "")
      foreach(p SKIP_UNITY_BUILD_INCLUSION HEADER_FILE_ONLY COMPILE_OPTIONS COMPILE_DEFINITIONS COMPILE_FLAGS INCLUDE_DIRECTORIES)
        get_source_file_property(v "${s}" TARGET_DIRECTORY ${t} ${p})
        if(v)
          set(own TRUE)
        endif()
      endforeach()
      if(NOT own)
        list(APPEND batchable "${s}")
      endif()
    endforeach()
    # The QML cache's compiled functions in batches of their own.
    set(ours "")
    set(generated "")
    foreach(s ${batchable})
      if(s MATCHES "/\\.rcc/qmlcache/")
        list(APPEND generated "${s}")
      else()
        list(APPEND ours "${s}")
      endif()
    endforeach()
    set(dir "${bindir}/${t}_unity")
    set(index 0)
    foreach(group ours generated)
      _korvo_unity_group(${t} "${dir}" index ${${group}})
    endforeach()
  endforeach()
endfunction()

# Batches `sources` of `target` from batch number `index_var` on.
function(_korvo_unity_group target dir index_var)
  set(index ${${index_var}})
  set(batchable ${ARGN})
  set(t ${target})
  set(n 0)
  set(content "")
  set(members "")
  foreach(s ${batchable})
    file(RELATIVE_PATH rel "${dir}" "${s}")
    string(APPEND content "#include \"${rel}\"\n")
    list(APPEND members "${s}")
    math(EXPR n "${n} + 1")
    if(n EQUAL KORVO_UNITY_BATCH_SIZE)
      _korvo_unity_batch(${t} "${dir}" ${index} "${content}" "${members}")
      math(EXPR index "${index} + 1")
      set(n 0)
      set(content "")
      set(members "")
    endif()
  endforeach()
  if(n GREATER 0)
    _korvo_unity_batch(${t} "${dir}" ${index} "${content}" "${members}")
    math(EXPR index "${index} + 1")
  endif()
  set(${index_var} ${index} PARENT_SCOPE)
endfunction()

function(_korvo_unity_batch target dir index content members)
  list(LENGTH members n)
  if(n EQUAL 1)
    return()
  endif()
  set(file "${dir}/unity_${index}.cxx")
  file(CONFIGURE OUTPUT "${file}" CONTENT "/* generated */\n${content}" @ONLY)
  set_source_files_properties(${members} TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
  target_sources(${target} PRIVATE "${file}")
endfunction()
