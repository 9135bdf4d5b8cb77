#pragma once

#include "base/dates.h"
#include "base/files.h"

namespace vendalune {

/// Saves a report under a name that no file of the folder has yet, and tells that name: "report-20261203-101805.json",
/// then "report-20261203-101805-2.json" within the same second. The folder is made if missing.
Result<std::string> write_report_file(const Path& folder, UnixTime now, const Json& report);

}  // namespace vendalune
