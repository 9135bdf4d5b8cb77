// What a device remembers for itself.

/** Gives `use(localStorage)`. Storage may be blocked, full or garbled; that gives null, and the page works on. */
function withStorage(use) {
  try {
    return use(localStorage);
  } catch {
    return null;
  }
}

/** The look page switches the bottom bar of a booking's page off and on. */
const BOTTOM_BAR_KEY = "vd.look.bottombar";

function wantsBottomBar() {
  return withStorage((storage) => storage.getItem(BOTTOM_BAR_KEY)) !== "0";
}
