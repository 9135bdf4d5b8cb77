// What the booking forms share: the guest's fields, sending, and telling why a request was refused.

const CHANNEL_PREFIX = "ch:";

const comesFromChannel = (form) => form.elements.source.value.startsWith(CHANNEL_PREFIX);

function readGuest(form) {
  const text = (name) => form.elements[name].value.trim();
  const isChannel = comesFromChannel(form);
  return {
    guest_name: text("guest_name"),
    guest_phone: text("guest_phone"),
    guest_email: text("guest_email"),
    guest_country: text("guest_country"),
    guest_gender: text("guest_gender"),
    eta: text("eta") || null,
    note: text("note"),
    source: isChannel ? "channel" : text("source"),
    channel_id: isChannel ? Number(text("source").slice(CHANNEL_PREFIX.length)) : null,
    channel_ref: isChannel ? text("channel_ref") : "",
    ...(form.elements.vehicle && { vehicle: text("vehicle") }),
  };
}

function showGuestFields(form, { asksGender }) {
  form.querySelector("[data-gender-field]").hidden = !asksGender;
  form.querySelector("[data-channel-ref-field]").hidden = !comesFromChannel(form);
}

/** The name of the guest's field that a refusal is about. */
function refusedGuestField({ error, field }) {
  if (error === "gender_room") return "guest_gender";
  if (error === "duplicate_ref") return "channel_ref";
  return field === "channel_id" ? "source" : field;
}

/** Shows the body of a failed reply. `field` is the one to mark, by name or as an element. */
function showRefusal(container, answer, { unitKey = answer.unit, room, field } = {}) {
  const unit = knownUnits.get(unitKey);
  const line = VDB.showError(container, answer, { room: unit ? unitName(unit) : room, field });
  if (answer.error === "duplicate_ref") {
    line.append(" ", makeElement("a", { href: `/bookings/${encodeURIComponent(answer.id)}` }, `#${answer.code}`));
  }
  bringRefusalIntoSight(line);
  return line;
}

/**
 * Takes over a form's submission, as `sendOnSubmit` does for a form whose fields are its body. `send()` resolves to
 * a reply of VDB.api; `done` and `refused` get its data.
 */
function submitWith(form, { send, done, refused }) {
  sendOnSubmit(form, {
    async send() {
      const { ok, data } = await send();
      return { ok, body: data };
    },
    done,
    failed: ({ body }) => refused(body),
  });
}
