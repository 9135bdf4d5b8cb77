// The settings page: one form that is saved as a whole and stays on the screen.
{
  const INTEGER_FIELDS = new Set(["decimals", "day_boundary_hour", "week_start", "child_free_age"]);
  /** The amount fields, with what each means when it is left empty. */
  const EMPTY_AMOUNTS = new Map([
    ["tax_rate", null],
    ["city_tax_amount", 0],
  ]);
  /** The settings that are made up of one select for each weekday, with the start of those selects' names. */
  const BY_DAY_PREFIXES = new Map([
    ["checkin_by_day", "checkin_day_"],
    ["checkout_by_day", "checkout_day_"],
  ]);

  function weekdaySelects(form, setting) {
    return [...form.querySelectorAll(`select[name^="${BY_DAY_PREFIXES.get(setting)}"]`)];
  }

  /** A text that is no number goes as it is, so that the server refuses it by name. */
  function valueOf({ name, type, value, checked }) {
    if (type === "checkbox") return checked;
    if (INTEGER_FIELDS.has(name)) {
      const number = Number.parseInt(value, 10);
      return Number.isNaN(number) ? value : number;
    }
    if (!EMPTY_AMOUNTS.has(name)) return value;
    if (!value.trim()) return EMPTY_AMOUNTS.get(name);
    return Number.isFinite(Number(value)) ? Number(value) : value;
  }

  function buildBody(form) {
    const controls = [...form.querySelectorAll("[name]")].filter((control) => !control.closest("[data-day]"));
    const body = Object.fromEntries(controls.map((control) => [control.name, valueOf(control)]));
    for (const setting of BY_DAY_PREFIXES.keys()) {
      const chosen = weekdaySelects(form, setting).filter(({ value }) => value);
      body[setting] = Object.fromEntries(chosen.map(({ name, value }) => [name.at(-1), value]));
    }
    return body;
  }

  function refusedControl(form, field) {
    if (!BY_DAY_PREFIXES.has(field)) return form.elements.namedItem(field);
    const selects = weekdaySelects(form, field);
    return selects.find(({ value }) => value) ?? selects[0];
  }

  /** The form is long, so a refusal is repeated under the field that it is about. */
  function showRefusal(form, { body, status }) {
    const line = findFormErr(form);
    const control = status === 400 && body.field && refusedControl(form, body.field);
    if (!control) {
      setMessage(line, message(line, body, status));
      return;
    }

    const repeated = makeElement("p", { class: "field-err", role: "alert", "data-field-err": true });
    control.closest("label").after(repeated);
    control.closest("details")?.setAttribute("open", "");
    showErr(form, null, body, status, control.name);
    repeated.textContent = line.textContent;
  }

  function wireSaving(form) {
    const line = findFormErr(form);
    sendOnSubmit(form, {
      send() {
        for (const repeated of form.querySelectorAll("[data-field-err]")) repeated.remove();
        return api("PUT", "/api/settings", buildBody(form));
      },
      done() {
        setMessage(line, line.dataset.mSaved, { ok: true });
        setSubmitting(form, false);
      },
      failed: (reply) => showRefusal(form, reply),
    });
    // The line is always in sight, and must not call an edit saved.
    form.addEventListener("input", () => {
      if (line.classList.contains("ok")) setMessage(line, "");
    });
  }

  document.querySelectorAll("form[data-settings]").forEach(wireSaving);
}
