// The settings page: a chosen country fills in its usual values, and an example shows how amounts will be written.
{
  /** The server draws the same number. */
  const EXAMPLE_AMOUNT = 1234567.891;
  const OTHER_COUNTRY = "XX";
  /** The fields that a preset holds under their own names. */
  const PRESET_FIELDS = [
    "currency",
    "decimals",
    "thousands_sep",
    "decimal_sep",
    "timezone",
    "phone_cc",
    "date_format",
    "week_start",
    "tax_name",
    "tax_rate",
    "tax_included",
  ];

  function formatExample(decimals, thousandsSeparator, decimalSeparator) {
    const [whole, fraction] = EXAMPLE_AMOUNT.toFixed(decimals).split(".");
    return whole.replace(/\B(?=(\d{3})+$)/g, thousandsSeparator) + (fraction ? decimalSeparator + fraction : "");
  }

  function updateExample(form) {
    const { decimals, thousands_sep: thousands, decimal_sep: point } = form.elements;
    form.querySelector("[data-example]").value = formatExample(Number(decimals.value), thousands.value, point.value);
  }

  function hasOption(select, value) {
    return [...select.options].some((option) => option.value === value);
  }

  /** A select that offers no such value keeps the one it has, rather than showing none. */
  function setField(control, value) {
    const text = String(value ?? "");
    if (control.type === "checkbox") control.checked = value;
    else if (control.tagName !== "SELECT" || hasOption(control, text)) control.value = text;
    control.removeAttribute("aria-invalid");
  }

  let presetsPromise;

  /** Asks the server once. A failure gives no presets, and the next call asks again. */
  function loadPresets() {
    presetsPromise ??= fetch("/api/presets/countries")
      .then((response) => (response.ok ? response.json() : Promise.reject(response)))
      .catch(() => {
        presetsPromise = undefined;
        return [];
      });
    return presetsPromise;
  }

  async function applyPreset(form, code) {
    if (!code || code === OTHER_COUNTRY) return;
    const preset = (await loadPresets()).find((candidate) => candidate.code === code);
    // Another country may have been chosen while the presets were on their way.
    if (!preset || form.elements.country.value !== code) return;

    for (const name of PRESET_FIELDS) setField(form.elements[name], preset[name]);
    setField(form.elements.default_lang, preset.lang);
    updateExample(form);
  }

  /** "CA" for "fr-CA". A subtag of one letter starts an extension, which holds no region. */
  function browserRegion() {
    const [, ...subtags] = (navigator.language || navigator.languages?.[0] || "").split(/[-_]/);
    let region = "";
    for (const subtag of subtags) {
      if (subtag.length === 1) break;
      if (/^[a-z]{2}$/i.test(subtag)) region = subtag.toUpperCase();
    }
    return region;
  }

  function wirePresets(form) {
    const { country, decimals, thousands_sep: thousands, decimal_sep: point } = form.elements;
    for (const select of [decimals, thousands, point]) select.addEventListener("change", () => updateExample(form));
    country.addEventListener("change", () => applyPreset(form, country.value));

    const region = browserRegion();
    if (!country.value && region !== OTHER_COUNTRY && hasOption(country, region)) {
      country.value = region;
      applyPreset(form, region);
    }
  }

  document.querySelectorAll("form[data-settings]").forEach(wirePresets);
}
