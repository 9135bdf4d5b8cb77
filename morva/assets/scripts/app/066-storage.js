// What a device remembers for itself.

/** Gives `use(localStorage)`. Storage may be blocked, full or garbled; that gives null, and the page works on. */
function withStorage(use) {
  try {
    return use(localStorage);
  } catch {
    return null;
  }
}
