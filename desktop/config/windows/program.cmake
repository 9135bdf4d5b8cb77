# A Windows executable carries its icon, its version and its manifest as resources.
set(icon ${CMAKE_CURRENT_SOURCE_DIR}/config/icons/icon.ico)
set(manifest ${CMAKE_CURRENT_LIST_DIR}/program.manifest)
configure_file(${CMAKE_CURRENT_LIST_DIR}/program.rc.in program.rc @ONLY)
set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/program.rc PROPERTIES OBJECT_DEPENDS "${icon};${manifest}")
target_sources(desktop_entry PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/program.rc)

# Symbols would be half of the download.
target_link_options(desktop_entry PUBLIC $<$<CONFIG:Release>:-s>)

# add_installer(<name> <program> <version>): <name>.exe in the build folder, which installs the target <program>.
function(add_installer name program version)
  set(folder ${CMAKE_CURRENT_FUNCTION_LIST_DIR})
  set(output ${PROJECT_BINARY_DIR}/${name}.exe)
  add_custom_command(
    OUTPUT ${output}
    COMMAND makensis -V2 -WX -INPUTCHARSET UTF8 "-DPRODUCT=${VENDALUNE_PRODUCT}" "-DPUBLISHER=${VENDALUNE_COMPANY}"
            -DVERSION=${version} -DPROGRAM=$<TARGET_FILE:${program}> -DOUTPUT=${output} ${folder}/installer.nsi
    DEPENDS ${program} ${folder}/installer.nsi ${folder}/installer-texts.nsh
    COMMENT "Packing ${name}.exe"
    VERBATIM)
  add_custom_target(${name} ALL DEPENDS ${output})
endfunction()

add_installer(vendalune-setup vendalune ${PROJECT_VERSION})
