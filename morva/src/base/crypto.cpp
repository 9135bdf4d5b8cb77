/*
 * Wraps libsodium so that bytes go in and out as strings. Random bytes, BLAKE2b, signatures and
 * passwords first pass through `start_sodium`, which initialises the library once. Hashing and
 * verifying a password also take a `HashingTurn` from one shared semaphore, which bounds how many
 * run together.
 */
#include "base/crypto.h"

#include <sodium.h>

#include <algorithm>
#include <array>
#include <semaphore>
#include <stdexcept>

#include "base/cores.h"
#include "base/text.h"

namespace vendalune {
namespace {

constexpr unsigned long long ARGON2_PASSES = 2;
// In bytes, as libsodium expects: 19456 KiB are 19922944 bytes.
constexpr std::size_t ARGON2_MEMORY = std::size_t{19456} * 1024;

/// Holds one of the hashes that may be computed at once, and so one of their 19 MiB, while it lives.
class HashingTurn {
 public:
  // Blocks until a slot is free. Copying is deleted below because a copy would give back a slot
  // that it never took.
  HashingTurn() { slots().acquire(); }
  HashingTurn(const HashingTurn&) = delete;
  HashingTurn& operator=(const HashingTurn&) = delete;
  ~HashingTurn() { slots().release(); }

 private:
  static std::counting_semaphore<>& slots() {
    // Created on first use and shared by every turn, so hashing and verifying draw on the same
    // slots.
    static std::counting_semaphore<> free(static_cast<std::ptrdiff_t>(password_hashes_at_once()));
    return free;
  }
};

void start_sodium() {
  // `sodium_init` returns 0 at first, 1 when already initialised and a negative number on failure.
  // The static keeps the result, so after a failure each later call throws as well.
  static const bool started = sodium_init() >= 0;
  if (!started) throw std::runtime_error("libsodium could not start");
}

const unsigned char* raw(std::string_view bytes) {
  return reinterpret_cast<const unsigned char*>(bytes.data());
}
unsigned char* raw(std::string& bytes) {
  return reinterpret_cast<unsigned char*>(bytes.data());
}

std::string encode_base64(std::string_view bytes, int variant) {
  // The length includes the terminating zero that libsodium writes, which `pop_back` drops: 3
  // bytes need 4 characters and the zero, so 5.
  std::string text(sodium_base64_encoded_len(bytes.size(), variant), '\0');
  sodium_bin2base64(text.data(), text.size(), raw(bytes), bytes.size(), variant);
  text.pop_back();
  return text;
}

}  // namespace

std::string random_bytes(std::size_t count) {
  start_sodium();
  std::string bytes(count, '\0');
  randombytes_buf(bytes.data(), count);
  return bytes;
}

std::string hex_lower(std::string_view bytes) {
  std::string text(2 * bytes.size() + 1, '\0');
  sodium_bin2hex(text.data(), text.size(), raw(bytes), bytes.size());
  text.pop_back();
  return text;
}

std::string sha256_hex(std::string_view bytes) {
  std::string digest(crypto_hash_sha256_BYTES, '\0');
  crypto_hash_sha256(raw(digest), raw(bytes), bytes.size());
  return hex_lower(digest);
}

std::string blake2b(std::string_view bytes) {
  start_sodium();
  std::string digest(crypto_generichash_blake2b_BYTES_MAX, '\0');
  crypto_generichash_blake2b(raw(digest), digest.size(), raw(bytes), bytes.size(), nullptr, 0);
  return digest;
}

bool verify_ed25519(std::string_view signature, std::string_view message, std::string_view public_key) {
  start_sodium();
  // The sizes come first, because libsodium takes bare pointers here and reads 64 and 32 bytes
  // from them.
  return signature.size() == crypto_sign_ed25519_BYTES && public_key.size() == crypto_sign_ed25519_PUBLICKEYBYTES &&
         crypto_sign_ed25519_verify_detached(raw(signature), raw(message), message.size(), raw(public_key)) == 0;
}

std::string to_base64(std::string_view bytes) {
  return encode_base64(bytes, sodium_base64_VARIANT_ORIGINAL);
}

std::string to_base64_url(std::string_view bytes) {
  return encode_base64(bytes, sodium_base64_VARIANT_URLSAFE_NO_PADDING);
}

std::optional<std::string> from_base64(std::string_view text) {
  // libsodium 1.0.18 reads every byte beyond ASCII as "/".
  if (!std::ranges::all_of(text, is_printable_ascii)) return std::nullopt;
  // Large enough for any result, since four characters decode to at most three bytes; the real
  // length is set afterwards.
  std::string bytes(text.size(), '\0');
  std::size_t length = 0;
  // The first null means that no character is skipped, so white space is an error. The last one
  // makes libsodium refuse text left over after the decoded part.
  if (sodium_base642bin(raw(bytes), bytes.size(), text.data(), text.size(), nullptr, &length, nullptr,
                        sodium_base64_VARIANT_ORIGINAL) != 0) {
    return std::nullopt;
  }
  bytes.resize(length);
  return bytes;
}

std::size_t password_hashes_at_once() {
  // With 16 usable cores this is 4 + 2 = 6 hashes, so about 114 MiB at most.
  return crowd_share_of_cores() + 2;
}

Result<std::string> hash_password(std::string_view password) {
  start_sodium();
  // Taken before libsodium allocates its memory, and given back on every way out, the failure
  // included.
  const HashingTurn turn;
  std::array<char, crypto_pwhash_STRBYTES> stored{};
  if (crypto_pwhash_str_alg(stored.data(), password.data(), password.size(), ARGON2_PASSES, ARGON2_MEMORY,
                            crypto_pwhash_ALG_ARGON2ID13) != 0) {
    return fail("no memory to hash the password");
  }
  // Stops at the first zero, which drops the unused rest of the fixed-size array.
  return std::string(stored.data());
}

bool verify_password(std::string_view password, const std::string& stored) {
  start_sodium();
  const HashingTurn turn;
  return crypto_pwhash_str_verify(stored.c_str(), password.data(), password.size()) == 0;
}

}  // namespace vendalune
