// The booking sources page. Every change reloads it, so the list always shows what is stored.

const MAX_NAME_LENGTH = 40;

const addForm = document.querySelector("form[data-channel-add]");

/** Whether a name is on its way to the server, to be added or to replace another. */
let isSendingName = false;

/** An error line with the add form's sentences. */
const makeErrorLine = () => findFormErr(addForm).cloneNode(false);

/** Sends a change while the controls of `parts` are disabled. Resolves to the reply; only a failure frees them. */
async function sendChange(parts, method, url, body) {
  const controls = parts.flatMap((part) => [...part.querySelectorAll(":is(button, input, select):enabled")]);
  for (const control of controls) control.disabled = true;
  const reply = await VDB.api(method, url, body);
  if (reply.ok) reloadTo("/channels?saved=1");
  else for (const control of controls) control.disabled = false;
  return reply;
}

/** Checks a name and has `send(name)` deliver it; what is wrong with it is shown in `form`. */
async function sendName(form, name, send) {
  if (isSendingName) return;
  VDB.clearError(form);
  if (name.length < 1 || name.length > MAX_NAME_LENGTH) {
    VDB.showError(form, { error: "invalid", field: "name" });
    return;
  }

  isSendingName = true;
  const { ok, data } = await send({ name });
  if (ok) return;
  isSendingName = false;
  const line = VDB.showError(form, data);
  line.textContent = fillPlaceholders(line.textContent, { name: data.name ?? name });
}

/** Calls `handle(name)` when the form is submitted, with its field trimmed. */
function onNameSubmit(form, handle) {
  const field = form.querySelector('[name="name"]');
  form.addEventListener("submit", (event) => {
    event.preventDefault();
    field.value = field.value.trim();
    handle(field.value);
  });
}
