import assert from "node:assert/strict";
import { appendFile, readdir, readFile, rename, writeFile } from "node:fs/promises";
import { existsSync } from "node:fs";
import path from "node:path";
import { test } from "node:test";
import { setTimeout } from "node:timers/promises";
import { BIN_DIR, expectExit, expectLogged, soon, story, text, TITLE } from "./support/index.js";
import { holdBody, occupy, PORT } from "./support/port.js";

const menu = ({ connect = "", autostart = "x", updates = "x" } = {}) => [
  "Open",
  `Connect phones${connect}`,
  `[${autostart}] Start at login`,
  `[${updates}] Check for updates`,
  "Quit",
];

story("the first run starts at login from then on, without a window, until the tray switches that off", async (pc) => {
  const { desktop, screen } = pc;
  const folder = path.join(desktop.home, ".config/autostart");
  let program = await pc.start("--other", "--minimized");
  assert.deepEqual(await screen.trayMenu(), menu());
  assert.deepEqual(await desktop.windows(TITLE), []);
  assert.equal(await pc.dataFile("app-autostart-initialized"), "1");
  process.kill(program.pid, "SIGTERM");
  await expectExit(program, 0);

  // As the desktop would at the next login.
  const entry = path.join(folder, ...(await readdir(folder)));
  await desktop.trayEmpty();
  desktop.spawn("gio", ["launch", entry], pc.env);
  assert.deepEqual(await screen.trayMenu(), menu());
  assert.deepEqual(await desktop.windows(TITLE), []);

  // Switched off in the desktop's own settings, it is switched on by the next click.
  await appendFile(entry, "Hidden=true\n");
  assert.deepEqual(await screen.trayMenu(), menu({ autostart: " " }));
  await screen.chooseInTray("Start at login");
  assert.deepEqual(await screen.trayMenu(), menu());
  assert.doesNotMatch(await readFile(entry, "utf8"), /Hidden/);

  await screen.chooseInTray("Start at login");
  await screen.chooseInTray("Check for updates");
  assert.deepEqual(await screen.trayMenu(), menu({ autostart: " ", updates: " " }));
  await screen.chooseInTray("Quit");

  pc.env.LANGUAGE = "ko_KR.UTF-8:en";
  program = await pc.start("--minimized");
  const korean = ["열기", "휴대폰 연결", "[ ] 로그인할 때 자동 시작", "[ ] 업데이트 확인", "종료"];
  assert.deepEqual(await screen.trayMenu(), korean);
  assert.deepEqual(await readdir(folder), []);
  process.kill(program.pid, "SIGINT");
  await expectExit(program, 0);
});

story("a second start brings the first forward, and never opens the database", async (pc) => {
  const { desktop } = pc;
  const first = await pc.start("--minimized");
  const startAgain = async () => {
    await expectExit(pc.launch(), 0);
    await desktop.frontWindow(TITLE);
  };

  // With the file put aside and the first program frozen, only the second could make a new database. It waits for
  // an answer, in vain, and says why it ends.
  const database = path.join(pc.dataFolder, "vendalune.db");
  process.kill(first.pid, "SIGSTOP");
  await rename(database, `${database}.aside`);
  const unanswered = pc.launch("--minimized");
  await expectExit(unanswered, 1);
  assert.equal(
    unanswered.errors,
    `server start failed: the data folder ${pc.dataFolder} is in use by another program\n`,
  );
  assert.ok(!existsSync(database), "the second start opened the database");
  await rename(`${database}.aside`, database);
  process.kill(first.pid, "SIGCONT");
  await startAgain();
  const { id } = await desktop.frontWindow(TITLE);

  await pc.screen.see(text("setup_title"), "heading");
  await desktop.run("xdotool", "windowminimize", "--sync", id);
  await startAgain();

  desktop.spawn("xev", ["-name", "Another program"]);
  await desktop.frontWindow("Another program");
  await startAgain();

  await desktop.closeWindow(TITLE);
  await startAgain();

  // Even a crash gives the place up.
  await first.stop("SIGKILL");
  await pc.start("--minimized");
  await pc.app.visitor.api("GET", "/health");
});

story("a start while the program quits waits for it to end, and then serves alone", async (pc) => {
  const first = await pc.start("--minimized");
  const letGo = await holdBody();
  await pc.screen.clickInTray("Quit");
  await setTimeout(1000);
  assert.equal(first.status, undefined, "the quit is still waiting for the body");
  const second = pc.launch("--minimized");

  await expectExit(first, 0);
  letGo();
  assert.equal(second.status, undefined, `the second start ended: ${second.errors}`);
  await pc.desktop.trayIcon();
  await pc.app.visitor.api("GET", "/health");
  await expectExit(pc.launch(), 0);
  assert.equal(second.status, undefined);
  await pc.desktop.frontWindow(TITLE);
});

story("with the port taken, the program serves this PC alone and the tray says so", async (pc) => {
  const release = await occupy(PORT, "0.0.0.0");
  try {
    const program = await pc.start();
    await pc.screen.see(text("setup_title"), "heading");
    assert.deepEqual(await pc.screen.trayMenu(), menu({ connect: " (off)" }));
    const sockets = (await pc.desktop.run("ss", "-Hltnp")).split("\n");
    const addresses = sockets.filter((row) => row.includes(`pid=${program.pid},`)).map((row) => row.split(/\s+/)[3]);
    assert.match(addresses.join(), /^127\.0\.0\.1:\d+$/);
  } finally {
    await release();
  }
});

story(
  "without a tray the program runs on; without a display or a data folder it says so and ends",
  async (pc) => {
    const withoutTray = pc.launch();
    await expectLogged(withoutTray, "tray icon not available: this desktop has no notification area");
    await pc.screen.see(text("setup_title"), "heading");
    process.kill(withoutTray.pid, "SIGTERM");
    await expectExit(withoutTray, 0);

    pc.env.DISPLAY = "";
    const withoutDisplay = pc.launch();
    await expectExit(withoutDisplay, 101);
    await expectLogged(withoutDisplay, "failed to build the Vendalune PMS app: no display");

    pc.env.APPDATA = path.join(pc.desktop.home, "a file");
    await writeFile(pc.env.APPDATA, "");
    const withoutFolder = pc.launch();
    await expectExit(withoutFolder, 1);
    await soon(() => assert.equal(withoutFolder.errors, "server start failed: create data dir: Not a directory\n"));
  },
  { tray: false },
);

test("the program carries its built-in page and its package information", async () => {
  const program = await readFile(path.join(BIN_DIR, "vendalune"));
  const page = [
    "<!doctype html>",
    '<html lang="ko"><head><meta charset="utf-8"><title>Vendalune PMS</title></head>',
    "<body><p>Vendalune PMS</p></body></html>",
    "",
  ].join("\r\n");
  assert.equal(page.length, 140);
  for (const carried of [page, "Vendalune PMS — Windows window app with tray (morva edition)", "vendalune-app"]) {
    assert.ok(program.includes(carried), carried);
  }
});
