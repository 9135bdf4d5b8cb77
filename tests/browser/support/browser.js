// The machine's Chromium, started once for each test file, and the devices that it plays.
import { existsSync } from "node:fs";
import path from "node:path";
import { after } from "node:test";
import { chromium } from "playwright-core";
import { PATIENCE_MS } from "./expect.js";

export const PC = { viewport: { width: 1280, height: 800 } };
export const PHONE = { viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true };

let launched;
after(async () => (await launched)?.close());

function findChromium() {
  const folders = process.env.PATH.split(path.delimiter);
  const candidates = folders.flatMap((folder) =>
    ["chromium", "chromium-browser"].map((name) => path.join(folder, name)),
  );
  const found = candidates.find(existsSync);
  if (!found) throw new Error("chromium is not on the PATH");
  return found;
}

/**
 * A device with cookies and storage of its own; `options` are those of Playwright's `newContext`. Every script error
 * and content-security violation on its pages is passed to `onProblem`.
 */
export async function newDevice(options, onProblem) {
  launched ??= chromium.launch({
    executablePath: findChromium(),
    args: ["--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1"], // Tests never leave the machine.
  });
  const device = await (await launched).newContext({ ...PC, locale: "en-US", ...options });
  device.setDefaultTimeout(PATIENCE_MS);
  device.on("weberror", (failure) => onProblem(`script error: ${failure.error().stack || failure.error()}`));
  device.on("console", (entry) => {
    if (/Content.Security.Policy/i.test(entry.text())) onProblem(entry.text());
  });
  return device;
}
