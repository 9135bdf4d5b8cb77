// Assertions that wait for the page to catch up, and the catalogue texts to hold it against.
import assert from "node:assert/strict";
import { readdirSync, readFileSync } from "node:fs";
import { setTimeout } from "node:timers/promises";

/** How long anything may take before it counts as never happening; generous, for a busy machine. */
export const PATIENCE_MS = 15_000;

/** Repeats `check` until it no longer throws; when patience runs out, its last failure is the test's. */
export async function eventually(check, patienceMs = PATIENCE_MS) {
  const deadline = Date.now() + patienceMs;
  for (;;) {
    try {
      return await check();
    } catch (failure) {
      if (Date.now() > deadline) throw failure;
      await setTimeout(20);
    }
  }
}

/** The element's visible text comes to equal a string or match a regular expression. */
export function expectText(locator, expected) {
  const compare = expected instanceof RegExp ? assert.match : assert.equal;
  return eventually(async () => compare((await locator.innerText()).trim(), expected));
}

/** The page comes to be at `address` (path, query and fragment), with its scripts run. */
export function expectAddress(page, address) {
  return eventually(async () => {
    const actual = await page.evaluate(() => [location.href.slice(location.origin.length), document.readyState]);
    assert.deepEqual(actual, [address, "complete"]);
  });
}

/** Does `action` and waits for the page that it loads, which may well have the same address. */
export async function untilLoaded(page, action) {
  await Promise.all([page.waitForEvent("load"), action()]);
}

/** A catalogue text with its {placeholders} filled, so that tests do not depend on wording. */
export function text(key, values = {}, language = "en") {
  const folder = new URL(`../../../morva/assets/texts/${language}/`, import.meta.url);
  const chunks = readdirSync(folder).map((file) => JSON.parse(readFileSync(new URL(file, folder), "utf8")));
  const found = Object.assign({}, ...chunks)[key];
  assert.ok(found, `the ${language} catalogue has no text ${key}`);
  return found.replace(/\{(\w+)\}/g, (placeholder, name) => values[name] ?? placeholder);
}
