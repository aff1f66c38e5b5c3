# korvo_qmllint_arguments(<dir>)
#   Writes <dir>/<target>.args for every QML module of the tree that has QML
#   files: its URI on the first line, then qmllint's arguments one a line,
#   the same as Qt's <target>_qmllint target passes (import paths, the
#   module's resource files, its QML files), <dir>/modules.txt, those
#   targets one a line, and <dir>/qmltypes.txt, the type descriptions that
#   the build writes for every QML module, with QML files or not. The
#   qmllint_check test runs qmllint with them, module by module
#   (tools/qmllint/check_qmllint.py). Call it once every target exists.
function(korvo_qmllint_arguments dir)
  korvo_collect_targets(targets ${CMAKE_SOURCE_DIR})
  set(index)
  set(typeinfos)
  set(qt_qml_dir "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_QML}")
  foreach(t ${targets})
    get_target_property(uri ${t} QT_QML_MODULE_URI)
    if(NOT uri)
      continue()
    endif()
    get_target_property(out ${t} QT_QML_MODULE_OUTPUT_DIRECTORY)
    get_target_property(typeinfo ${t} QT_QML_MODULE_TYPEINFO)
    string(APPEND typeinfos "${out}/${typeinfo}\n")
    get_target_property(type ${t} TYPE)
    if(type STREQUAL "EXECUTABLE")
      set(self_dir "$<TARGET_PROPERTY:${t},BINARY_DIR>")
    else()
      # The folder above the module's own, as Qt's lint target finds it.
      get_target_property(path ${t} QT_QML_MODULE_TARGET_PATH)
      string(REGEX REPLACE "/${path}$" "" self_dir "${out}")
    endif()
    set(files "$<TARGET_PROPERTY:${t},QT_QML_LINT_FILES>")
    set(imports "$<TARGET_PROPERTY:${t},QT_QML_IMPORT_PATH>")
    set(qrcs "$<TARGET_PROPERTY:${t},_qt_generated_qrc_files>")
    set(nl "\n")
    string(CONCAT content
      "${uri}\n"
      "$<$<BOOL:${imports}>:-I\n$<JOIN:${imports},${nl}-I${nl}>\n>"
      "-I\n${self_dir}\n-I\n${QT_QML_OUTPUT_DIRECTORY}\n-I\n${qt_qml_dir}\n"
      "$<$<BOOL:${qrcs}>:--resource\n$<JOIN:${qrcs},${nl}--resource${nl}>\n>"
      "$<JOIN:${files},${nl}>\n")
    file(GENERATE OUTPUT ${dir}/${t}.args CONTENT "${content}"
      CONDITION $<BOOL:${files}>)
    string(APPEND index "$<$<BOOL:${files}>:${t}\n>")
  endforeach()
  file(GENERATE OUTPUT ${dir}/modules.txt CONTENT "${index}")
  file(GENERATE OUTPUT ${dir}/qmltypes.txt CONTENT "${typeinfos}")
endfunction()
