# embed_asset(<target> <name> <file>...)
#
# Builds the joined files into the target. "icons/a.png" becomes `embedded::icons_a_png` and `icons_a_png_size`.
function(embed_asset target asset)
  string(MAKE_C_IDENTIFIER ${asset} symbol)
  set(script ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/embed-asset.cmake)
  set(output ${CMAKE_CURRENT_BINARY_DIR}/embedded/${symbol}.cpp)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DASSET=${asset} -DSYMBOL=${symbol} "-DINPUTS=${ARGN}" -DOUTPUT=${output} -P ${script}
    DEPENDS ${ARGN} ${script}
    COMMENT "Embedding ${asset}"
    VERBATIM)
  target_sources(${target} PRIVATE ${output})
endfunction()

# embed_assets(<target> <folder>)
#
# Builds the folder's files into the target, one generated source each, so that editing one recompiles only that
# one. A subfolder of scripts/ or styles/ becomes one asset: scripts/app/*.js, in name order, is "scripts/app.js".
function(embed_assets target folder)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS RELATIVE ${folder} ${folder}/*)
  set(assets)
  foreach(file IN LISTS files)
    string(REGEX REPLACE "^((scripts|styles)/[^/]+)/.*(\\.[a-z]+)$" "\\1\\3" asset ${file})
    list(APPEND assets ${asset})
    list(APPEND inputs_${asset} ${folder}/${file})
  endforeach()
  list(REMOVE_DUPLICATES assets)

  set(generated ${CMAKE_CURRENT_BINARY_DIR}/embedded)
  foreach(asset IN LISTS assets)
    embed_asset(${target} ${asset} ${inputs_${asset}})
    string(MAKE_C_IDENTIFIER ${asset} symbol)
    string(APPEND DECLARATIONS "extern const unsigned char ${symbol}[];\nextern const unsigned ${symbol}_size;\n")
    string(APPEND ROWS "      {\"${asset}\", bytes(${symbol}, ${symbol}_size)},\n")
  endforeach()

  configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/asset_table.cpp.in ${generated}/asset_table.cpp @ONLY)
  target_sources(${target} PRIVATE ${generated}/asset_table.cpp)
endfunction()

# Gives the target the version, the commit, the system and the build time; a later time alone does not rebuild it.
function(stamp_build target)
  set(output ${CMAKE_CURRENT_BINARY_DIR}/build_stamp.cpp)
  add_custom_target(build_stamp
    COMMAND ${CMAKE_COMMAND} -DVERSION=${PROJECT_VERSION} -DOS=${VENDALUNE_SYSTEM} -DARCH=${CMAKE_SYSTEM_PROCESSOR}
            -DOUTPUT=${output} -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/build-stamp.cmake
    BYPRODUCTS ${output}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    COMMENT "Checking the build stamp")
  target_sources(${target} PRIVATE ${output})
endfunction()

# Gives the target the publisher's build settings.
function(embed_publisher target)
  set(output ${CMAKE_CURRENT_BINARY_DIR}/publisher.cpp)
  configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/publisher.cpp.in ${output} @ONLY)
  target_sources(${target} PRIVATE ${output})
endfunction()
