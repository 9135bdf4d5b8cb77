# Writes OUTPUT, a C++ file that holds the joined INPUTS as the array SYMBOL.
set(head "")
set(tail "")
list(GET INPUTS 0 first_input)
if(ASSET MATCHES "\\.js$" AND NOT first_input MATCHES "/${ASSET}$")
  set(head "\"use strict\";\n")
  # The functions of app.js are there for the other scripts; every other script keeps its names to itself.
  if(NOT ASSET STREQUAL "scripts/app.js")
    string(APPEND head "(() => {\n")
    set(tail "})();\n")
  endif()
endif()

string(HEX "${head}" hex)
foreach(input IN LISTS INPUTS)
  file(READ ${input} content HEX)
  string(APPEND hex "${content}")
endforeach()
string(HEX "${tail}" tail_hex)
string(REGEX REPLACE "(..)" "0x\\1," bytes "${hex}${tail_hex}")

file(WRITE ${OUTPUT} "namespace vendalune::embedded {
extern const unsigned char ${SYMBOL}[] = {${bytes}0};
extern const unsigned ${SYMBOL}_size = sizeof ${SYMBOL} - 1;
}
")
