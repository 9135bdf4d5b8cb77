/*
 * Writes the guest's side of a booking's page: the facts with their edit form, the links to call
 * or write, and the note. Each fact passes through one helper that drops empty values, so optional
 * fields need no test of their own unless they are wrapped in markup first. The guest and note
 * sections end in render_section, with the view deciding whether they start open. The contact
 * links stand outside any fold.
 */
#include <algorithm>

#include "base/text.h"
#include "base/unicode.h"
#include "bookpages/detail_pieces.h"
#include "bookpages/frame.h"
#include "bookpages/guest_form.h"

namespace vendalune {
namespace {

/// The end of a number is what the desk asks a caller for.
constexpr std::size_t BOLD_PHONE_CHARACTERS = 4;
// Counted in characters, not bytes, so a cut cannot split a multi-byte character.
constexpr std::size_t NOTE_SUMMARY_CHARACTERS = 60;

Html render_phone(std::string_view phone) {
  if (phone.empty()) return {};
  const std::size_t length = character_count(phone);
  // The smaller of the two lengths is taken off because an unsigned subtraction would wrap around
  // for a short number. "5550123" has 7 characters, so 3 stay plain and "0123" turns bold; a
  // number of 3 characters is bold throughout.
  const std::string_view start = first_chars(phone, length - std::min(length, BOLD_PHONE_CHARACTERS));
  // The start is a prefix of the phone, so its size in bytes is exactly where the rest begins.
  return html("{}<b>{}</b>", start, phone.substr(start.size()));
}

/// Nothing for an empty value.
Html render_fact(const DetailView& view, std::string_view label_key, const auto& value) {
  // The test is made on the finished markup, so text, numbers and ready markup can all be passed
  // in alike.
  const Html markup = to_html(value);
  return markup.empty() ? Html() : html(R"(<p><span class="muted">{}:</span> {}</p>)", view.text(label_key), markup);
}

Html render_main_facts(const DetailView& view) {
  const GuestFields& guest = view.booking;
  return render_fact(view, "book_phone", render_phone(guest.guest_phone)) +
         render_fact(view, "book_guests", view.total_guests()) + render_fact(view, "book_eta", guest.eta.value_or("")) +
         render_fact(view, "book_vehicle", guest.vehicle);
}

Html render_more_facts(const DetailView& view) {
  const GuestFields& guest = view.booking;
  Html facts = render_fact(view, "book_email", guest.guest_email);
  // Tested here because the span around the code would make even an empty country look like a
  // value to render_fact.
  if (!guest.guest_country.empty()) {
    facts +=
        render_fact(view, "book_country", html(R"(<span data-country-code="{0}">{0}</span>)", guest.guest_country));
  }
  // The enumerator is tested, not the label, so the line is left out whatever wording the
  // catalogue has for it.
  if (guest.guest_gender != GuestGender::NotGiven) {
    facts += render_fact(view, "book_gender", gender_label(view.lang, guest.guest_gender));
  }
  return facts + render_fact(view, "book_source", view.source_text()) +
         render_fact(view, "book_channel_ref", guest.channel_ref);
}

Html render_contact_link(std::string_view scheme, std::string_view address, std::string_view symbol,
                         std::string_view label) {
  return html(R"(<a class="btn" href="{}:{}"><span aria-hidden="true">{}</span> {}</a> )", scheme, address, symbol,
              label);
}

// Decodes the text first, so that the test for white space sees whole characters and not single
// bytes. "555 01 23" becomes "5550123" for the link, while the label keeps the number as it was
// typed.
std::string without_white_space(std::string_view text) {
  std::u32string characters = code_points(text);
  std::erase_if(characters, is_white_space);
  return to_utf8(characters);
}

}  // namespace

Html render_guest_section(const DetailView& view, const std::vector<Channel>& channels) {
  const GuestFields& guest = view.booking;
  const OpenFolds open = view.open_folds();

  // This line stands for the whole section while it is folded, so it carries what the desk needs
  // first: the name, the number of guests and, if known, the time of arrival.
  Html summary = html("{} · {} {}", guest.guest_name, view.text("book_guests"), view.total_guests());
  if (guest.eta) summary += html(" · {}", *guest.eta);
  const Html content = render_template_file("booking-guest", view.lang,
                                            {{"name", guest.guest_name},
                                             {"main_facts", render_main_facts(view)},
                                             {"more_open", attribute_if(open.more_guest, "open")},
                                             {"more_facts", render_more_facts(view)},
                                             {"guest_fields", render_guest_fields(view.lang, guest, channels, false)},
                                             {"vehicle", guest.vehicle},
                                             {"errline", render_error_line(view.lang)}});
  return render_section("guest", view.text("bd_guest"), open.guest, summary, content);
}

Html render_contact_links(const DetailView& view) {
  const std::string& phone = view.booking.guest_phone;
  const std::string& email = view.booking.guest_email;
  Html links;
  if (!phone.empty()) {
    const std::string dial = without_white_space(phone);
    links += render_contact_link("tel", dial, "☎", phone) + render_contact_link("sms", dial, "💬", phone);
  }
  if (!email.empty()) links += render_contact_link("mailto", email, "✉", email);
  // Without a phone or an email the container is still written, but hidden, so the page has the
  // same element either way.
  return html("<div data-contact{}>{}</div>", attribute_if(links.empty(), "hidden"), links);
}

Html render_note_section(const DetailView& view) {
  const std::string& note = view.booking.note;
  // Both the summary and the body start as the phrase for a missing note, and a note of nothing
  // but white space leaves them so.
  Html summary = view.text("bd_no_note");
  Html body = summary;
  if (!trim(note).empty()) {
    // The note is cut before it is escaped, so the limit counts the characters that are read and
    // no escape sequence is cut in half. Line breaks become blanks because the summary is one
    // line; the body below keeps them.
    std::string start(first_chars(note, NOTE_SUMMARY_CHARACTERS));
    std::ranges::replace(start, '\n', ' ');
    summary = html_escape(start);
    body = html_join(split_lines(note), html("<br>"));
  }
  return render_section("note", view.text("book_note"), view.open_folds().note, summary, html("<p>{}</p>", body));
}

}  // namespace vendalune
