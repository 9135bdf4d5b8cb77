// The steps of a stay that the today page offers, under the names of their routes.

const isInHouse = (unit) => unit.checked_in_at !== null && unit.checked_out_at === null;
const undoQuestion = () => VDB.t("td_undo_q");

/** `question(booking, day)` is asked first, unless it is empty; `day` is that of the list which the booking is on. */
const ACTS = {
  checkin: {
    textKey: "td_checkin",
    suits: (unit) => unit.checked_in_at === null,
    question: (booking, day) => (day > VDB.today() ? VDB.fmt("td_early_q", { date: VDB.date(day) }) : ""),
  },
  "checkin-undo": { textKey: "td_undo", suits: isInHouse, question: undoQuestion },
  checkout: { textKey: "td_checkout", suits: isInHouse, question: ({ name }) => VDB.fmt("td_checkout_q", { name }) },
  "checkout-undo": { textKey: "td_undo", suits: (unit) => unit.checked_out_at !== null, question: undoQuestion },
};

/** Puts the question in the button's place, and runs `proceed` on a yes. */
function ask(button, question, proceed) {
  const { box, dismiss } = openTwoStep(button, question, VDB.t("td_yes"), proceed);
  const cancel = makeElement("button", { type: "button", "data-confirm-no": true }, VDB.t("rt_cancel"));
  cancel.addEventListener("click", dismiss);
  box.append(cancel);
}

document.addEventListener("keydown", ({ key }) => {
  if (key !== "Escape") return;
  for (const cancel of document.querySelectorAll("[data-confirm-no]")) cancel.click();
});

/** A button that takes `units` of the booking through the step `action`. */
function drawActionButton({ booking, day }, action, units, label) {
  const button = makeElement("button", { type: "button", [`data-${action}`]: true }, label);
  const path = `/api/bookings/${booking.booking_id}/${action}`;
  // The question stays, answered, with the rest of the card until the board is drawn again.
  const act = async () => {
    await board.change(button.closest(".td-card"), path, { lines: units.map((unit) => unit.line_id) });
    return true;
  };

  button.addEventListener("click", () => {
    const question = ACTS[action].question(booking, day);
    if (question) ask(button, question, act);
    else act();
  });
  return button;
}
