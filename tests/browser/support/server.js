// Runs vendalune-serve on a free loopback port with a data folder of its own.
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { once } from "node:events";
import { mkdtemp, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import path from "node:path";
import { createInterface } from "node:readline";
import { fileURLToPath } from "node:url";

export const BIN_DIR = process.env.VENDALUNE_BIN_DIR ?? fileURLToPath(new URL("../../../build/bin", import.meta.url));

/** Resolves to {url, dataFolder, stop} once the server listens. `stop` fails unless the server ends in good order. */
export async function startServer({ program = "vendalune-serve", listen = "127.0.0.1:0" } = {}) {
  const home = await mkdtemp(path.join(tmpdir(), "vendalune-test-"));
  const server = spawn(path.resolve(BIN_DIR, program), ["--listen", listen], {
    env: { ...process.env, APPDATA: home },
    stdio: ["ignore", "pipe", "inherit"],
  });
  const ended = once(server, "exit")
    .then(([code, signal]) => signal ?? code)
    .finally(() => rm(home, { recursive: true, force: true }));

  const [url] = await Promise.race([
    once(createInterface({ input: server.stdout }), "line"),
    ended.then((status) => assert.fail(`the server ended with ${status} before it listened`)),
  ]);

  async function stop() {
    server.kill("SIGTERM");
    assert.equal(await ended, 0, "the server's exit status");
  }
  return { url, dataFolder: path.join(home, "Vendalune"), stop };
}
