/*
 * Turns the guest's earlier bookings and the booking's own log into two folding lists. A log
 * entry's action picks a catalogue sentence, and the parts of its JSON detail fill the gaps. The
 * small readers at the top turn a part of the wrong type into an empty one, so the code that
 * builds sentences needs no checks for it. The same sentence builder serves the list and the
 * summary line, which quotes the entry at the end of the log.
 */
#include <algorithm>
#include <span>

#include "bookpages/detail_pieces.h"

namespace vendalune {
namespace {

/// A stored word, and the catalogue key of what the page says for it.
struct Wording {
  std::string_view word;
  std::string_view key;
};

// The source and its channel share one key on purpose: to the reader they are one field, and
// changed_field_labels then names it once.
constexpr Wording GUEST_FIELDS[] = {
    {"guest_name", "book_name"},     {"guest_phone", "book_phone"},
    {"guest_email", "book_email"},   {"guest_country", "book_country"},
    {"guest_gender", "book_gender"}, {"eta", "book_eta"},
    {"note", "book_note"},           {"source", "book_source"},
    {"channel_id", "book_source"},   {"channel_ref", "book_channel_ref"},
    {"vehicle", "book_vehicle"},
};

/// The actions whose sentence has nothing to fill in.
constexpr Wording PLAIN_ACTIONS[] = {
    {"create", "log_create"},
    {"checkin", "td_done_in"},
    {"checkout", "td_done_out"},
    {"checkin_undo", "bd_checkin_undo"},
    {"checkout_undo", "bd_checkout_undo"},
};

// An unknown word gives nothing, and the caller decides what that means: a changed field is left
// out, while an action is shown by its stored word.
std::optional<std::string_view> key_for(std::span<const Wording> wordings, std::string_view word) {
  const auto found = std::ranges::find(wordings, word, &Wording::word);
  return found != wordings.end() ? std::optional(found->key) : std::nullopt;
}

// A log entry may be older than this program, or damaged: what it lacks reads as empty.

const Json& part_of(const Json& detail, std::string_view key) {
  // Stands in for a detail that is not an object, so the lookup goes on as in an object without
  // members. It is static because the function returns a reference, which must not depend on a
  // local object.
  static const JsonObject nothing;
  return member(detail.is_object() ? detail.get_object() : nothing, key);
}

// The span only points into the list, which must outlive the loop over it. Anything but an array
// gives no items.
std::span<const Json> items_of(const Json& list) {
  return list.is_array() ? std::span<const Json>(list.get_array()) : std::span<const Json>();
}

std::string_view text_of(const Json& value) {
  return as_text(value).value_or("");
}

Html changed_field_labels(const DetailView& view, const Json& fields) {
  std::vector<Html> labels;
  for (const Json& field : items_of(fields)) {
    // Stored keys "source", "channel_id" and "eta" give two labels, since the first two have the
    // same wording.
    if (const auto key = key_for(GUEST_FIELDS, text_of(field))) append_once(labels, view.text(*key));
  }
  return html_join(labels, ", ");
}

Html log_unit_label(const Json& line) {
  const std::string_view room = text_of(part_of(line, "room"));
  // Kept as an optional, unlike the room, because a missing bed chooses the shorter form: a room
  // let as a whole has no bed to name.
  const auto bed = as_text(part_of(line, "bed"));
  return bed ? html("{} · {}", room, *bed) : html_escape(room);
}

Html log_unit_labels(const Json& lines) {
  std::vector<Html> labels;
  // Repeated labels are kept here: two lines in the same room are two entries, and dropping one
  // would misstate the change.
  for (const Json& line : items_of(lines)) labels.push_back(log_unit_label(line));
  return html_join(labels, ", ");
}

// Actions with gaps to fill are handled one by one, then the table of plain ones is asked. An
// action known to neither still gets a line: its own stored word, escaped.
Html describe(const DetailView& view, const BookingLogEntry& entry) {
  const auto part = [&](std::string_view key) -> const Json& { return part_of(entry.detail, key); };
  if (entry.action == "update")
    return view.text("log_update_fmt", {{"keys", changed_field_labels(view, part("keys"))}});
  if (entry.action == "status") {
    // The stored status words go through the same labels as the badges, so the log and the top of
    // the page speak alike.
    return view.text("log_status_fmt", {{"from", view.status_label(text_of(part("from")))},
                                        {"to", view.status_label(text_of(part("to")))}});
  }
  if (entry.action == "hold")
    return view.text("log_hold_fmt", {{"time", time_element(as_integer(part("hold_until")).value_or(0))}});
  if (entry.action == "lines") {
    return view.text("log_lines_fmt",
                     {{"before", log_unit_labels(part("before"))}, {"after", log_unit_labels(part("after"))}});
  }
  const auto key = key_for(PLAIN_ACTIONS, entry.action);
  return key ? view.text(*key) : html_escape(entry.action);
}

Html visit_item(const DetailView& view, const Booking& visit) {
  return html(R"(<li><a href="/bookings/{}">{} · {} → {} · {}</a></li>)", visit.id, visit.code,
              view.date(visit.arrive()), view.date(visit.depart()), view.status_label(name_of(visit.status)));
}

}  // namespace

Html render_earlier_stays(const DetailView& view) {
  // A first visit uses one phrase as both the summary and the only content, so the fold is never
  // empty when opened.
  const GuestHistory& visits = view.booking.visits;
  Html summary = view.text("bd_first_visit");
  Html list = html(R"(<p class="muted">{}</p>)", summary);
  if (visits.count > 0) {
    // The number comes from the history's own count, not from the length of the list below it.
    summary = view.text("bd_visits_fmt", {{"n", visits.count}, {"date", view.date(visits.last_arrive.value_or(""))}});
    list = html("<ul data-visit-list>{}</ul>",
                html_each(visits.items, [&](const Booking& visit) { return visit_item(view, visit); }));
  }
  // No attribute opens this fold, so it starts closed in each state of the booking, unlike the
  // log.
  return html(R"(<details id="sec-visits" data-sec="visits"><summary>{}</summary>{}</details>)", summary, list);
}

Html render_log(const DetailView& view) {
  const auto& log = view.booking.log;
  // The test for an empty log must come first, since calling back() on an empty container is
  // undefined.
  const Html summary =
      view.text("bd_log_fmt", {{"n", log.size()}, {"what", log.empty() ? Html() : describe(view, log.back())}});
  const Html entries = html_each(log, [&](const BookingLogEntry& entry) {
    // An entry without a user keeps an empty span, so the description is always the second one.
    return html(R"(<li data-action="{}">{} <span>{}</span> <span>{}</span></li>)", entry.action, time_element(entry.at),
                entry.user_name.value_or(""), describe(view, entry));
  });
  return html(R"(<details id="sec-log" data-sec="log"{}><summary>{}</summary><ol data-book-log>{}</ol></details>)",
              attribute_if(view.open_folds().log, "open"), summary, entries);
}

}  // namespace vendalune
