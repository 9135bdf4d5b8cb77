/*
 * Turns the JSON body of the report page into a ReportForm and stops at the first field that
 * breaks its rule. The small functions above read_report_form are those rules: each takes a JSON
 * value and gives the accepted value or nothing. Accepted texts are views into the body, which
 * must live until they are copied.
 */
#include "report/form.h"

#include <algorithm>

#include "base/crypto.h"
#include "base/fields.h"
#include "base/unicode.h"

namespace vendalune {
namespace {

constexpr std::size_t MAX_TEXT_LENGTH = 4000;
constexpr std::size_t MAX_CONTACT_LENGTH = 200;
constexpr std::size_t MAX_PICTURE_BYTES = 1 << 20;
// Base64 writes 3 bytes as 4 characters, rounded up: 1048576 bytes make 349526 groups, or 1398104
// characters. Those could hold 1048578 bytes, so the decoded size is checked as well.
constexpr std::size_t MAX_PICTURE_BASE64 = (MAX_PICTURE_BYTES + 2) / 3 * 4;

struct PictureFormat {
  std::string_view url_prefix;
  std::string_view signature;
};

constexpr PictureFormat PICTURE_FORMATS[] = {
    {"data:image/png;base64,", "\x89PNG\r\n\x1A\n"},
    {"data:image/jpeg;base64,", "\xFF\xD8\xFF"},
};

bool is_picture_data_url(std::string_view url) {
  return std::ranges::any_of(PICTURE_FORMATS, [url](const PictureFormat& format) {
    if (!url.starts_with(format.url_prefix)) return false;
    const std::string_view payload = url.substr(format.url_prefix.size());
    // The length is tested first so that an oversized payload is never decoded. The signature must
    // then match the declared type: JPEG bytes behind the PNG prefix are refused.
    const auto bytes = payload.size() <= MAX_PICTURE_BASE64 ? from_base64(payload) : std::nullopt;
    return bytes && bytes->size() <= MAX_PICTURE_BYTES && bytes->starts_with(format.signature);
  });
}

/// The rule for a text that is kept as it was sent, if `fits` it. Null counts as the empty text.
template <class Fits>
auto text_where(Fits fits) {
  return [=](const Json& value) -> std::optional<std::string_view> {
    const auto text = value.is_null() ? "" : as_text(value);
    return text && fits(*text) ? text : std::nullopt;
  };
}

auto text_up_to(std::size_t most) {
  return text_where([most](std::string_view text) { return character_count(text) <= most; });
}

bool is_description(std::string_view text) {
  // Only the measuring trims. 4000 characters with a space on each side pass, and are kept with
  // both spaces.
  const std::size_t length = character_count(trim(text));
  return length > 0 && length <= MAX_TEXT_LENGTH;
}

bool is_empty_or_picture(std::string_view text) {
  return text.empty() || is_picture_data_url(text);
}

std::optional<JsonObject> as_client(const Json& value) {
  if (value.is_null()) return JsonObject();
  return value.is_object() ? std::optional(value.get_object()) : std::nullopt;
}

}  // namespace

Result<ReportForm> read_report_form(const JsonObject& body) {
  ReportForm form;
  TRY_ASSIGN(form.what, require_field(body, "what", text_where(is_description)));
  TRY(read_field(body, "steps", form.steps, text_up_to(MAX_TEXT_LENGTH)));
  TRY(read_field(body, "expected", form.expected, text_up_to(MAX_TEXT_LENGTH)));
  TRY(read_field(body, "actual", form.actual, text_up_to(MAX_TEXT_LENGTH)));
  TRY_ASSIGN(form.kind, require_field(body, "kind", as_enum<ReportKind>));
  TRY_ASSIGN(form.severity, require_field(body, "severity", as_enum<Severity>));
  TRY(read_field(body, "picture", form.picture, text_where(is_empty_or_picture)));

  std::string_view contact;
  TRY(read_field(body, "contact", contact, text_up_to(MAX_CONTACT_LENGTH)));
  // A contact that is too long is refused even without consent. A missing or non-boolean
  // "contact_ok" counts as no, and the contact is dropped.
  if (as_boolean(member(body, "contact_ok")).value_or(false)) form.contact = trim(contact);

  TRY(read_field(body, "client", form.client, as_client));
  return form;
}

}  // namespace vendalune
