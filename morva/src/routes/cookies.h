/*
 * Formats the text of the session cookie and the language cookie, both for the whole site; sending
 * it is up to the caller.
 */
#pragma once

#include <fmt/core.h>

#include "accounts/sessions.h"
#include "i18n/languages.h"

namespace vendalune {

inline constexpr std::string_view SESSION_COOKIE = "vds";
inline constexpr std::string_view LANGUAGE_COOKIE = "vdl";

inline std::string session_cookie(std::string_view token, UnixTime lifetime = SESSION_IDLE_LIMIT) {
  return fmt::format("{}={}; HttpOnly; SameSite=Strict; Path=/; Max-Age={}", SESSION_COOKIE, token, lifetime);
}

// Max-Age=0 makes the browser drop the cookie; the name and path must stay those it was set with.
inline std::string cleared_session_cookie() {
  return session_cookie("", 0);
}

inline std::string language_cookie(Lang lang) {
  return fmt::format("{}={}; Path=/; SameSite=Strict; Max-Age={}", LANGUAGE_COOKIE, name_of(lang),
                     365 * SECONDS_PER_DAY);
}

}  // namespace vendalune
