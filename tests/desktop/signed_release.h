// A tiny release as minisign 0.11 signed it. The secret keys were thrown away.
#pragma once

#include <string_view>

namespace vendalune::test {

// The signatures below cover exactly these bytes, with no newline at the end. The updater test
// serves them as the download, and its step "install the new version" is built from them.
inline constexpr std::string_view RELEASE = "the new version";

inline constexpr std::string_view PUBLIC_KEY_FILE =
    "untrusted comment: minisign public key 62B37A190440845\n"
    "RWRFCESQoTcrBkwedSqUaUNIi/Tx4g6DQchy+lo6S8g5yyzb6ckknoyY\n";

// The line breaks belong to the file, so manifest() in the updater test wraps the whole text in
// Base64 once more. Another RELEASE would need new signatures, and a new key pair with them.
inline constexpr std::string_view SIGNATURE_FILE =
    "untrusted comment: signature from minisign secret key\n"
    "RURFCESQoTcrBn5Vw30AkCzrT7d0AHjwZIEG1F5UkRY41jCaYmpV0tUeKY3uXWU3hlA5N/OvK1JahaWOZJJ/nm6vgsCU5PEeuAg=\n"
    "trusted comment: release\n"
    "jQKEpaSDUZ69XhktcyQdFibH5+vzWzE5N5U3qNO4pF/Bc/N9X0AWNmilJMXea2GN9yYN66GSPabtYhv1eaWvBg==\n";

/// By `minisign -l`.
inline constexpr std::string_view LEGACY_SIGNATURE_FILE =
    "untrusted comment: signature from minisign secret key\n"
    "RWRFCESQoTcrBnmCEEdwlR06ljSf6bxQPPKf4/f7GHPDXMfEV7DtGZzHWh6k3UFWH8OON7NThZa30PZxqANyZpH7NngSmQzVDQ0=\n"
    "trusted comment: release\n"
    "/EE7nSms55gY7Fz+KntanNIvL+8+CODnP9/+KxM7EM4QzAtMBarwqoo3xdHUSckWpHkfBaHj9+P3meLYoPPkCw==\n";

// Laid out like the others but made with another key, so a check against PUBLIC_KEY_FILE has to
// refuse it.
inline constexpr std::string_view STRANGERS_SIGNATURE_FILE =
    "untrusted comment: signature from minisign secret key\n"
    "RUQ4TuTaHKFuRlYfWI4EW2iktrdXsXs5fAPXZGns+upBsDIkW7yJXcQBvuR9faUXoHnQ00twgFhI/NSHcRv6J0IXZ1u9Ilb1LAA=\n"
    "trusted comment: release\n"
    "z/74c729svT+sa9eRC1yAoZNhCaO7hx6lOiFLO0EGxwoIsoRSYtLiTVnliAlTe+fR76pTXaHlzBn6j8jT+mGBw==\n";

}  // namespace vendalune::test
