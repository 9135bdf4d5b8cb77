// The page's controls: adding a site, and the switch, the rename form and the delete button of each row.

function wireAdding(suggestions) {
  const add = (name) =>
    sendName(addForm, name, (body) => sendChange([addForm, suggestions], "POST", "/api/channels", body));

  onNameSubmit(addForm, add);
  // The server has left out the sites that are listed already.
  const buttons = suggestions.querySelectorAll("button[data-suggest]");
  for (const button of buttons) button.addEventListener("click", () => add(button.dataset.suggest));
  suggestions.hidden = buttons.length === 0;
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

if (new URLSearchParams(location.search).get("saved") === "1") {
  document.querySelector("h1").after(makeElement("p", { class: "ok", role: "status" }, VDB.t("set_saved")));
}
