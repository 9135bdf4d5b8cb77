// The buttons that take a booking or its stay one step on, or back.

const MAX_REASON_LENGTH = 200;

/**
 * Makes `button` post `body(reason)` to the booking's `path`. It asks `question()` first, unless that is empty; with a
 * `reasonPrompt` the question has a field for the reason. A refusal is shown in the area around the button.
 */
function wireStep(button, { path = "/status", question, yes = VDB.t("td_yes"), reasonPrompt, body }) {
  const area = button.closest("[data-status-actions], [data-stay-box]");

  async function send(reason = "") {
    VDB.clearError(area);
    const { ok, data } = await changeBooking("POST", path, body(reason));
    if (ok) showSaved();
    else showRefusal(area, data, { room: bookedUnitName(data) }).scrollIntoView({ block: "center" });
    return ok;
  }

  async function sendAtOnce() {
    button.disabled = true;
    if (!(await send())) button.disabled = false;
  }

  function ask() {
    const attributes = { name: "reason", maxlength: MAX_REASON_LENGTH };
    const reasonField =
      reasonPrompt && makeElement("input", { ...attributes, placeholder: reasonPrompt, "aria-label": reasonPrompt });
    const { box, dismiss } = openTwoStep(button, question(), yes, () => send(reasonField?.value.trim()));
    if (reasonField) box.lastElementChild.before(reasonField);
    box.addEventListener("keydown", ({ key }) => key === "Escape" && dismiss());
    box.scrollIntoView({ block: "center" });
  }

  button.addEventListener("click", () => {
    if (button.hidden) return; // The bottom bar was pressed again while the question is open.
    if (question()) ask();
    else sendAtOnce();
  });
}

function wireStatusSteps(actions) {
  const forEach = (selector, wire) => actions.querySelectorAll(selector).forEach(wire);

  forEach("[data-confirm-hold], [data-reinstate]", (button) => {
    wireStep(button, { question: () => button.textContent, body: () => ({ status: "confirmed" }) });
  });
  forEach("[data-extend-hold]", (button) => {
    const hours = actions.querySelector('[name="hold_hours"]');
    const body = () => ({ status: "hold", hold_hours: Number(hours.value) });
    wireStep(button, { question: () => button.textContent, body });
  });
  // Both end the booking, so the word for a deletion suits them when the page gives none; the steps above keep a plain
  // yes, as that word would misread confirming a hold.
  const yesOf = (button) => button.dataset.mYes || VDB.t("confirm_yes");
  forEach("[data-cancel]", (button) => {
    const { mQ: question, mReason: reasonPrompt } = button.dataset;
    const body = (reason) => ({ status: "cancelled", reason });
    wireStep(button, { question: () => question, yes: yesOf(button), reasonPrompt, body });
  });
  forEach("[data-noshow]", (button) => {
    const { mHelp: question, arrive } = button.dataset;
    button.hidden = !hasCome(arrive);
    wireStep(button, { question: () => question, yes: yesOf(button), body: () => ({ status: "noshow" }) });
  });
}

/** The ids of the lines that a stay button is for, from its list of them or its one line. */
function lineIdsOf({ dataset }) {
  const ids = (dataset.lines ?? dataset.line ?? "").split(",");
  return ids.filter((id) => id.trim()).map(Number);
}

function wireStaySteps(guestName) {
  const questions = {
    checkin: ({ arrive }) => (hasCome(arrive) ? "" : VDB.fmt("td_early_q", { date: VDB.date(arrive) })),
    checkout: () => VDB.fmt("td_checkout_q", { name: guestName }),
    "checkin-undo": () => VDB.t("td_undo_q"),
    "checkout-undo": () => VDB.t("td_undo_q"),
  };
  for (const [action, questionFor] of Object.entries(questions)) {
    for (const button of document.querySelectorAll(`[data-${action}], [data-line-${action}]`)) {
      const lines = lineIdsOf(button);
      wireStep(button, { path: `/${action}`, question: () => questionFor(button.dataset), body: () => ({ lines }) });
    }
  }
}
