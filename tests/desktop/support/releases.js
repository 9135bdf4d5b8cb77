// What the update tests of both systems share.
import assert from "node:assert/strict";
import { readFile, writeFile } from "node:fs/promises";
import path from "node:path";
import { BIN_DIR } from "../../browser/support/server.js";
import { sign } from "./minisign.js";
import { soon } from "./virtual-desktop.js";

export const NEXT_VERSION = "90.1.0";

/** The secret half of the key that the program "vendalune-test-key" trusts. */
const TEST_KEY = path.resolve(BIN_DIR, "test-key.key");

/** Resolves to a release for `UpdateServer.publish`. The signing is done in `folder`. */
export async function signRelease(folder, { platform, download, secretKey = TEST_KEY }) {
  const file = path.join(folder, "release");
  await writeFile(file, download);
  return { version: NEXT_VERSION, platform, download, signature: await sign(file, secretKey) };
}

export const redirectTo = (location) => (_, response) => response.writeHead(302, { location }).end();

export const expectOffer = (owner, version) =>
  soon(async () => assert.equal((await owner.api("GET", "/api/update")).available?.version, version));

export async function expectFile(file, content) {
  assert.ok((await readFile(file)).equals(content), `the content of ${file}`);
}
