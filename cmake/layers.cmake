# The C++ files of a folder together with those of its subfolder for this system.
function(folder_sources result folder)
  file(GLOB sources CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/${VENDALUNE_SYSTEM}/*.cpp)
  set(${result} ${sources} PARENT_SCOPE)
endfunction()

# add_layer(<name> [USES <target>...] [PRIVATELY <target>...])
#
# Makes a library of the folder src/<name>. Its include path holds a link to that one folder, so
# `#include "<name>/..."` compiles only in the targets that use the layer.
function(add_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 LAYER "" "" "USES;PRIVATELY")
  set(folder ${CMAKE_CURRENT_SOURCE_DIR}/src/${name})
  set(include_root ${PROJECT_BINARY_DIR}/layers/${name})
  file(MAKE_DIRECTORY ${include_root})
  file(CREATE_LINK ${folder} ${include_root}/${name} SYMBOLIC)

  folder_sources(sources ${folder})
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${include_root})
  target_link_libraries(${name} PUBLIC ${LAYER_USES} PRIVATE ${LAYER_PRIVATELY})
endfunction()
