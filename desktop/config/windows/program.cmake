# A Windows executable carries its icon, its version and its manifest as resources.
set(icon ${CMAKE_CURRENT_SOURCE_DIR}/config/icons/icon.ico)
set(manifest ${CMAKE_CURRENT_LIST_DIR}/program.manifest)
configure_file(${CMAKE_CURRENT_LIST_DIR}/program.rc.in program.rc @ONLY)
set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/program.rc PROPERTIES OBJECT_DEPENDS "${icon};${manifest}")
target_sources(desktop_entry PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/program.rc)

# Symbols would be half of the download.
target_link_options(desktop_entry PUBLIC $<$<CONFIG:Release>:-s>)

set(script ${CMAKE_CURRENT_LIST_DIR}/installer.nsi)
set(installer ${PROJECT_BINARY_DIR}/vendalune-setup.exe)
file(GLOB installer_sources ${CMAKE_CURRENT_LIST_DIR}/installer*)
add_custom_command(
  OUTPUT ${installer}
  COMMAND makensis -V2 -WX -INPUTCHARSET UTF8 "-DPRODUCT=${VENDALUNE_PRODUCT}" "-DPUBLISHER=${VENDALUNE_COMPANY}"
          -DVERSION=${PROJECT_VERSION} -DPROGRAM=$<TARGET_FILE:vendalune> -DOUTPUT=${installer} ${script}
  DEPENDS vendalune ${installer_sources} ${icon}
  COMMENT "Packing the installer"
  VERBATIM)
add_custom_target(vendalune-setup ALL DEPENDS ${installer})
