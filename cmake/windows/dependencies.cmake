# The libraries of build-dependencies.sh, under the target names that the layers link.
set(script ${CMAKE_CURRENT_LIST_DIR}/build-dependencies.sh)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${script})
execute_process(COMMAND ${script}
  OUTPUT_VARIABLE WINDOWS_LIBRARIES OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)

enable_language(RC)
add_compile_definitions(_WIN32_WINNT=0x0A00 UNICODE _UNICODE NOMINMAX WIN32_LEAN_AND_MEAN)
# Unoptimized, the larger files have more sections than a plain object file can hold.
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wa,-mbig-obj>)

# provide(<name> [LINKS <library>...] [DEFINES <definition>...])
function(provide name)
  cmake_parse_arguments(PARSE_ARGV 1 LIBRARY "" "" "LINKS;DEFINES")
  add_library(dependency::${name} INTERFACE IMPORTED)
  target_include_directories(dependency::${name} INTERFACE ${WINDOWS_LIBRARIES}/include)
  target_link_directories(dependency::${name} INTERFACE ${WINDOWS_LIBRARIES}/lib)
  target_link_libraries(dependency::${name} INTERFACE ${LIBRARY_LINKS})
  target_compile_definitions(dependency::${name} INTERFACE ${LIBRARY_DEFINES})
endfunction()

# wx_config(<result> <argument>...): the answer of wxWidgets' own script, as a list.
function(wx_config result)
  execute_process(COMMAND ${WINDOWS_LIBRARIES}/bin/wx-config ${ARGN} OUTPUT_VARIABLE words COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(words UNIX_COMMAND ${words})
  set(${result} ${words} PARENT_SCOPE)
endfunction()

wx_config(wx_libraries --libs webview,core,base)
wx_config(wx_includes --cppflags)
list(FILTER wx_includes INCLUDE REGEX ^-I)
list(TRANSFORM wx_includes REPLACE ^-I "")

provide(boost)
provide(expected)
provide(fmt LINKS fmt)
provide(gtest LINKS gmock_main gmock gtest)
provide(gui LINKS ${wx_libraries} DEFINES __WXMSW__ wxDEBUG_LEVEL=0)
provide(https LINKS winhttp)
provide(qrcodegen LINKS qrcodegencpp)
provide(sodium LINKS sodium DEFINES SODIUM_STATIC)
provide(system LINKS ws2_32 mswsock)
provide(utf8proc LINKS utf8proc DEFINES UTF8PROC_STATIC)

target_include_directories(dependency::gui INTERFACE ${wx_includes})
