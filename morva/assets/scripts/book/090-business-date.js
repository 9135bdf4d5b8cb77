// What depends on today's date. The server has decided it by the UTC day; here the business date has the last word.
// `facts` are the header's: {status, stay, arrive, depart}.

/** Marks the button of what is to be done now, and gives it; null when nothing is due. */
function choosePrimaryAction(actions, { status, arrive, depart }) {
  const candidates = [
    status === "hold" && actions.querySelector("[data-confirm-hold]"),
    hasCome(arrive) && actions.querySelector("[data-checkin]"),
    hasCome(depart) && actions.querySelector("[data-checkout]"),
  ];
  const primary = candidates.find(Boolean) ?? null;
  for (const button of actions.querySelectorAll("button")) button.toggleAttribute("data-primary", button === primary);
  return primary;
}

function wireAlerts(strip) {
  const alerts = [...strip.querySelectorAll("[data-alert]")];
  for (const alert of alerts) {
    const { alert: kind, day } = alert.dataset;
    alert.hidden = (kind === "eta" && day !== VDB.today()) || (kind === "leaves" && !hasCome(day));
    alert.addEventListener("click", () => {
      document.querySelector(`details${alert.hash}, ${alert.hash} > details`).open = true;
    });
  }
  strip.hidden = alerts.every((alert) => alert.hidden);
}

const FOLDS = {
  guest: "#sec-guest > details[data-fold]",
  moreGuest: "details[data-guest-more]",
  note: "#sec-note > details[data-fold]",
  stay: "#sec-stay > details[data-fold]",
  log: "#sec-log",
};

function foldsToOpen({ status, stay, arrive }) {
  if (!["confirmed", "hold"].includes(status) || stay === "departed") return ["stay", "log"];
  if (stay === "in_house") return ["note", "stay"];
  return hasCome(arrive) ? ["guest", "moreGuest", "note"] : ["guest", "note", "stay"];
}

function openFolds(facts) {
  const open = foldsToOpen(facts);
  for (const [name, selector] of Object.entries(FOLDS)) document.querySelector(selector).open = open.includes(name);
}
