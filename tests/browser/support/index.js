// All that a browser test needs:
//
//   story("a cleaner's phone opens at home", async (app) => {
//     await app.setUp();
//     const cleaner = await app.addUser("cleaner");
//     const page = await cleaner.open("/login", PHONE);
//     await expectAddress(page, "/");
//   });
//
// Run one file with `node --test tests/browser/NAME.test.js`. VENDALUNE_BIN_DIR names the folder of the programs.
import assert from "node:assert/strict";
import { test } from "node:test";
import { App } from "./app.js";
import { startServer } from "./server.js";

export { PASSWORD } from "./app.js";
export { PC, PHONE } from "./browser.js";
export { eventually, expectAddress, expectText, text, untilLoaded } from "./expect.js";
export { fill, submit } from "./forms.js";

/**
 * A test on a fresh installation, given as `tell(app, t)`. It also fails when any page raises a script error or
 * violates the content-security policy. With `lan`, an IP address, the browser opens the pages at that address, as a
 * phone on the Wi-Fi does, and reaches the server on this machine through it as a proxy.
 */
export function story(name, tell, { lan, ...serverOptions } = {}) {
  test(name, async (t) => {
    const server = await startServer(serverOptions);
    const app = new App(server, { lan });
    try {
      await tell(app, t);
    } finally {
      // A broken script or a crashed server is the likelier cause of whatever else failed, so these failures win.
      await app.closeDevices().finally(server.stop);
      assert.deepEqual(app.problems, []);
    }
  });
}
