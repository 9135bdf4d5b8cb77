import assert from "node:assert/strict";
import { access } from "node:fs/promises";
import path from "node:path";
import { setTimeout } from "node:timers/promises";
import {
  BASE_URL,
  BIN_DIR,
  CURRENT_VERSION_KEY,
  DATA_FOLDER,
  expectExit,
  expectLogged,
  holdBody,
  PRODUCT,
  soon,
  story,
} from "./support/index.js";

const SERVE = path.resolve(BIN_DIR, "vendalune-serve.exe");
const APPROVED_KEY = `${CURRENT_VERSION_KEY}\\Explorer\\StartupApproved\\Run`;

story("the installed program", async (pc, t) => {
  const { windows } = pc;
  const loginCommand = `"${pc.executable}" --minimized`;
  const expectAtLogin = (command) => soon(async () => assert.equal(await pc.runAtLogin(), command));
  const browsed = [];
  function expectOpened(address) {
    browsed.push(address);
    return windows.expectBrowsed(browsed);
  }

  let program = await pc.start();
  const { expectDataKept } = await pc.takeBooking();

  await t.test("keeps its data in the user's folder, and opens its pages in the browser", async () => {
    await access(path.join(pc.app.dataFolder, "vendalune.db"));
    await expectOpened(BASE_URL);
    await windows.desktop.click(await windows.desktop.trayIcon());
    await expectOpened(BASE_URL);
    await pc.chooseInTray("Connect phones");
    await expectOpened(`${BASE_URL}connect`);
  });

  await t.test("takes a second start over, and no other program serves its data beside it", async () => {
    await expectExit(pc.launch("--minimized"), 0);
    await expectOpened(BASE_URL);
    assert.equal(program.status, undefined);

    const server = windows.launch(SERVE, "--listen", "127.0.0.1:0");
    await expectExit(server, 1);
    await expectLogged(server, `server start failed: the data folder ${DATA_FOLDER} is in use by another program`);
  });

  await t.test("starts at login from the first run, and the tray follows what Task Manager did", async () => {
    await expectAtLogin(loginCommand);
    await windows.setValue(APPROVED_KEY, PRODUCT, "03".padEnd(24, "0"), "REG_BINARY");
    await pc.chooseInTray("Start with Windows");
    await soon(async () => assert.equal(await windows.value(APPROVED_KEY, PRODUCT), undefined));
    await expectAtLogin(loginCommand);
    await pc.chooseInTray("Start with Windows");
    await expectAtLogin(undefined);
  });

  await t.test("leaves unanswered a start that gave up on it while it was frozen", async () => {
    program.kill("SIGSTOP");
    const gaveUp = pc.launch("--minimized");
    await expectExit(gaveUp, 1).finally(() => program.kill("SIGCONT"));
    await expectLogged(gaveUp, `server start failed: the data folder ${DATA_FOLDER} is in use by another program`);
    // The program reaches the start that gave up before this one, and must bring its window forward for this one alone.
    await expectExit(pc.launch("--minimized"), 0);
    await expectOpened(BASE_URL);
    await setTimeout(2000);
    await windows.expectBrowsed(browsed);
  });

  // The start that gave up above left no answer behind, which would tell this one that it was taken.
  await t.test("quits from the tray, and a start meanwhile waits for it, then serves without a page", async () => {
    const letGo = await holdBody();
    await pc.chooseInTray("Quit");
    await setTimeout(1000);
    assert.equal(program.status, undefined, "the quit is still waiting for the body");
    const second = pc.launch("--minimized");
    await expectExit(program, 0);
    letGo();
    assert.equal(program.errors, "");
    assert.equal(second.status, undefined, `the second start ended: ${second.errors}`);

    program = second;
    await windows.desktop.trayIcon();
    await expectDataKept();
    await pc.chooseInTray("Connect phones");
    await expectOpened(`${BASE_URL}connect`);
    await expectAtLogin(undefined);
  });

  await t.test("ends in good order when the user signs out of Windows", async () => {
    windows.launch("wineboot", "--end-session", "--shutdown");
    await expectExit(program, 0);
  });
});
