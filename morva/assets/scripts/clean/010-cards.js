// The card of one room or bed on the cleaning page.

const MAX_NOTE_LENGTH = 200;

const isDirty = (row) => row.state === "dirty";

function drawTags(row) {
  const applies = {
    cl_arrives_today: row.arrives_today,
    cl_left_today: row.departed_today,
    cl_leaves_today: row.departs_today && !row.departed_today,
    cl_occupied: row.occupied,
    cl_repair: row.repair,
  };
  const keys = Object.keys(applies).filter((key) => applies[key]);
  const tags = keys.map((key) => makeElement("span", { "data-tag": key }, VDB.t(key)));
  return tags.length > 0 && makeElement("p", { class: "cl-tags" }, tags);
}

function drawStateButton(row, update) {
  const state = isDirty(row) ? "clean" : "dirty";
  const attributes = { class: "cl-big", type: "button", [`data-${state}`]: true };
  const button = makeElement("button", attributes, VDB.t(`cl_mark_${state}`));
  onSingleClick(button, () => update({ state }));
  return button;
}

/** Gives the note button and the form that it opens. */
function drawNoteEditor(row, update) {
  const opener = makeElement("button", { class: "cl-note-btn", type: "button", "data-note": true }, VDB.t("cl_note"));
  const note = makeElement("input", { name: "note", maxlength: MAX_NOTE_LENGTH, value: row.note });
  const repair = makeElement("input", { type: "checkbox", name: "repair", checked: row.repair });
  const cancel = makeElement("button", { type: "button" }, VDB.t("rt_cancel"));
  const form = makeElement(
    "form",
    { class: "cl-form", hidden: true },
    makeElement("label", {}, VDB.t("cl_note"), note),
    makeElement("label", {}, repair, " ", VDB.t("cl_repair")),
    makeElement("button", { type: "submit" }, VDB.t("cl_save")),
    cancel,
  );

  function close() {
    form.hidden = true;
    form.reset();
    opener.focus();
  }

  opener.addEventListener("click", () => {
    form.hidden = !form.hidden;
    if (!form.hidden) note.focus();
  });
  cancel.addEventListener("click", close);
  form.addEventListener("keydown", (event) => {
    if (event.key !== "Escape") return;
    // This Escape has closed the form; a watcher further up must not take it for its own as well.
    event.stopPropagation();
    close();
  });
  form.addEventListener("submit", (event) => {
    event.preventDefault();
    update({ note: note.value.trim(), repair: repair.checked });
  });
  return [opener, form];
}

/** `update(fields)` stores a change of the unit. */
function drawCard(row, update) {
  return makeElement(
    "article",
    { class: "cl-unit", id: `u-${row.unit}`, tabindex: -1, "data-unit": row.unit },
    makeElement(
      "div",
      { class: "cl-top" },
      makeElement("h2", {}, unitName(row)),
      makeElement("span", { class: "badge", "data-state": row.state }, VDB.t(`cl_${row.state}`)),
    ),
    drawTags(row),
    row.note !== "" && makeElement("p", { class: "cl-note" }, row.note),
    drawStateButton(row, update),
    drawNoteEditor(row, update),
  );
}
