// The frame of a test of the desktop program, on either system.
import assert from "node:assert/strict";
import { test } from "node:test";
import { reservePort } from "./port.js";
import { soon } from "./virtual-desktop.js";

/** Makes `story(name, tell, options)`: a test that runs `tell(pc, t)` on a new `Pc`, between `install` and `stop`. */
export function storiesOn(Pc) {
  return (name, tell, options = {}) =>
    test(name, async (t) => {
      const releasePort = await reservePort();
      const pc = new Pc();
      try {
        await pc.install(options);
        await tell(pc, t);
      } finally {
        await pc.stop().finally(releasePort);
      }
    });
}

export function expectExit(program, status) {
  return soon(() => assert.equal(program.status, status, `exit status ${program.status}; ${program.errors}`));
}

/** Waits for a line on the program's standard error, where the toolkit may write warnings of its own too. */
export function expectLogged(program, line) {
  return soon(() => assert.ok(program.errors.split(/\r?\n/).includes(line), `"${line}" in: ${program.errors}`));
}
