import assert from "node:assert/strict";
import { copyFile, readFile } from "node:fs/promises";
import path from "node:path";
import { newSecretKey } from "../desktop/support/minisign.js";
import { expectFile, expectOffer, NEXT_VERSION, redirectTo, signRelease } from "../desktop/support/releases.js";
import {
  BASE_URL,
  BIN_DIR,
  expectExit,
  expectLogged,
  hostPath,
  INSTALLER,
  PROGRAM,
  soon,
  story,
} from "./support/index.js";

// Wine has no words for WinHTTP's errors.
const REDIRECT_FAILED = "Windows reported a failure. (error 12156)";
const SECURE_CHANNEL_ERROR = "Windows reported a failure. (error 12157)";

story(
  "updates",
  async (pc, t) => {
    const { windows, updates } = pc;
    const { home } = windows.desktop;
    const newRelease = (download, secretKey) => signRelease(home, { platform: "windows-x86_64", download, secretKey });

    // The old version is the build that trusts the tests' key, and the new one is the product.
    const executable = hostPath(pc.executable);
    await copyFile(path.resolve(BIN_DIR, "vendalune-test-key.exe"), executable);
    const old = await readFile(executable);
    const release = await newRelease(await readFile(INSTALLER));
    const strangers = await newRelease(release.download, await newSecretKey(home));

    updates.publish(release);
    const program = await pc.start("--minimized");
    const { owner, expectDataKept } = await pc.takeBooking();
    const install = async () => {
      await expectOffer(owner, NEXT_VERSION);
      await owner.api("POST", "/api/update/install", {});
    };

    const plainHttp = updates.url("/download").replace("https:", "http:");
    const replyWith = (file, reply) => () => updates.replies.set(file, reply);
    const refusals = [
      ["a tampered download", replyWith("/download", old), "the signature does not match the download"],
      ["another key's signature", () => updates.publish(strangers), "the signature was made with another key"],
      ["an untrusted certificate", () => updates.useCertificate({ trusted: false }), SECURE_CHANNEL_ERROR],
      ["another server's certificate", () => updates.useCertificate({ ip: "127.0.0.2" }), SECURE_CHANNEL_ERROR],
      ["a plain HTTP address", () => updates.publish({ ...release, url: plainHttp }), "the address is not HTTPS"],
      ["a redirect to plain HTTP", replyWith("/download", redirectTo(plainHttp)), REDIRECT_FAILED],
      ["a missing download", replyWith("/download", undefined), "the server answered 404"],
      ["an oversized manifest", replyWith("/latest.json", " ".repeat(2 ** 20 + 1)), "the reply is too large"],
    ];
    for (const [name, spoil, reason] of refusals) {
      await t.test(`${name} is refused, and the program keeps running`, async () => {
        updates.publish(release);
        await updates.useCertificate();
        await spoil();
        program.errors = "";
        await install();
        await expectLogged(program, `update install failed: ${reason}`);
        await expectDataKept();
        await expectFile(executable, old);
      });
    }

    await t.test("when the installer cannot be started, the old program starts again", async () => {
      updates.publish(await newRelease("MZ, but no program"));
      await install();
      await expectExit(program, 0);
      assert.match(program.errors, /update install failed: .*\(error \d+\)/);
      await windows.expectBrowsed([BASE_URL]);
      await expectDataKept();
    });

    await t.test("a signed installer replaces the program and starts it on the same data", async () => {
      updates.publish({ ...release, url: updates.url("/moved?from=old") });
      updates.replies.set("/moved?from=old", redirectTo(updates.url("/download")));
      await install();
      await soon(async () => expectFile(executable, await readFile(PROGRAM)));
      await windows.expectBrowsed([BASE_URL, BASE_URL]);
      await expectDataKept();
    });
  },
  { folder: "C:\\내 프로그램\\Vendalune" },
);
