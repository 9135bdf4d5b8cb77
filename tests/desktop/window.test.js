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
