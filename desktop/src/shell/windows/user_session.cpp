// Start at login is a value of the user's Run key. The uninstaller removes it by the same name.
#include "shell/user_session.h"

#include <fmt/core.h>

#include <array>

#include "base/windows/win32.h"
#include "shell/app_config.h"
#include "shell/own_executable.h"

namespace vendalune {
namespace {

constexpr auto RUN_KEY = LR"(Software\Microsoft\Windows\CurrentVersion\Run)";
/// Settings and Task Manager switch an entry off here, and leave it in the Run key.
constexpr auto APPROVED_KEY = LR"(Software\Microsoft\Windows\CurrentVersion\Explorer\StartupApproved\Run)";

bool read_entry(const wchar_t* key, DWORD type, void* data = nullptr, DWORD size = 0) {
  return RegGetValueW(HKEY_CURRENT_USER, key, to_utf16(PRODUCT_NAME).c_str(), type, nullptr, data,
                      data ? &size : nullptr) == ERROR_SUCCESS;
}

Result<void> write_entry(const wchar_t* key, const std::wstring& text) {
  const auto size = static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t));
  const LSTATUS status =
      RegSetKeyValueW(HKEY_CURRENT_USER, key, to_utf16(PRODUCT_NAME).c_str(), REG_SZ, text.c_str(), size);
  if (status != ERROR_SUCCESS) return windows_failure(status);
  return {};
}

Result<void> remove_entry(const wchar_t* key) {
  const LSTATUS status = RegDeleteKeyValueW(HKEY_CURRENT_USER, key, to_utf16(PRODUCT_NAME).c_str());
  if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND) return windows_failure(status);
  return {};
}

bool switched_off_in_settings() {
  // Flags, of which the lowest bit means "off", and the time of the change.
  std::array<DWORD, 3> approval{};
  return read_entry(APPROVED_KEY, RRF_RT_REG_BINARY, approval.data(), sizeof approval) && (approval[0] & 1) != 0;
}

}  // namespace

DesktopKind desktop_kind() {
  return DesktopKind::Windows;
}

std::vector<std::string> preferred_ui_languages() {
  ULONG count = 0;
  ULONG size = 0;
  if (!GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, nullptr, &size)) return {};
  std::wstring names(size, L'\0');
  if (!GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, names.data(), &size)) return {};

  // Each name ends in a NUL, and an empty name ends the list.
  std::vector<std::string> tags;
  for (const wchar_t* name = names.c_str(); *name != L'\0'; name += std::wcslen(name) + 1) {
    if (auto tag = to_utf8(name)) tags.push_back(std::move(*tag));
  }
  return tags;
}

bool autostart_enabled() {
  return read_entry(RUN_KEY, RRF_RT_REG_SZ) && !switched_off_in_settings();
}

Result<void> set_autostart(bool enabled) {
  if (!enabled) return remove_entry(RUN_KEY);

  TRY_ASSIGN(const Path program, own_executable());
  TRY(write_entry(RUN_KEY, to_utf16(fmt::format(R"("{}" {})", path_text(program), MINIMIZED_SWITCH))));
  return remove_entry(APPROVED_KEY);
}

}  // namespace vendalune
