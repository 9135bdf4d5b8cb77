// List rows and sections whose controls act at once, without a form, and report failures in a line of their own.
// The `send…` functions take a change, {send, done}, as `sendOnSubmit` does.

/** The container's own message line, not that of a form or a row inside it; else null. */
function findDirectErr(container) {
  const isOwn = (line) => {
    const holder = line.closest("form, li[data-room-id], li[data-user-id]");
    return !holder || holder.contains(container);
  };
  return [...container.querySelectorAll(".err")].find(isOwn) ?? null;
}

/** Copies the sentences that `to` does not have yet. */
function copyDataM(from, to) {
  for (const { name, value } of dataMAttributes(from)) {
    if (!to.hasAttribute(name)) to.setAttribute(name, value);
  }
}

/** The container's own message line. A missing one is made, with the sentences of the lines nearest to it. */
function ensureRowErr(container) {
  const existing = findDirectErr(container);
  if (existing) return existing;

  const line = makeElement("p", { class: "err", role: "alert", "data-row-err": true });
  for (const scope of [container, container.closest("section"), document]) {
    scope?.querySelectorAll(".err").forEach((source) => copyDataM(source, line));
  }

  const list = container.matches("section") && container.querySelector("ul, ol");
  if (list) list.before(line);
  else container.append(line);
  return line;
}

function showRowErr(container, code, body, status) {
  const line = ensureRowErr(container);
  setMessage(line, msgFor(line, code, body, status));
}

function clearRowErr(container) {
  setMessage(findDirectErr(container), "");
}

/** Makes a change and shows a failure in the row. Resolves to whether it succeeded, as `openTwoStep` wants. */
async function sendFromRow(row, { send, done }) {
  clearRowErr(row);
  const { ok, status, body } = await send();
  if (ok) done(body);
  else showRowErr(row, null, body, status);
  return ok;
}

/** Makes a change at a click on `button`, which is usable again only after a failure. */
function sendOnClick(button, row, change) {
  button.addEventListener("click", async () => {
    button.disabled = true;
    if (!(await sendFromRow(row, change))) button.disabled = false;
  });
}

/** Makes a change once a click on `button` is confirmed; its data-m-confirm and data-m-yes word the question. */
function sendOnConfirm(button, row, change) {
  button.addEventListener("click", () => {
    clearRowErr(row);
    openTwoStep(button, button.dataset.mConfirm, button.dataset.mYes, () => sendFromRow(row, change));
  });
}

/** Sends the new value of a select or checkbox, as `send(value)`; a failure puts the stored value back. */
function sendOnChange(control, row, { send, done }) {
  const property = control.type === "checkbox" ? "checked" : "value";
  const stored = control[property];
  control.addEventListener("change", async () => {
    control.disabled = true;
    if (await sendFromRow(row, { send: () => send(control[property]), done })) return;
    control[property] = stored;
    control.disabled = false;
  });
}
