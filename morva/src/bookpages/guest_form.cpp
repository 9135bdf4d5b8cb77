/*
 * Turns a guest's fields into form markup: small helpers build the option lists, and
 * render_guest_fields fills them and the plain values into one template. Each list is built with
 * the current value in the same spelling as the options' own values, since the two have to match.
 * The booking source is a single list of fixed codes and channels.
 */
#include "bookpages/guest_form.h"

#include "base/text.h"
#include "i18n/templates.h"
#include "pages/options.h"

namespace vendalune {
namespace {

/// ISO 3166-1. The page's script puts the browser's own names in place of the codes.
constexpr std::string_view COUNTRY_CODES =
    "AD AE AF AG AI AL AM AO AQ AR AS AT AU AW AX AZ BA BB BD BE BF BG BH BI BJ BL BM BN BO BQ BR BS BT BV BW BY "
    "BZ CA CC CD CF CG CH CI CK CL CM CN CO CR CU CV CW CX CY CZ DE DJ DK DM DO DZ EC EE EG EH ER ES ET FI FJ FK "
    "FM FO FR GA GB GD GE GF GG GH GI GL GM GN GP GQ GR GS GT GU GW GY HK HM HN HR HT HU ID IE IL IM IN IO IQ IR "
    "IS IT JE JM JO JP KE KG KH KI KM KN KP KR KW KY KZ LA LB LC LI LK LR LS LT LU LV LY MA MC MD ME MF MG MH MK "
    "ML MM MN MO MP MQ MR MS MT MU MV MW MX MY MZ NA NC NE NF NG NI NL NO NP NR NU NZ OM PA PE PF PG PH PK PL PM "
    "PN PR PS PT PW PY QA RE RO RS RU RW SA SB SC SD SE SG SH SI SJ SK SL SM SN SO SR SS ST SV SX SY SZ TC TD TF "
    "TG TH TJ TK TL TM TN TO TR TT TV TW TZ UA UG UM US UY UZ VA VC VE VG VI VN VU WF WS YE YT ZA ZM ZW";

// BookingSource::Channel has no entry, because source_options offers each channel by itself
// instead.
constexpr std::array SOURCE_CODES{"phone", "walkin", "message", "email", "other"};

constexpr std::array HOLD_HOURS{1, 2, 3, 6, 12, 24, 48, 72};
// Has to be one of HOLD_HOURS, or no option would match the proposal.
constexpr int PROPOSED_HOLD_HOURS = 6;

Html country_options(std::string_view current) {
  // Each piece of the string but the last ends in a blank; without it the codes at the join, such
  // as BY and BZ, would become one, BYBZ.
  return html_each(split(COUNTRY_CODES, ' '), [&](std::string_view code) {
    return render_option(current, {code, code});
  });
}

Html gender_options(Lang lang, GuestGender current) {
  using enum GuestGender;
  return html_each(std::array{NotGiven, Female, Male}, [&](GuestGender gender) {
    return render_option(name_of(current), {name_of(gender), gender_label(lang, gender)});
  });
}

std::string channel_value(ChannelId id) {
  return fmt::format("ch:{}", id);
}

/// The fixed sources, then the channels. A booking keeps its channel when that is switched off.
Html source_options(Lang lang, const GuestFields& guest, const std::vector<Channel>& channels) {
  // A channel id goes before the source: a booking of channel 7 looks for "ch:7", which no fixed
  // code can equal.
  const std::string current = guest.channel_id ? channel_value(*guest.channel_id) : std::string(name_of(guest.source));
  const Html fixed = translated_options(lang, "src_", SOURCE_CODES, current);
  const Html listed = html_each(channels, [&](const auto& channel) {
    // An id never equals an empty optional, so a guest without a channel is offered the active
    // ones alone. With channel 7 switched off, only a booking that holds 7 still lists it.
    const bool offered = channel.active || channel.id == guest.channel_id;
    return offered ? render_option(current, {channel_value(channel.id), channel.name}) : Html();
  });
  // Empty also when there are channels but none is offered, and then the group's heading goes too.
  return listed.empty()
             ? fixed
             : html(R"({}<optgroup label="{}">{}</optgroup>)", fixed, translate(lang, "src_channel_group"), listed);
}

}  // namespace

Html render_guest_fields(Lang lang, const GuestFields& guest, const std::vector<Channel>& channels,
                         bool links_channels) {
  const Html times = optional_time_options(html_escape(translate(lang, "book_eta_none")), guest.eta.value_or(""));
  const Html link = render_template(R"(<p><a href="/channels">{{book_channels_link}}</a></p>)", lang);
  // The gender and reference parts are hidden rather than left out, so their values stay in the
  // markup.
  return render_template_file("booking-guest-fields", lang,
                              {{"name_val", guest.guest_name},
                               {"phone_val", guest.guest_phone},
                               {"email_val", guest.guest_email},
                               {"countries", country_options(guest.guest_country)},
                               {"gender_hidden", attribute_if(guest.guest_gender == GuestGender::NotGiven, "hidden")},
                               {"genders", gender_options(lang, guest.guest_gender)},
                               {"times", times},
                               {"note_val", guest.note},
                               {"sources", source_options(lang, guest, channels)},
                               {"channels_link", links_channels ? link : Html()},
                               {"ref_hidden", attribute_if(guest.source != BookingSource::Channel, "hidden")},
                               {"ref_val", guest.channel_ref}});
}

Html render_hold_hours_options(Lang lang) {
  return html_each(HOLD_HOURS, [&](int hours) {
    return render_number_option(PROPOSED_HOLD_HOURS, hours, fill_text_html(lang, "book_hours_fmt", {{"n", hours}}));
  });
}

std::string_view gender_label(Lang lang, GuestGender gender) {
  // NotGiven reads the key book_gender_none; another gender uses its own name, so a new one needs
  // a text under that key.
  return translate(lang, fmt::format("book_gender_{}", gender == GuestGender::NotGiven ? "none" : name_of(gender)));
}

}  // namespace vendalune
