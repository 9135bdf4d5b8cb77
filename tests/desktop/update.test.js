import assert from "node:assert/strict";
import { readdir, readFile } from "node:fs/promises";
import path from "node:path";
import { expectExit, expectLogged, newRelease, soon, story, text, TITLE, WITH_TEST_KEY } from "./support/index.js";
import { childrenOf } from "./support/processes.js";
import { newSecretKey } from "./support/minisign.js";
import { expectFile, expectOffer, NEXT_VERSION, redirectTo } from "./support/releases.js";

story(
  "an offer reaches the tray and the home page, and installing it restarts the new program on the same data",
  async (pc) => {
    const { desktop, screen, updates } = pc;
    const release = await newRelease(pc);
    const notes = JSON.stringify({ ko: ["더 빠른 달력"], en: ["A faster calendar"] });
    updates.publish({ ...release, notes, url: updates.url("/moved") });
    updates.replies.set("/moved", redirectTo(updates.url("/download")));
    const program = await pc.start();
    await pc.setUpInWindow();
    const owner = await pc.app.signIn("olivia");
    await expectOffer(owner, NEXT_VERSION);

    await screen.chooseInTray("Check for updates");
    await expectOffer(owner, undefined);
    assert.equal((await screen.trayMenu())[0], "Open");
    await screen.chooseInTray("Check for updates");
    await expectOffer(owner, NEXT_VERSION);

    await screen.chooseInTray("Connect phones");
    await screen.see(text("connect_title"), "heading");
    await desktop.closeWindow(TITLE);
    await screen.chooseInTray(`Update to ${NEXT_VERSION}`);
    await desktop.frontWindow(TITLE);
    await screen.see(text("up_title_fmt", { version: NEXT_VERSION }), "heading");
    await screen.see("• A faster calendar");
    // Those of the window's web engine.
    const helpers = await childrenOf(program.pid);
    assert.notDeepEqual(helpers, []);
    await screen.press(text("up_now"));

    await soon(() => expectFile(`/proc/${program.pid}/exe`, release.download));
    await expectFile(pc.executable, release.download);
    assert.deepEqual(await readdir(path.dirname(pc.executable)), ["vendalune"]);
    await pc.seeHomePage();
    // The old program's helpers end with it, and the new one reaps them.
    await soon(async () =>
      assert.deepEqual(
        (await childrenOf(program.pid)).filter((id) => helpers.includes(id)),
        [],
      ),
    );
    await expectOffer(owner, NEXT_VERSION); // On the same port, in the same session.
    await screen.chooseInTray("Quit");
    await expectExit(program, 0);
  },
  WITH_TEST_KEY,
);

story(
  "an update that cannot be trusted is refused, and the server keeps running",
  async (pc, t) => {
    const { updates } = pc;
    const installed = await readFile(pc.executable);
    const release = await newRelease(pc);
    const strangers = await newRelease(pc, { secretKey: await newSecretKey(pc.desktop.home) });
    updates.publish(release);
    const program = await pc.start("--minimized");
    const owner = await pc.app.setUp();
    await expectOffer(owner, NEXT_VERSION);

    const plainHttp = updates.url("/download").replace("https:", "http:");
    const badCertificate = "SSL peer certificate or SSH remote key was not OK";
    const cases = [
      [
        "a tampered download",
        () => updates.replies.set("/download", installed),
        "the signature does not match the download",
      ],
      ["another key's signature", () => updates.publish(strangers), "the signature was made with another key"],
      ["an untrusted certificate", () => updates.useCertificate({ trusted: false }), badCertificate],
      ["another server's certificate", () => updates.useCertificate({ ip: "127.0.0.2" }), badCertificate],
      ["a plain HTTP address", () => updates.publish({ ...release, url: plainHttp }), "Unsupported protocol"],
      [
        "a redirect to plain HTTP",
        () => updates.replies.set("/download", redirectTo(plainHttp)),
        "Unsupported protocol",
      ],
      ["a missing download", () => updates.replies.delete("/download"), "the server answered 404"],
      [
        "an oversized manifest",
        () => updates.replies.set("/latest.json", " ".repeat(2 ** 20 + 1)),
        "the reply is too large",
      ],
    ];
    for (const [name, spoil, reason] of cases) {
      await t.test(name, async () => {
        updates.publish(release);
        await updates.useCertificate();
        await spoil();
        program.errors = "";
        await owner.api("POST", "/api/update/install", {});
        await expectLogged(program, `update install failed: ${reason}`);
        await expectOffer(owner, NEXT_VERSION);
        await expectFile(pc.executable, installed);
      });
    }

    await t.test("a release for another system fails late, so the old program starts again", async () => {
      updates.publish(await newRelease(pc, { download: "MZ, as an installer for Windows begins" }));
      await owner.api("POST", "/api/update/install", {});
      await expectLogged(program, "update install failed: the download is not a Linux program");
      await pc.desktop.frontWindow(TITLE);
      await expectOffer(owner, NEXT_VERSION);
      await expectFile(pc.executable, installed);
    });
  },
  WITH_TEST_KEY,
);

story("the product itself does not trust the tests' key", async (pc) => {
  pc.updates.publish(await newRelease(pc));
  const program = await pc.start("--minimized");
  const owner = await pc.app.setUp();
  await expectOffer(owner, NEXT_VERSION);
  await owner.api("POST", "/api/update/install", {});
  await expectLogged(program, "update install failed: the signature was made with another key");
});

story("an update address with user information is the one asked", async (pc) => {
  pc.env.VENDALUNE_UPDATE_URL = pc.updates.url().replace("https://", "https://name:secret@");
  pc.updates.publish(await newRelease(pc));
  const program = await pc.start("--minimized");
  const owner = await pc.app.setUp();
  await expectOffer(owner, NEXT_VERSION);
  assert.equal(program.errors, "");
});
