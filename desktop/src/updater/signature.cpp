// A minisign public key is two lines, and a signature four:
//
//   untrusted comment: ...
//   Base64 of the algorithm (2 bytes), the key's id (8) and the key (32) or the signature (64)
//   trusted comment: ...
//   Base64 of a second signature, over the first one and the trusted comment
#include "updater/signature.h"

#include "base/crypto.h"
#include "base/text.h"
#include "base/unicode.h"

namespace vendalune {
namespace {

constexpr std::string_view TRUSTED_COMMENT = "trusted comment: ";
// The two names differ only in case, so they must be compared exactly. "ED" signs the BLAKE2b hash
// of the content, "Ed" the content itself.
constexpr std::string_view PREHASHED_ALGORITHM = "ED";
constexpr std::string_view LEGACY_ALGORITHM = "Ed";

// Holds either kind of file: `value` is the key or the signature, and a public key leaves the last
// two fields empty.
struct MinisignFile {
  std::string algorithm;
  std::string key_id;
  std::string value;
  std::string trusted_comment;
  std::string comment_signature;
};

std::optional<MinisignFile> read_minisign_file(std::string_view base64) {
  const std::string text = from_base64(trim(base64)).value_or("");
  auto lines = split(text, '\n');
  // Pads a public key's two lines with empty ones, so that the indexes up to 3 below exist. Lines
  // after the fourth are dropped.
  lines.resize(4);
  for (std::string_view& line : lines) {
    // The trusted comment is signed without its line end, so a "\r" left on it would make the
    // second signature fail.
    if (line.ends_with('\r')) line.remove_suffix(1);
  }

  const auto record = from_base64(lines[1]);
  // 2 bytes of algorithm and 8 of id; with fewer, `substr(10)` could throw.
  if (!record || record->size() < 10) return std::nullopt;
  MinisignFile file{.algorithm = record->substr(0, 2), .key_id = record->substr(2, 8), .value = record->substr(10)};
  if (file.algorithm != PREHASHED_ALGORITHM && file.algorithm != LEGACY_ALGORITHM) return std::nullopt;
  if (lines[2].starts_with(TRUSTED_COMMENT)) file.trusted_comment = lines[2].substr(TRUSTED_COMMENT.size());
  file.comment_signature = from_base64(lines[3]).value_or("");
  return file;
}

bool matches(std::string_view content, const MinisignFile& signature, std::string_view key) {
  // The signature's own algorithm decides. Minisign writes "Ed" into its public keys for both
  // kinds of signature, so the key's algorithm is not compared.
  const bool content_matches = signature.algorithm == PREHASHED_ALGORITHM
                                   ? verify_ed25519(signature.value, blake2b(content), key)
                                   : verify_ed25519(signature.value, content, key);
  // The second signature covers the first one's raw bytes followed by the comment without its
  // prefix, which ties the comment to this signature.
  return content_matches &&
         verify_ed25519(signature.comment_signature, signature.value + signature.trusted_comment, key);
}

}  // namespace

Result<void> verify_signature(std::string_view content, std::string_view signature, std::string_view public_key) {
  TRY_ASSIGN(const auto key, or_else(read_minisign_file(public_key), fail("the public key is malformed")));
  TRY_ASSIGN(const auto claim, or_else(read_minisign_file(signature), fail("the signature is malformed")));
  // The id is a label and proves nothing; comparing it first gives a clearer message than a failed
  // match would.
  if (claim.key_id != key.key_id) return fail("the signature was made with another key");
  if (!matches(content, claim, key.value)) return fail("the signature does not match the download");
  return {};
}

}  // namespace vendalune
