import assert from "node:assert/strict";
import { appendFile, readdir, readFile } from "node:fs/promises";
import { setTimeout } from "node:timers/promises";
import { expectFile } from "../desktop/support/releases.js";
import {
  CURRENT_VERSION_KEY,
  expectExit,
  hostPath,
  INSTALLER,
  PRODUCT,
  PROGRAM,
  soon,
  story,
} from "./support/index.js";

const UNINSTALL_KEY = `${CURRENT_VERSION_KEY}\\Uninstall\\${PRODUCT}`;
const INSTALLED_FILES = ["uninstall.exe", "vendalune.exe"];
const ABORTED = 2;

story("the installer", async (pc, t) => {
  const { windows } = pc;
  const installedFiles = () => readdir(hostPath(pc.folder));
  const shortcuts = async () => {
    const files = await readdir(hostPath("C:\\users"), { recursive: true });
    return files.filter((file) => file.endsWith(`${PRODUCT}.lnk`));
  };
  // Without "_?=" the uninstaller hands its work to a copy of itself, whose exit code is lost.
  const uninstallInPlace = () => windows.launch(`${pc.folder}\\uninstall.exe`, "/S", ...`_?=${pc.folder}`.split(" "));

  await t.test("installs for the user, with shortcuts and an entry among the installed apps", async () => {
    assert.deepEqual(await installedFiles(), INSTALLED_FILES);
    assert.equal((await shortcuts()).length, 2);
    assert.equal(await windows.value(UNINSTALL_KEY, "UninstallString"), `"${pc.folder}\\uninstall.exe"`);
  });

  await appendFile(hostPath(pc.executable), "an older version");
  const older = await readFile(hostPath(pc.executable));
  const program = await pc.start("--minimized");
  const { expectDataKept } = await pc.takeBooking();

  await t.test("fails while the program runs, as the uninstaller does, and both change nothing", async () => {
    await expectExit(windows.launch(INSTALLER, "/S"), ABORTED);
    await expectExit(uninstallInPlace(), ABORTED);
    assert.deepEqual(await installedFiles(), INSTALLED_FILES);
    await expectFile(hostPath(pc.executable), older);
    await expectDataKept();
  });

  await t.test("when passive, gives up on an old program that does not end, without asking", async () => {
    const installer = windows.launch(INSTALLER, "/P");
    // It waits a minute for the program to let go of its file.
    assert.equal(await Promise.race([installer.ended, setTimeout(180_000, "still running")]), ABORTED);
    assert.deepEqual(await installedFiles(), INSTALLED_FILES);
    await expectFile(hostPath(pc.executable), older);
    await expectDataKept();
    assert.equal(program.status, undefined);
  });

  await t.test("when passive, waits for the old program to end and starts the new one", async () => {
    const installer = windows.launch(INSTALLER, "/P");
    await soon(async () => assert.ok((await installedFiles()).includes("vendalune.exe.new")));
    await pc.chooseInTray("Quit");
    await expectExit(program, 0);
    await expectExit(installer, 0);
    await expectFile(hostPath(pc.executable), await readFile(PROGRAM));
    await expectDataKept();
  });

  await t.test("uninstalls all but the data, which a new installation finds again", async () => {
    assert.ok(await pc.runAtLogin());
    await pc.chooseInTray("Quit");
    // Waits until the file is free.
    await soon(async () => assert.equal(await windows.launch(INSTALLER, "/S").ended, 0));

    windows.launch(`${pc.folder}\\uninstall.exe`, "/S");
    await soon(async () => assert.equal(await windows.value(UNINSTALL_KEY, "UninstallString"), undefined));
    await assert.rejects(installedFiles(), { code: "ENOENT" });
    assert.deepEqual(await shortcuts(), []);
    assert.equal(await pc.runAtLogin(), undefined);

    await expectExit(windows.launch(INSTALLER, "/S"), 0);
    await pc.start("--minimized");
    await expectDataKept();
  });
});
