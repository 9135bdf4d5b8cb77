// Forms: sending them, and showing a refusal on the field that caused it.

/** The field that an error code is about, for replies that name none. */
const CODE_FIELD = new Map([
  ["name_invalid", "name"],
  ["login_invalid", "login"],
  ["login_taken", "login"],
  ["role_invalid", "role"],
  ["password_length", "password"],
  ["bad_password", "current"],
]);

/** The first field that the user can fill in, if any. */
function firstField(form) {
  const fields = [...form.querySelectorAll("input, select, textarea")];
  return fields.find((field) => !field.disabled && field.type !== "hidden" && !field.closest("[hidden]")) ?? null;
}

function setSubmitting(form, busy) {
  for (const control of form.elements) {
    if (control.type === "submit") control.disabled = busy;
  }
}

/** The form's first control of that name, if a name is given. */
function fieldNamed(form, fieldName) {
  return fieldName ? [...form.elements].find(({ name }) => name === fieldName) : undefined;
}

/** The form's message line. */
function findFormErr(form) {
  return form.querySelector('.err[role="alert"]') ?? form.querySelector(".err");
}

/** Writes a message line, if there is one: an error, or with `ok` a success. */
function setMessage(line, text, { ok = false } = {}) {
  if (!line) return;
  line.textContent = text;
  line.classList.toggle("ok", ok);
}

function clearMarks(form) {
  for (const field of form.querySelectorAll("[aria-invalid]")) field.removeAttribute("aria-invalid");
}

/** Makes `field` the form's one invalid field and focuses it; without a field, focuses the first. */
function markField(form, field) {
  clearMarks(form);
  field?.setAttribute("aria-invalid", "true");
  (field ?? firstField(form))?.focus();
}

/** Shows a failed reply on a form. The field is the one given, else the one that the reply or its code names. */
function showErr(form, code, body, status, fieldName) {
  code ||= body?.error;
  fieldName ||= body?.field || CODE_FIELD.get(code);
  const field = fieldNamed(form, fieldName);
  const line = findFormErr(form);
  setMessage(line, msgFor(line ?? form, code, body, status, form, field));
  markField(form, field);
}

function clearFormErr(form) {
  setMessage(findFormErr(form), "");
  clearMarks(form);
}

/**
 * Takes over a form's submission.
 * - `send(fields)` gets the form's values by name and gives a reply, usually that of `api`.
 * - `done(body)` follows a success. The submit buttons stay disabled, so that nothing is sent twice while the next page
 *   loads; a form that stays on the screen enables them with `setSubmitting`.
 * - `failed(reply)` follows a failure; by default it is shown with `showErr`.
 */
function sendOnSubmit(form, { send, done, failed = ({ body, status }) => showErr(form, null, body, status) }) {
  form.addEventListener("submit", async (event) => {
    event.preventDefault();
    clearFormErr(form);
    setSubmitting(form, true);
    const reply = await send(Object.fromEntries(new FormData(form)));
    if (reply.ok) {
      done(reply.body);
    } else {
      setSubmitting(form, false);
      failed(reply);
    }
  });
}

// A field that the user has touched again is no longer known to be wrong.
for (const type of ["input", "change"]) {
  document.addEventListener(type, ({ target }) => target.removeAttribute("aria-invalid"));
}
