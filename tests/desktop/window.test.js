import assert from "node:assert/strict";
import { mkdir, readFile, writeFile } from "node:fs/promises";
import path from "node:path";
import { expectExit, soon, story, text, TITLE } from "./support/index.js";

const HINT = "Closing the window keeps the program running in the panel's notification area. Phones stay connected.";

story("the first run is set up in the window, which keeps its sign-in and look across a restart", async (pc) => {
  const { desktop, screen } = pc;
  const dark = () => screen.see(text("look_mode_dark"), "radio button");
  const openLookPage = async () => {
    await screen.press(text("settings_link"), "link");
    await screen.press(new RegExp(`^${text("set_sec_look")}`), "link");
  };
  const program = await pc.start();
  const { width, height } = await desktop.frontWindow(TITLE);
  assert.deepEqual([width, height], [1280, 820]);

  await pc.setUpInWindow();
  await openLookPage();
  await desktop.click(await dark());
  await soon(async () => assert.ok((await dark()).checked));
  await screen.chooseInTray("Quit");
  await expectExit(program, 0);

  await pc.start();
  await pc.seeHomePage();
  await openLookPage();
  await soon(async () => assert.ok((await dark()).checked));
});

story(
  "closing only hides the window, with one hint ever, and it comes back as it was",
  async (pc) => {
    const { desktop, screen } = pc;
    const program = await pc.start();
    const { width, height } = await desktop.frontWindow(TITLE);
    assert.deepEqual([width, height], [922, 653], "fitted to a small monitor");
    await screen.press(text("property_name"), "entry");
    await screen.type("Half a thought");
    await screen.see("Half a thought");

    await desktop.closeWindow(TITLE);
    await soon(async () => assert.equal(await pc.dataFile("app-tray-hint-shown"), "1"));
    await pc.app.visitor.api("GET", "/health");

    await desktop.click(await desktop.trayIcon());
    await desktop.frontWindow(TITLE);
    await screen.see("Half a thought");
    await desktop.closeWindow(TITLE);
    await screen.chooseInTray("Open");
    await desktop.frontWindow(TITLE);
    await screen.chooseInTray("Quit");
    await expectExit(program, 0);

    await pc.start();
    await desktop.frontWindow(TITLE);
    await desktop.closeWindow(TITLE);
    await screen.trayMenu(); // Whatever closing set off is over once the program answers again.
    assert.deepEqual(await desktop.notifications(), [{ title: TITLE, body: HINT }]);
  },
  { screen: "1024x768" },
);

story(
  "the window starts centred on the screen with its frame, and never gets smaller than it can be used",
  async (pc) => {
    const { desktop } = pc;
    await pc.start();
    const { id } = await desktop.frontWindow(TITLE);
    const expectInner = (width, height) =>
      soon(async () => assert.deepEqual(await inner(desktop, id), { width, height }));

    await expectInner(1229, 653);
    await soon(async () => {
      const { top, bottom, left, right } = await frame(desktop, id);
      const { x, y } = await position(desktop, id);
      const gaps = [y - top, 768 - (y + 653 + bottom), x - left, 1366 - (x + 1229 + right)];
      assert.ok(top > 0, "a frame with a title bar");
      assert.ok(
        Math.abs(gaps[0] - gaps[1]) <= 1 && Math.abs(gaps[2] - gaps[3]) <= 1,
        `above, below, left, right: ${gaps}`,
      );
    });

    await desktop.run("wmctrl", "-i", "-r", id, "-e", "0,-1,-1,100,100");
    await expectInner(480, 400);
  },
  { screen: "1366x768" },
);

story("links that leave the program go to the system, and the page stays", async (pc) => {
  const { desktop, screen } = pc;
  const opened = path.join(desktop.home, "opened");
  const applications = path.join(desktop.home, ".local/share/applications");
  await mkdir(applications, { recursive: true });
  await writeFile(path.join(desktop.home, "open.sh"), `echo "$1" >>${opened}`);
  await writeFile(
    path.join(applications, "open.desktop"),
    `[Desktop Entry]\nType=Application\nName=Open\nExec=sh ${desktop.home}/open.sh %u\n`,
  );
  await writeFile(
    path.join(applications, "mimeapps.list"),
    "[Default Applications]\nx-scheme-handler/https=open.desktop\nx-scheme-handler/mailto=open.desktop\n",
  );
  const expectOpened = (pattern) => soon(async () => assert.match(await readFile(opened, "utf8"), pattern));

  await pc.start();
  await pc.setUpInWindow();
  await screen.press(/^Vendalune v/);
  await screen.press(/privacy$/, "link");
  await expectOpened(/^https:\S+\n$/);
  await screen.press(/@/, "link");
  await expectOpened(/^https:\S+\nmailto:\S+\n$/);
  await screen.see(text("ab_title"), "heading");
});

/** The window's inside, as the window manager has it. */
async function inner(desktop, id) {
  const [, width, height] = (await desktop.run("xwininfo", "-id", id)).match(/Width: (\d+)\s+Height: (\d+)/);
  return { width: Number(width), height: Number(height) };
}

async function position(desktop, id) {
  const [, x, y] = (await desktop.run("xwininfo", "-id", id)).match(
    /Absolute upper-left X: +(-?\d+)\s+Absolute upper-left Y: +(-?\d+)/,
  );
  return { x: Number(x), y: Number(y) };
}

/** The widths of the frame that the window manager drew around the window. */
async function frame(desktop, id) {
  const extents = (await desktop.run("xprop", "-id", id, "_NET_FRAME_EXTENTS")).match(/= (\d+), (\d+), (\d+), (\d+)/);
  assert.ok(extents, "the window manager framed the window");
  const [left, right, top, bottom] = extents.slice(1).map(Number);
  return { left, right, top, bottom };
}
