// Remembers this tab's last script errors for the next bug report. It comes first, so that it hears of all that follow.
const SCRIPT_ERRORS_KEY = "vd-js-errors";
const SCRIPT_ERRORS_KEPT = 10;

/** The remembered errors, {msg, src, line}, oldest first. */
function rememberedScriptErrors() {
  try {
    const errors = JSON.parse(sessionStorage.getItem(SCRIPT_ERRORS_KEY));
    return Array.isArray(errors) ? errors.slice(-SCRIPT_ERRORS_KEPT) : [];
  } catch {
    return [];
  }
}

{
  const MAX_MESSAGE_LENGTH = 300;
  /** What a cut through an emoji leaves. The server would refuse every report that holds one. */
  const HALF_CHARACTERS = /\p{Surrogate}/gu;

  /** Without the query, which may hold a search for a guest. */
  function pathOf(address) {
    try {
      return new URL(address, location.href).pathname;
    } catch {
      return address.split(/[?#]/)[0];
    }
  }

  function remember(cause, address, line) {
    try {
      const msg = String(cause).slice(0, MAX_MESSAGE_LENGTH).replace(HALF_CHARACTERS, "");
      const errors = [...rememberedScriptErrors(), { msg, src: address ? pathOf(address) : "", line: line || 0 }];
      sessionStorage.setItem(SCRIPT_ERRORS_KEY, JSON.stringify(errors.slice(-SCRIPT_ERRORS_KEPT)));
    } catch {
      // Without storage nothing is remembered. An error thrown here would only come back here.
    }
  }

  addEventListener("error", (event) => {
    remember(event.message || event.error?.message || "error", event.filename, event.lineno);
  });
  addEventListener("unhandledrejection", ({ reason }) => remember(reason?.message || reason));
}
