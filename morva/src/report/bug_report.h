// A bug report: what the user wrote, and a fixed list of technical facts. Nothing about a guest, a booking or an
// account may ever be added to that list; the report page promises so.
#pragma once

#include <chrono>
#include <deque>

#include "db/db.h"
#include "report/form.h"
#include "report/recent_error.h"

namespace vendalune {

struct ReportDbFacts {
  /// 16 random hexadecimal digits that tell this installation's reports from those of others.
  std::string install_id;
  std::int64_t schema_version = 0;
  std::string settings_lang;
  std::string timezone;
};

/// Makes the installation's id on first use, in a transaction of its own.
Result<ReportDbFacts> read_report_diag(Db& db);

struct ServerFacts {
  UnixTime now = 0;
  std::chrono::seconds uptime{};
  /// Newest first.
  std::deque<RecentError> recent_errors;
};

JsonObject bug_report_json(const ReportForm& form, const ReportDbFacts& database, const ServerFacts& server);

}  // namespace vendalune
