/*
 * Writes a report as indented JSON into a private folder, trying numbered names until one is free.
 */
#include "report/report_file.h"

#include <fmt/core.h>

namespace vendalune {

Result<std::string> write_report_file(const Path& folder, UnixTime now, const Json& report) {
  constexpr int names_per_second = 99;
  TRY(create_private_folder(folder));
  const std::string content = write_json_indented(report);
  for (int number = 1; number <= names_per_second; ++number) {
    std::string name = fmt::format("report-{}{}.json", format_stamp(now), number > 1 ? fmt::format("-{}", number) : "");
    TRY_ASSIGN(const bool created, create_private_file(folder / name, content));
    // False means that the name is taken, so the next number is tried; an error returns at once.
    if (created) return name;
  }
  return fail("report names used");
}

}  // namespace vendalune
