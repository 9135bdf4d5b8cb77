// Applies the look chosen on this device. Runs in the head, before the style sheet, so that a page never flashes in
// the wrong colours. What is stored is not trusted: a value that does not fit is left out and the rest still applies.
(() => {
  "use strict";

  const MODES = ["system", "light", "dark"];
  const SIZES = [0.9, 1, 1.1, 1.25, 1.4];
  const root = document.documentElement;

  function applyFont(font) {
    if (font === "system") {
      root.style.removeProperty("--font");
      return;
    }
    const family = font
      .replace(/[\u0000-\u001f\u007f-\u009f"'\\;{}<>]/g, "")
      .trim()
      .slice(0, 100);
    if (family) root.style.setProperty("--font", `"${family}", system-ui, sans-serif`);
  }

  /** Applies a look, {mode, accent, font, size}, to the page. */
  window.vdApplyLook = (look) => {
    const { mode, accent, font, size } = look ?? {};
    if (MODES.includes(mode)) root.dataset.mode = mode;
    if (typeof accent === "string" && /^#[0-9a-f]{6}$/i.test(accent)) root.style.setProperty("--accent", accent);
    if (typeof font === "string") applyFont(font);
    if (SIZES.includes(size)) root.style.setProperty("--fz", size);
  };

  try {
    window.vdApplyLook(JSON.parse(localStorage.getItem("vd-look")));
  } catch {
    // Storage that is blocked or garbled leaves the default look.
  }
})();
