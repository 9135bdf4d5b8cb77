// Random bytes, digests and their text forms, all from libsodium. Bytes travel in strings. Safe on any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"

namespace vendalune {

/// From the operating system's secure generator.
std::string random_bytes(std::size_t count);

std::string hex_lower(std::string_view bytes);

std::string sha256_hex(std::string_view bytes);

/// The 64 bytes of BLAKE2b-512.
std::string blake2b(std::string_view bytes);

/// Whether `signature` (64 bytes) was made over `message` with the secret half of `public_key` (32 bytes).
bool verify_ed25519(std::string_view signature, std::string_view message, std::string_view public_key);

/// The standard alphabet, padded.
std::string to_base64(std::string_view bytes);
/// The URL-safe alphabet, not padded.
std::string to_base64_url(std::string_view bytes);
/// Strict: the standard alphabet, padding required, no white space.
std::optional<std::string> from_base64(std::string_view text);

/// The hashes and verifications that run at once; more wait for their turn, so that their memory stays bounded. The
/// crowd's sign-ins may hash on a quarter of the usable cores at once (`crowd_share_of_cores`): this leaves two more
/// for the PC and the staff, whatever the crowd does.
std::size_t password_hashes_at_once();

/// Argon2id with a fresh salt, as a PHC string. Takes 19 MiB and tens of milliseconds: never hold the database's
/// write lock meanwhile.
Result<std::string> hash_password(std::string_view password);
/// By the parameters written in `stored`. A text that is no hash matches nothing.
bool verify_password(std::string_view password, const std::string& stored);

}  // namespace vendalune
