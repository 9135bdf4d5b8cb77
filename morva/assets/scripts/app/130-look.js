// The look page. Its choices stay on this device: they are applied at once, stored, and applied to every later page by
// look.js.
for (const form of document.querySelectorAll("form[data-look]")) {
  const LOOK_KEY = "vd-look";
  const DEFAULT_LOOK = { mode: "system", accent: "#2563eb", font: "system", size: 1 };
  // prettier-ignore
  const CANDIDATE_FONTS = [
    "Arial", "Helvetica", "Verdana", "Tahoma", "Trebuchet MS", "Georgia", "Times New Roman", "Courier New", "Segoe UI",
    "Calibri", "Cambria", "Consolas", "Roboto", "Open Sans", "Noto Sans", "Noto Serif", "Lato", "Ubuntu", "Inter",
    "Helvetica Neue", "Avenir", "Menlo", "Monaco", "Malgun Gothic", "Nanum Gothic", "NanumGothic", "Nanum Myeongjo",
    "Noto Sans KR", "Apple SD Gothic Neo", "Batang", "Gulim", "Yu Gothic", "Meiryo", "Hiragino Sans", "Noto Sans JP",
    "MS Gothic", "Microsoft YaHei", "PingFang SC", "SimSun", "Noto Sans SC", "Microsoft JhengHei", "PingFang TC",
    "Noto Sans TC", "Leelawadee UI", "Thonburi", "Noto Sans Thai", "Nirmala UI", "Kohinoor Devanagari",
    "Noto Sans Devanagari",
  ];

  const root = document.documentElement;
  const fields = form.elements;
  let look = loadLook();

  function loadLook() {
    const { mode, accent, font, size } = withStorage((storage) => JSON.parse(storage.getItem(LOOK_KEY))) ?? {};
    return {
      mode: ["system", "light", "dark"].includes(mode) ? mode : DEFAULT_LOOK.mode,
      accent: typeof accent === "string" && /^#[0-9a-f]{6}$/i.test(accent) ? accent.toLowerCase() : DEFAULT_LOOK.accent,
      font: typeof font === "string" && font.length > 0 && font.length <= 120 ? font : DEFAULT_LOOK.font,
      size: Number.isFinite(size) && size >= 0.5 && size <= 3 ? size : DEFAULT_LOOK.size,
    };
  }

  /** Browsers do not say which fonts they have; one that is missing measures the same as its fallback. */
  function installedFonts() {
    const context = document.createElement("canvas").getContext("2d");
    if (!context || !document.fonts) return [];
    const widthIn = (families) => {
      context.font = `16px ${families}`;
      return context.measureText("mmmmmmmmmmlliWg0Oq한글日本語中文ไทยहि").width;
    };
    const fallbacks = ["monospace", "serif", "sans-serif"].map((generic) => [generic, widthIn(generic)]);
    return CANDIDATE_FONTS.filter(
      (font) =>
        document.fonts.check(`16px "${font}"`) &&
        fallbacks.some(([generic, width]) => widthIn(`"${font}", ${generic}`) !== width),
    );
  }

  function offerFonts(fonts) {
    const offered = new Set([...fields.font.options].map(({ value }) => value));
    for (const font of new Set(fonts)) {
      if (!offered.has(font)) fields.font.add(new Option(font, font));
    }
  }

  function fillForm() {
    fields.mode.value = look.mode;
    for (const radio of fields.accent) radio.checked = radio.value === look.accent;
    fields.accent_custom.value = look.accent;
    offerFonts([look.font]);
    fields.font.value = look.font;
    fields.size.value = look.size;
  }

  /**
   * Unlike look.js, this trusts the look, whose values come from the form's own controls or passed loadLook: a stored
   * size between the steps applies too, and a font name is quoted as it is rather than cleaned.
   */
  function applyLook({ mode, accent, font, size }) {
    root.dataset.mode = mode;
    root.style.setProperty("--accent", accent);
    root.style.setProperty("--fz", size);
    if (font === DEFAULT_LOOK.font) root.style.removeProperty("--font");
    else root.style.setProperty("--font", `"${font.replace(/[\\"]/g, "\\$&")}", sans-serif`);
  }

  function choose(change) {
    look = { ...look, ...change };
    applyLook(look);
    withStorage((storage) => storage.setItem(LOOK_KEY, JSON.stringify(look)));
  }

  function onEdit({ target: { name, value, checked } }) {
    switch (name) {
      case "mode":
      case "font":
        return choose({ [name]: value });
      case "size":
        return choose({ size: Number(value) });
      case "accent":
        fields.accent_custom.value = value;
        return choose({ accent: value });
      case "accent_custom":
        for (const radio of fields.accent) radio.checked = false;
        return choose({ accent: value });
      case "bottom_bar":
        return withStorage((storage) => storage.setItem(BOTTOM_BAR_KEY, checked ? "1" : "0"));
    }
  }

  function resetLook() {
    withStorage((storage) => storage.removeItem(LOOK_KEY));
    delete root.dataset.mode;
    for (const variable of ["--accent", "--font", "--fz"]) root.style.removeProperty(variable);
    look = DEFAULT_LOOK;
    fillForm();
  }

  function wireMoreFonts(button) {
    button.hidden = !("queryLocalFonts" in window);
    button.addEventListener("click", async () => {
      button.disabled = true;
      const fonts = await window.queryLocalFonts().catch(() => []); // The user may refuse.
      offerFonts(fonts.map(({ family }) => family).sort());
      button.disabled = false;
    });
  }

  offerFonts(installedFonts());
  fillForm();
  fields.bottom_bar.checked = wantsBottomBar();

  form.addEventListener("input", onEdit);
  form.addEventListener("change", onEdit);
  form.addEventListener("submit", (event) => event.preventDefault());
  form.querySelector("[data-look-reset]").addEventListener("click", resetLook);
  wireMoreFonts(form.querySelector("[data-look-more-fonts]"));
}
