/*
 * Finds the backups in a folder by their names alone and chooses names for new ones. Names read
 * from the folder are first narrowed to plain ASCII and then parsed, and what does not parse is
 * left out of the result. The finished and the unfinished listing share that parser, the second
 * after stripping its suffixes, and a new name is built in the shape that the parser accepts.
 */
#include "upgrade/backup_list.h"

#include <fmt/core.h>

#include <algorithm>
#include <tuple>
#include <utility>

#include "base/text.h"

namespace vendalune {
namespace {

constexpr std::string_view PREFIX = "vendalune-v";
constexpr std::string_view SUFFIX = ".db";

/// "vendalune-v3-20261203-101805.db" or "vendalune-v3-20261203-101805-2.db"
std::optional<BackupEntry> parse_backup_name(std::string_view name) {
  if (!name.starts_with(PREFIX) || !name.ends_with(SUFFIX)) return std::nullopt;
  // What is left between the two ends is version, date, time and perhaps a counter:
  // "3-20261203-101805-2" gives four pieces. The prefix holds no dot, so the ends cannot overlap
  // and the length cannot wrap below zero.
  const auto pieces = split(name.substr(PREFIX.size(), name.size() - PREFIX.size() - SUFFIX.size()), '-');
  if (pieces.size() < 3 || pieces.size() > 4 || !std::ranges::all_of(pieces, is_digits)) return std::nullopt;
  if (pieces[1].size() != 8 || pieces[2].size() != 6) return std::nullopt;

  // A name without a counter is the first of its second, so it sorts before "-2".
  const auto counter = parse_id(pieces.size() == 4 ? pieces[3] : "1");
  if (!counter || !std::in_range<std::uint32_t>(*counter)) return std::nullopt;
  return BackupEntry{.stamp = fmt::format("{}-{}", pieces[1], pieces[2]),
                     .counter = static_cast<std::uint32_t>(*counter),
                     .file_name = std::string(name)};
}

/// The names in `folder` that could be ours. On Windows a name need not be valid Unicode, and such a one has no text;
/// ours are plain ASCII.
std::vector<std::string> ascii_names(const Path& folder) {
  std::vector<std::string> names;
  std::error_code error;
  // An error, on opening or on the way, ends the loop, and the names found so far are kept.
  for (std::filesystem::directory_iterator file(folder, error), end; !error && file != end; file.increment(error)) {
    const Path name = file->path().filename();
    // Where characters are signed, bytes above 127 are negative, and the first comparison rejects
    // them.
    if (std::ranges::all_of(name.native(), [](auto c) { return c > 0 && c < 0x7F; })) names.push_back(path_text(name));
  }
  return names;
}

}  // namespace

std::vector<BackupEntry> list_backups(const Path& folder) {
  std::vector<BackupEntry> backups;
  for (const std::string& name : ascii_names(folder)) {
    if (auto backup = parse_backup_name(name)) backups.push_back(std::move(*backup));
  }
  // Stamps have a fixed width, so their text order is their time order. The counter is compared as
  // a number, which puts 10 after 2.
  std::ranges::sort(backups, {}, [](const BackupEntry& it) { return std::tie(it.stamp, it.counter, it.file_name); });
  return backups;
}

std::vector<std::string> list_unfinished_backups(const Path& folder) {
  std::vector<std::string> names = ascii_names(folder);
  std::erase_if(names, [](std::string_view name) {
    const auto side =
        std::ranges::find_if(SIDE_FILE_SUFFIXES, [&](std::string_view tail) { return name.ends_with(tail); });
    if (side != SIDE_FILE_SUFFIXES.end()) name.remove_suffix(side->size());
    if (!name.ends_with(UNFINISHED_SUFFIX)) return true;
    name.remove_suffix(UNFINISHED_SUFFIX.size());
    return !parse_backup_name(name);
  });
  return names;
}

std::optional<BackupFolder> read_backup_folder(const Path& data_dir) {
  const Path path = backups_folder(data_dir);
  std::error_code unreadable;
  if (!std::filesystem::is_directory(path, unreadable)) return std::nullopt;
  return BackupFolder{.path = path, .entries = list_backups(path)};
}

std::string next_backup_name(const Path& folder, std::int64_t schema_version, UnixTime now) {
  const std::string stamp = format_stamp(now);
  std::int64_t counter = 1;
  for (const BackupEntry& backup : list_backups(folder)) {
    // The list ascends, so the last match has the highest counter. The wider type keeps the
    // addition from wrapping.
    if (backup.stamp == stamp) counter = std::int64_t{backup.counter} + 1;
  }
  for (;; ++counter) {
    const std::string tail = counter == 1 ? "" : fmt::format("-{}", counter);
    std::string name = fmt::format("{}{}-{}{}{}", PREFIX, schema_version, stamp, tail, SUFFIX);
    // The list holds finished backups only, so the disk is asked about both forms of the name.
    if (!path_exists(folder / name) && !path_exists(with_suffix(folder / name, UNFINISHED_SUFFIX))) return name;
  }
}

}  // namespace vendalune
