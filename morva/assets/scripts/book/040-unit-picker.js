// The new booking's list of rooms and beds. What the user chose outlives a change of dates wherever it is still free.

class UnitPicker {
  #list;
  #message;
  /** The keys of the ticked units, and the guests chosen by unit key. */
  #wanted;
  #guests = new Map();

  constructor(fieldset, wantedKeys) {
    this.#wanted = new Set(wantedKeys);
    this.#message = fieldset.querySelector("[data-units-msg]");
    this.#list = fieldset.appendChild(makeElement("div", { "data-unit-list": true }));
  }

  /** The ticked units in the order of the list, as {unit, guests}. */
  get choices() {
    return [...this.#list.querySelectorAll('[name="unit"]:checked')].map(({ value: unit }) => ({
      unit,
      guests: Number(this.guestMenuOf(unit)?.value ?? 1),
    }));
  }

  get firstFreeCheckbox() {
    return this.#list.querySelector('[name="unit"]:enabled');
  }

  checkboxOf(unitKey) {
    return this.#list.querySelector(`[name="unit"][value="${unitKey}"]`);
  }

  guestMenuOf(unitKey) {
    return this.#list.querySelector(`[name="guests_${unitKey}"]`);
  }

  showMessage(text) {
    this.#list.replaceChildren();
    this.#message.textContent = text;
  }

  showUnits(units) {
    for (const { unit } of units.filter(({ free }) => !free)) this.#wanted.delete(unit);
    this.showMessage(units.some(({ free }) => free) ? "" : VDB.t("bn_none_free"));
    for (const run of runsOfType(units)) {
      const heading = makeElement("h3", { class: "unit-type" }, run[0].type);
      const rows = run.map((unit) => this.#drawRow(unit));
      this.#list.append(makeElement("div", { class: "unit-group" }, heading, rows));
    }
  }

  #drawRow(unit) {
    const key = unit.unit;
    const checkbox = makeElement("input", { type: "checkbox", name: "unit", value: key, disabled: !unit.free });
    const label = makeElement("label", {}, checkbox, ` ${unitChoiceLabel(unit)}`);
    const row = makeElement("div", { class: "unit-row" }, label);
    const showGuestMenu = () => {
      row.querySelector(".unit-guests")?.remove();
      if (checkbox.checked && !isBed(key)) row.append(this.#drawGuestMenu(unit));
    };

    checkbox.addEventListener("change", () => {
      if (checkbox.checked) this.#wanted.add(key);
      else this.#wanted.delete(key);
      showGuestMenu();
    });
    checkbox.checked = this.#wanted.has(key);
    showGuestMenu();
    return row;
  }

  #drawGuestMenu(room) {
    const name = VDB.t("book_guests");
    const options = guestOptions(room, this.#guests.get(room.unit));
    const menu = makeElement("select", { name: `guests_${room.unit}`, "aria-label": name }, options);
    menu.addEventListener("change", () => this.#guests.set(room.unit, Number(menu.value)));
    const limit = VDB.fmt("book_max_fmt", { max: roomLimits(room).max });
    return makeSpan("unit-guests", `${name} `, menu, ` ${limit}`);
  }
}
