// What the desktop program tells its toolkit about itself, as desktop/config fixed it.
#pragma once

#include <map>
#include <string_view>

namespace vendalune {

struct PackageInfo {
  std::string_view name;
  /// That of the web application's build information, with which the updater compares an offer.
  std::string_view version;
  std::string_view description;
  /// The name by which the toolkit knows the program.
  std::string_view package_name;
};

struct AppContext {
  PackageInfo package;
  /// The shell's own pages by path: "/index.html" alone. The window never shows it, since it opens the server's.
  std::map<std::string_view, std::string_view> frontend;
};

/// The same each time; throws when the program's version is not a semantic version. Safe on any thread.
AppContext generate_app_context();

}  // namespace vendalune
