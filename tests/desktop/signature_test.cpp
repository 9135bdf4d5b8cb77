#include "updater/signature.h"

#include <fmt/core.h>
#include <gmock/gmock.h>

#include "base/crypto.h"
#include "base/text.h"
#include "desktop/signed_release.h"

namespace vendalune::test {
namespace {

std::string verdict(std::string_view content, std::string_view signature_file,
                    std::string_view key_file = PUBLIC_KEY_FILE) {
  const auto verified = verify_signature(content, to_base64(signature_file), to_base64(key_file));
  return verified ? "good" : verified.error().text;
}

/// The signature file with a change to the bytes of its second line.
std::string with_record(std::string_view file, const std::function<void(std::string&)>& change) {
  const auto lines = split(file, '\n');
  std::string record = from_base64(lines[1]).value_or("");
  change(record);
  return fmt::format("{}\n{}\n{}\n{}\n", lines[0], to_base64(record), lines[2], lines[3]);
}

TEST(Signature, AcceptsWhatMinisignSigned) {
  EXPECT_EQ(verdict(RELEASE, SIGNATURE_FILE), "good");
  EXPECT_EQ(verdict(RELEASE, LEGACY_SIGNATURE_FILE), "good");

  std::string from_windows;
  for (const std::string_view line : split(SIGNATURE_FILE, '\n')) from_windows.append(line).append("\r\n");
  EXPECT_EQ(verdict(RELEASE, from_windows), "good");
}

TEST(Signature, RefusesAnyChange) {
  constexpr std::string_view mismatch = "the signature does not match the download";
  EXPECT_EQ(verdict("the new versioN", SIGNATURE_FILE), mismatch);
  EXPECT_EQ(verdict("the new versioN", LEGACY_SIGNATURE_FILE), mismatch);
  EXPECT_EQ(verdict(RELEASE, STRANGERS_SIGNATURE_FILE), "the signature was made with another key");

  const std::string our_id = from_base64(split(PUBLIC_KEY_FILE, '\n')[1]).value_or("").substr(2, 8);
  const auto claim_our_id = [&](std::string& record) { record.replace(2, 8, our_id); };
  EXPECT_EQ(verdict(RELEASE, with_record(STRANGERS_SIGNATURE_FILE, claim_our_id)), mismatch);

  std::string other_comment(SIGNATURE_FILE);
  other_comment.insert(other_comment.find("release\n"), "old ");
  EXPECT_EQ(verdict(RELEASE, other_comment), mismatch);
}

TEST(Signature, RefusesWhatIsCutShortOrMalformed) {
  for (std::size_t length = 0; length < SIGNATURE_FILE.size() - 1; ++length) {
    EXPECT_NE(verdict(RELEASE, SIGNATURE_FILE.substr(0, length)), "good") << length;
  }
  for (std::size_t length = 0; length < PUBLIC_KEY_FILE.size() - 1; ++length) {
    EXPECT_NE(verdict(RELEASE, SIGNATURE_FILE, PUBLIC_KEY_FILE.substr(0, length)), "good") << length;
  }
  const auto unknown_algorithm = [](std::string& record) { record[0] = 'X'; };
  EXPECT_EQ(verdict(RELEASE, with_record(LEGACY_SIGNATURE_FILE, unknown_algorithm)), "the signature is malformed");
  EXPECT_FALSE(verify_signature(RELEASE, "not Base64", to_base64(PUBLIC_KEY_FILE)));
}

}  // namespace
}  // namespace vendalune::test
