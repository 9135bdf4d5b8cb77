// The page's controls: adding a site, and the switch, the rename form and the delete button of each row.

/** The booking sites worth a button of their own: these everywhere, and those of the property's country. */
const COMMON_SITES = ["Booking.com", "Airbnb", "Agoda", "Expedia", "Trip.com", "Hostelworld", "Vrbo"];
const COUNTRY_SITES = { KR: ["네이버 예약", "야놀자", "여기어때"], JP: ["楽天トラベル", "じゃらん"] };

const nameKey = (name) => name.trim().toLowerCase();

/** The names of the listed channels, as `nameKey` gives them. */
function listedNames() {
  const rows = document.querySelectorAll("li[data-channel-id]");
  const nameOf = (row) =>
    row.querySelector(":scope > span:not(.muted)")?.textContent ??
    row.querySelector('[data-ch-rename-form] [name="name"]')?.defaultValue ??
    "";
  return new Set([...rows].map((row) => nameKey(nameOf(row))));
}

function wireAdding(suggestions) {
  const add = (name) =>
    sendName(addForm, name, (body) => sendChange([addForm, suggestions], "POST", "/api/channels", body));
  onNameSubmit(addForm, add);

  // The server's rule too, held to here so that no button ever offers a site that is listed already.
  const offered = new Set([...COMMON_SITES, ...(COUNTRY_SITES[VDB.country.toUpperCase()] ?? [])].map(nameKey));
  const listed = listedNames();
  const buttons = [...suggestions.querySelectorAll("button[data-suggest]")];
  for (const button of buttons) {
    const name = button.dataset.suggest.trim();
    button.hidden = !offered.has(nameKey(name)) || listed.has(nameKey(name));
    button.addEventListener("click", () => add(name));
  }
  suggestions.hidden = buttons.every((button) => button.hidden);
}

function wireRenaming(row, url) {
  const opener = row.querySelector("[data-ch-rename]");
  const form = row.querySelector("[data-ch-rename-form]");
  const field = form.querySelector('[name="name"]');
  form.append(makeErrorLine());

  function setOpen(open) {
    form.reset();
    VDB.clearError(form);
    form.hidden = !open;
    opener.hidden = open;
    (open ? field : opener).focus();
  }

  opener.addEventListener("click", () => setOpen(true));
  form.querySelector("[data-form-close]").addEventListener("click", () => setOpen(false));
  onNameSubmit(form, (name) => {
    if (name === field.defaultValue) setOpen(false);
    else sendName(form, name, (body) => sendChange([form], "PUT", url, body));
  });
}

function wireRow(row) {
  const url = `/api/channels/${encodeURIComponent(row.dataset.channelId)}`;
  const errorBox = row.appendChild(makeElement("div", {}, makeErrorLine()));

  async function change(method, body) {
    VDB.clearError(errorBox);
    const { ok, data } = await sendChange([row], method, url, body);
    if (!ok) VDB.showError(errorBox, data);
    return ok;
  }

  const activeSwitch = row.querySelector("[data-ch-active]");
  activeSwitch.addEventListener("change", async () => {
    const active = activeSwitch.checked;
    if (!(await change("PUT", { active }))) activeSwitch.checked = !active;
  });

  const deleteButton = row.querySelector("[data-ch-delete]");
  deleteButton.addEventListener("click", () => {
    const { used, mConfirm: question, mYes: yes } = deleteButton.dataset;
    VDB.clearError(errorBox);
    if (Number(used) > 0) VDB.showError(errorBox, { error: "in_use" });
    else openTwoStep(deleteButton, question, yes, () => change("DELETE"));
  });

  wireRenaming(row, url);
}

wireAdding(document.querySelector("[data-suggest-list]"));
document.querySelectorAll("li[data-channel-id]").forEach(wireRow);

// A line that the server wrote says as much already.
if (new URLSearchParams(location.search).get("saved") === "1" && !document.querySelector('[role="status"]')) {
  document.querySelector("h1").after(makeElement("p", { class: "ok", role: "status" }, VDB.t("set_saved")));
}
