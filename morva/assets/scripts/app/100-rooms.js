// The rooms page. Every change reloads it at the card that was changed, so it always shows what is stored.
{
  const showSaved = (typeId) => reloadTo(typeId ? `/rooms?saved=1#type-${typeId}` : "/rooms?saved=1");

  /** A text that is no plain number goes as it is, so that the server refuses it by name. */
  function readFee(text) {
    const digits = text.trim() || "0";
    return /^-?(\d+\.?\d*|\.\d+)$/.test(digits) && Number.isFinite(Number(digits)) ? Number(digits) : text;
  }

  /** A count is the integer that its digits spell; any other text goes as it is, for the same reason. */
  function readCount(text) {
    const digits = text.trim();
    return /^-?\d+$/.test(digits) ? Number(digits) : text;
  }

  function buildRoomTypeBody(fields) {
    const { name, kind, checkin_time, checkout_time, note } = fields;
    const body = { name, kind, checkin_time, checkout_time, note };
    if (kind === "dorm") return { ...body, beds_per_room: readCount(fields.beds_per_room) };
    return {
      ...body,
      base_guests: readCount(fields.base_guests),
      max_guests: readCount(fields.max_guests),
      extra_fee: readFee(fields.extra_fee),
    };
  }

  function bindKindToggle(form) {
    const { kind } = form.elements;
    const syncKindFields = () => {
      for (const group of form.querySelectorAll("[data-kind-field]")) {
        group.hidden = group.dataset.kindField !== kind.value;
      }
    };
    kind.addEventListener("change", syncKindFields);
    syncKindFields();
  }

  function wireTypeForm(form, method, url) {
    bindKindToggle(form);
    sendOnSubmit(form, {
      send: (fields) => api(method, url, buildRoomTypeBody(fields)),
      done: ({ id }) => showSaved(id),
    });
  }

  /** For a form that stays hidden until it is asked for. */
  function wireOpenAndCancel(form, openButton, cancelButton) {
    openButton.addEventListener("click", () => {
      form.hidden = false;
      firstField(form).focus();
    });
    cancelButton.addEventListener("click", () => {
      form.hidden = true;
      openButton.focus();
    });
  }

  function wireTypeDelete(card, url) {
    const button = card.querySelector("[data-rt-delete]");
    if (Number(button.dataset.rooms) > 0) {
      button.addEventListener("click", () => {
        const blocked = button.dataset.mBlocked;
        if (blocked) setMessage(ensureRowErr(card), blocked);
        else showRowErr(card, "has_rooms", {}, 409);
      });
    } else {
      sendOnConfirm(button, card, { send: () => api("DELETE", url), done: () => showSaved() });
    }
  }

  function wireAddRooms(form, typeId) {
    const preview = form.querySelector("[data-preview]");
    const showPreview = () => {
      const names = parseRoomNames(form.elements.names.value);
      preview.value = names ? fillPlaceholders(preview.dataset.mPreview, { n: names.length }) : "";
    };
    form.elements.names.addEventListener("input", showPreview);
    showPreview();

    sendOnSubmit(form, {
      send: (fields) => api("POST", "/api/rooms", { type_id: typeId, ...fields }),
      done: () => showSaved(typeId),
    });
  }

  function wireRoom(row, typeId) {
    const url = `/api/rooms/${encodeURIComponent(row.dataset.roomId)}`;
    const done = () => showSaved(typeId);

    for (const control of row.querySelectorAll(":scope > label > [name]")) {
      const send = (value) => api("PUT", url, { [control.name]: control.name === "beds" ? Number(value) : value });
      sendOnChange(control, row, { send, done });
    }

    const form = row.querySelector("[data-room-rename-form]");
    wireOpenAndCancel(form, row.querySelector("[data-room-rename]"), form.querySelector("[data-room-rename-cancel]"));
    sendOnSubmit(form, { send: (fields) => api("PUT", url, fields), done });

    sendOnConfirm(row.querySelector("[data-room-delete]"), row, { send: () => api("DELETE", url), done });
  }

  function wireCard(card) {
    const typeId = Number(card.dataset.typeId);
    const url = `/api/room-types/${typeId}`;

    const form = card.querySelector("[data-rt-edit-form]");
    wireOpenAndCancel(form, card.querySelector("[data-rt-edit]"), form.querySelector("[data-rt-cancel]"));
    wireTypeForm(form, "PUT", url);
    wireTypeDelete(card, url);
    wireAddRooms(card.querySelector("[data-rooms-add]"), typeId);
    for (const row of card.querySelectorAll("li[data-room-id]")) wireRoom(row, typeId);
  }

  for (const form of document.querySelectorAll("form[data-rt-add]")) wireTypeForm(form, "POST", "/api/room-types");
  document.querySelectorAll("section[data-type-id]").forEach(wireCard);
}
