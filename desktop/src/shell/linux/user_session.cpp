// Start at login is an XDG autostart entry, and the languages are those of gettext's environment variables.
#include "shell/user_session.h"

#include <fmt/core.h>

#include <algorithm>

#include "base/text.h"
#include "base/unicode.h"
#include "shell/app_config.h"
#include "shell/own_executable.h"

namespace vendalune {
namespace {

Result<Path> config_folder() {
  if (const auto folder = environment_text("XDG_CONFIG_HOME"); folder && folder->starts_with('/')) return Path(*folder);
  if (const auto home = environment_text("HOME")) return Path(*home) / ".config";
  return fail("no home folder");
}

Result<Path> autostart_entry() {
  TRY_ASSIGN(const Path folder, config_folder());
  return folder / "autostart" / fmt::format("{}.desktop", APP_IDENTIFIER);
}

/// A word of an Exec line. The desktop unescapes it twice: as a text value, and then as a quoted argument.
std::string exec_argument(std::string_view word) {
  std::string quoted = "\"";
  for (const char c : word) {
    switch (c) {
      case '\\': quoted += R"(\\\\)"; break;
      case '"':
      case '`':
      case '$': quoted += {'\\', '\\', c}; break;
      case '%': quoted += "%%"; break;
      case '\n': quoted += "\\n"; break;
      default: quoted += c;
    }
  }
  return quoted + '"';
}

/// The desktops' own settings switch an entry off by adding one of these lines.
bool switches_off(std::string_view line) {
  return trim(line) == "Hidden=true" || trim(line) == "X-GNOME-Autostart-enabled=false";
}

}  // namespace

DesktopKind desktop_kind() {
  return DesktopKind::Other;
}

std::vector<std::string> preferred_ui_languages() {
  std::vector<std::string> tags;
  for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const std::string locales = environment_text(variable).value_or("");
    for (const std::string_view locale : split(locales, ':')) {
      if (!locale.empty()) tags.emplace_back(locale.substr(0, locale.find_first_of(".@")));
    }
  }
  return tags;
}

bool autostart_enabled() {
  const auto entry = autostart_entry();
  if (!entry) return false;
  const auto content = read_file(*entry);
  return content && std::ranges::none_of(split(*content, '\n'), switches_off);
}

Result<void> set_autostart(bool enabled) {
  TRY_ASSIGN(const Path entry, autostart_entry());
  if (!enabled) return remove_file(entry);

  TRY_ASSIGN(const Path program, own_executable());
  TRY(create_private_folder(entry.parent_path()));
  return write_private_file(entry, fmt::format("[Desktop Entry]\nType=Application\nName={}\nExec={} {}\n", PRODUCT_NAME,
                                               exec_argument(path_text(program)), MINIMIZED_SWITCH));
}

}  // namespace vendalune
