// What the user writes on the report page.
#pragma once

#include "base/enum_names.h"
#include "base/result.h"

namespace vendalune {

enum class ReportKind { Bug, Inconvenience, Feature, Other };
constexpr auto enum_names(ReportKind) {
  return std::array{"bug", "inconvenience", "feature", "other"};
}

enum class Severity { Blocker, Annoying, Minor };
constexpr auto enum_names(Severity) {
  return std::array{"blocker", "annoying", "minor"};
}

struct ReportForm {
  // Exactly as typed.
  std::string what;
  std::string steps;
  std::string expected;
  std::string actual;

  ReportKind kind = ReportKind::Bug;
  Severity severity = Severity::Blocker;
  /// A PNG or JPEG as a data URL, or empty.
  std::string picture;
  /// Empty unless the user agreed to be contacted.
  std::string contact;
  /// What the page says about its browser. The server does not look into it.
  JsonObject client;
};

/// Refuses the first field that will not do, and ignores unknown keys.
Result<ReportForm> read_report_form(const JsonObject& body);

}  // namespace vendalune
