# Writes OUTPUT, the definitions behind base/build_info.h, unless it already names this VERSION and commit.
execute_process(COMMAND git rev-parse HEAD OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(NOT commit MATCHES "^[0-9a-f]+$")
  string(REPEAT 0 40 commit)
endif()

set(identity "// ${VERSION} ${commit} ${OS} ${ARCH}")
if(EXISTS ${OUTPUT})
  file(STRINGS ${OUTPUT} stamped LIMIT_COUNT 1)
  if(stamped STREQUAL identity)
    return()
  endif()
endif()

string(TIMESTAMP time "%Y-%m-%dT%H:%MZ" UTC)
file(WRITE ${OUTPUT} "${identity}
#include <string_view>
namespace vendalune {
extern constinit const std::string_view APP_VERSION = \"${VERSION}\";
extern constinit const std::string_view BUILD_COMMIT = \"${commit}\";
extern constinit const std::string_view BUILD_TIME = \"${time}\";
extern constinit const std::string_view BUILD_OS = \"${OS}\";
extern constinit const std::string_view BUILD_ARCH = \"${ARCH}\";
}
")
