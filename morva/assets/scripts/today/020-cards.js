// A booking's card. It is drawn from {booking, day, actions}: the last two are those of the list that it is on.

const unitsOf = ({ units }) => (Array.isArray(units) ? units : []);
const unitsFor = (booking, action) => unitsOf(booking).filter(ACTS[action].suits);

function drawArrivalTime({ eta, late }) {
  if (late === "unknown") return makeSpan(null, VDB.t("td_eta_unknown"));
  return late ? makeSpan("late", `${eta} ${VDB.t("td_late")}`) : makeSpan(null, eta);
}

/** Whether the unit is ready for a guest. */
function drawReadiness({ unit, state, repair }) {
  const isDirty = state === "dirty";
  return [
    isDirty && makeElement("a", { href: `/cleaning#u-${unit}`, "data-to-cleaning": true }, VDB.t("cl_dirty")),
    repair && makeSpan("warn", VDB.t("cl_repair")),
    !isDirty && !repair && makeSpan("small", VDB.t("cl_clean")),
  ];
}

function drawStayMark(unit, isArrival) {
  if (unit.checked_out_at !== null) return makeSpan("small done", VDB.t("td_done_out"));
  return isArrival && isInHouse(unit) && makeSpan("small done", VDB.t("td_done_in"));
}

function drawUnitButton(card, unit, action) {
  const suited = unitsFor(card.booking, action);
  if (!suited.includes(unit)) return null;
  const text = VDB.t(ACTS[action].textKey);
  return drawActionButton(card, action, [unit], suited.length > 1 ? `${unitName(unit)} ${text}` : text);
}

function drawUnitRow(card, unit) {
  const isArrival = card.actions.includes("checkin");
  return makeElement(
    "div",
    { class: "td-unit" },
    makeElement("strong", { class: "td-room" }, unitName(unit)),
    isArrival && drawReadiness(unit),
    drawStayMark(unit, isArrival),
    card.actions.map((action) => drawUnitButton(card, unit, action)),
  );
}

function drawAllUnitsButton(card, action) {
  const suited = unitsFor(card.booking, action);
  if (suited.length < 2) return null;
  const button = drawActionButton(card, action, suited, VDB.t("td_all"));
  // The style sheet adds this, since "All rooms" alone would not tell a step from its undoing.
  button.dataset.step = VDB.t(ACTS[action].textKey);
  return button;
}

function drawCard(card) {
  const { booking } = card;
  const allButtons = card.actions.map((action) => drawAllUnitsButton(card, action)).filter(Boolean);
  return makeElement(
    "article",
    { class: "td-card", "data-booking-id": booking.booking_id },
    makeElement(
      "div",
      { class: "td-l1" },
      makeElement("a", { class: "td-name", href: `/bookings/${booking.booking_id}` }, booking.name),
      makeSpan("muted", `#${booking.code}`),
    ),
    makeElement(
      "div",
      { class: "td-meta" },
      makeSpan(null, VDB.fmt("cal_guests_fmt", { n: booking.guests })),
      drawArrivalTime(booking),
      booking.vehicle !== "" && makeSpan(null, booking.vehicle),
    ),
    booking.note_short !== "" && makeElement("p", { class: "muted" }, booking.note_short),
    unitsOf(booking).map((unit) => drawUnitRow(card, unit)),
    allButtons.length > 0 && makeElement("div", { class: "td-all" }, allButtons),
  );
}
