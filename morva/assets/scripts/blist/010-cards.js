// One booking of the list, as a card that leads to its page.

/** The time alone for a hold that ends today. */
function holdEnd(seconds) {
  const { day, clock } = localTime(new Date(seconds * 1000));
  return day === VDB.today() ? clock : `${VDB.date(day)} ${clock}`;
}

function drawBadge(booking) {
  const status = booking.hold_ended ? "hold_ended" : booking.status;
  const isRunningHold = status === "hold" && booking.hold_until;
  const text = isRunningHold ? VDB.fmt("st_hold_until", { time: holdEnd(booking.hold_until) }) : VDB.t(`st_${status}`);
  return makeElement("span", { class: "badge", "data-status": status }, text);
}

function sourceText({ source, channel, channel_ref }) {
  return source === "channel" ? [channel, channel_ref].filter(Boolean).join(" · ") : VDB.t(`src_${source}`);
}

function drawFacts(booking) {
  const facts = [
    ["bk-rooms", booking.rooms.join(", ")],
    ["bk-guests", VDB.fmt("cal_guests_fmt", { n: booking.guests })],
    ["bk-source", sourceText(booking)],
  ];
  return facts
    .filter(([, text]) => text)
    .map(([className, text], index) => [index > 0 && " · ", makeSpan(className, text)]);
}

function drawCard(booking) {
  const [arrive, depart] = [booking.arrive, booking.depart].map((day) => makeSpan("bk-date", VDB.date(day)));
  const link = makeElement(
    "a",
    { href: `/bookings/${booking.id}` },
    makeSpan(
      "bk-l1",
      makeSpan("bk-code", `#${booking.code}`),
      drawBadge(booking),
      makeSpan("bk-name", booking.guest_name),
    ),
    makeSpan("bk-dates", arrive, " – ", depart, ` · ${VDB.fmt("book_nights_fmt", { n: booking.nights })}`),
    makeSpan("bk-meta", drawFacts(booking)),
  );
  return makeElement("li", { "data-booking-id": booking.id }, link);
}
