// The connect page shows a code only on a private network, so this file runs itself again in a network of its own: a
// namespace in which the loopback device, the only one, also has a private address. It needs no privileges.
import assert from "node:assert/strict";
import { execFileSync, spawnSync } from "node:child_process";
import { test } from "node:test";
import { expectText, story } from "./support/index.js";

const LAN_ADDRESS = "192.168.77.5";
const INSIDE = "--in-own-network";

function runInOwnNetwork() {
  const script = `ip link set lo up && ip address add ${LAN_ADDRESS} dev lo &&
    ip route add default dev lo src ${LAN_ADDRESS} && exec "$@"`;
  const command = ["--map-root-user", "--net", "sh", "-c", script, "sh", process.execPath, process.argv[1], INSIDE];
  const { NODE_TEST_CONTEXT, ...env } = process.env; // With it, the inner run would report in binary.
  const { status, error, stdout, stderr } = spawnSync("unshare", command, { env, encoding: "utf8" });
  assert.equal(status, 0, error ?? stdout + stderr);
}

async function scanCode(app) {
  const address = `http://${LAN_ADDRESS}:${new URL(app.url).port}/`;
  const page = await (await app.setUp()).open("/connect", { colorScheme: "dark" });
  await expectText(page.locator(".url"), address);

  const screen = await page.screenshot();
  const scanned = execFileSync("zbarimg", ["--quiet", "--nodbus", "--raw", "png:-"], { input: screen });
  assert.equal(String(scanned).trim(), address);
}

const NAME = "the connect page's code, scanned off the screen, is the PC's address on the network";
if (process.argv.includes(INSIDE)) story(NAME, scanCode, { listen: "0.0.0.0:0" });
else test(NAME, runInOwnNetwork);
