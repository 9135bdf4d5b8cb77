// The form that changes a booking's dates and rooms: one row for each line.

/** The codes that refuse a line because of its unit. */
const UNIT_REFUSALS = ["taken", "not_sellable", "hostel_mode_off", "gender_room"];

class LineRow {
  #form;
  #newest = newestOnly();
  #loadedStay = null;

  constructor(element, form) {
    this.element = element;
    this.fields = Object.fromEntries([...element.querySelectorAll("[name]")].map((field) => [field.name, field]));
    this.#form = form;

    const { arrive, depart, unit } = this.fields;
    arrive.addEventListener("change", () => {
      keepDepartureAfterArrival(this.fields);
      this.loadUnits();
    });
    depart.addEventListener("change", () => this.loadUnits());
    unit.addEventListener("change", () => this.#drawGuestMenu());
  }

  /** The row as a line of the request. */
  get line() {
    const { unit, arrive, depart, guests } = this.fields;
    const { lineId } = this.element.dataset;
    return {
      ...(lineId && { id: Number(lineId) }),
      unit: unit.value,
      arrive: arrive.value,
      depart: depart.value,
      ...(guests.value && { guests: isBed(unit.value) ? 1 : Number(guests.value) }),
    };
  }

  /** A row for a new line with the same dates, and no unit yet. */
  copy() {
    const element = this.element.cloneNode(true);
    delete element.dataset.lineId;
    clearMarks(element);
    const row = new LineRow(element, this.#form);
    row.fields.unit.replaceChildren();
    for (const name of ["arrive", "depart"]) row.fields[name].value = this.fields[name].value;
    return row;
  }

  async loadUnits() {
    const stay = readStay(this.fields);
    if (!stay || stayKey(stay) === this.#loadedStay) return;
    this.#loadedStay = stayKey(stay);

    const reply = await this.#newest(fetchAvailability(stay, bookingId));
    if (reply?.ok) {
      this.#drawUnitMenu(reply.data.units);
    } else if (reply) {
      this.#loadedStay = null;
      VDB.showError(this.#form);
    }
  }

  /** The row keeps its unit even when that is taken on the new dates: only the user moves a guest. */
  #drawUnitMenu(units) {
    const menu = this.fields.unit;
    const inUse = [...this.#form.querySelectorAll('[name="unit"]')].map(({ value }) => value);
    const chosen =
      units.find(({ unit }) => unit === menu.value) ?? units.find(({ unit, free }) => free && !inUse.includes(unit));

    const drawOption = (unit) =>
      makeElement("option", { value: unit.unit, disabled: !unit.free }, unitChoiceLabel(unit));
    const drawGroup = (run) => makeElement("optgroup", { label: run[0].type }, run.map(drawOption));
    menu.replaceChildren(...runsOfType(units).map(drawGroup));
    menu.value = chosen?.unit ?? "";
    menu.dispatchEvent(new Event("change", { bubbles: true }));
  }

  #drawGuestMenu() {
    const { unit, guests } = this.fields;
    const room = knownUnits.get(unit.value);
    guests.hidden = guests.closest("label").hidden = isBed(unit.value);
    if (room && !isBed(unit.value)) guests.replaceChildren(...guestOptions(room, Number(guests.value)));
  }
}

function wireLinesForm(form) {
  const storedRows = [...form.querySelectorAll("[data-line-row]")];
  let rows = [];

  /** Nothing of a cancelled edit may ride along with the next, least of all the removal of a room. */
  function startFromStoredRows() {
    for (const element of form.querySelectorAll("[data-line-row]")) element.remove();
    rows = storedRows.map((element) => new LineRow(element.cloneNode(true), form));
    form.prepend(...rows.map((row) => row.element));
    for (const row of rows) row.loadUnits();
    showRemoveButtons();
  }

  function showRemoveButtons() {
    for (const button of form.querySelectorAll("[data-line-remove]")) button.hidden = rows.length < 2;
  }

  function addRow() {
    const row = rows[0].copy();
    rows.at(-1).element.after(row.element);
    rows.push(row);
    row.loadUnits();
  }

  function removeRow(element) {
    rows = rows.filter((row) => row.element !== element);
    element.remove();
  }

  function refused(answer) {
    const menu = rows[answer.line]?.fields.unit;
    showRefusal(form, answer, {
      unitKey: answer.unit ?? menu?.value,
      room: menu?.selectedOptions[0]?.text,
      field: UNIT_REFUSALS.includes(answer.error) ? menu : undefined,
    });
  }

  openFormWith(document.querySelector("[data-edit-lines]"), form, startFromStoredRows);
  form.addEventListener("click", ({ target }) => {
    if (target.matches("[data-line-add]")) addRow();
    if (target.matches("[data-line-remove]")) removeRow(target.closest("[data-line-row]"));
    showRemoveButtons();
  });
  submitWith(form, {
    send: () => changeBooking("PUT", "/lines", { lines: rows.map((row) => row.line) }),
    done: showSaved,
    refused,
  });
}
