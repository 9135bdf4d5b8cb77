// All that a test of the Windows program needs. Each file gets a new Windows, and so tells one story:
//
//   story("the tray quits", async (pc) => {
//     const program = await pc.start("--minimized");
//     await pc.chooseInTray("Quit");
//     await expectExit(program, 0);
//   });
//
// Run one file with `ctest --preset windows -R windows.NAME`.
import assert from "node:assert/strict";
import path from "node:path";
import { App } from "../../browser/support/app.js";
import { line, setUpHostel } from "../../browser/support/hostel.js";
import { BIN_DIR } from "../../browser/support/server.js";
import { BASE_URL, holdBody } from "../../desktop/support/port.js";
import { storiesOn } from "../../desktop/support/stories.js";
import { UpdateServer } from "../../desktop/support/update-server.js";
import { soon } from "../../desktop/support/virtual-desktop.js";
import { hostPath, Windows } from "./windows.js";

export { expectExit, expectLogged } from "../../desktop/support/stories.js";
export { BASE_URL, BIN_DIR, holdBody, hostPath, soon };

export const PROGRAM = path.resolve(BIN_DIR, "vendalune.exe");
export const INSTALLER = path.resolve(BIN_DIR, "../vendalune-setup.exe");
export const CURRENT_VERSION_KEY = "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion";
export const PRODUCT = "Vendalune PMS";

const APPDATA = "C:\\users\\김 하늘\\AppData\\Roaming";
export const DATA_FOLDER = `${APPDATA}\\Vendalune`;
/** While no update is on offer. */
const TRAY_MENU = ["Open", "Connect phones", "Start with Windows", "Check for updates", "Quit"];

/** A front-desk PC with the program installed but never run, and its publisher's server with nothing new. */
class Pc {
  windows = new Windows();
  updates = new UpdateServer();
  /** The web application as a phone would reach it. */
  app = new App({ url: BASE_URL, dataFolder: hostPath(DATA_FOLDER) });
  /** The Windows paths of the installed program and of its folder. */
  executable;
  folder;

  async install({ folder }) {
    const { windows, updates } = this;
    await windows.start();
    await windows.setVariable("APPDATA", APPDATA);
    await updates.start(windows.desktop.home);
    updates.publish({ version: "0.0.1" });
    await windows.trust(updates.authorityFile);
    await windows.setVariable("VENDALUNE_UPDATE_URL", updates.url());

    // The installer takes the rest of its command line as the folder, and Wine would quote an argument with blanks.
    const destination = folder ? `/D=${folder}`.split(" ") : [];
    assert.equal(await windows.launch(INSTALLER, "/S", ...destination).ended, 0, "the installer's exit code");
    this.folder = folder ?? `${await windows.variable("LOCALAPPDATA")}\\Programs\\${PRODUCT}`;
    this.executable = `${this.folder}\\vendalune.exe`;
  }

  stop() {
    this.updates.stop();
    return this.windows.stop();
  }

  launch(...args) {
    return this.windows.launch(this.executable, ...args);
  }

  /** Launches the program and waits for its tray icon, by when it serves. */
  async start(...args) {
    await this.windows.desktop.trayEmpty();
    const program = this.launch(...args);
    await this.windows.desktop.trayIcon();
    return program;
  }

  /** Sets the property up and takes a booking. Resolves to the owner, and a check that the program still has both. */
  async takeBooking() {
    const { owner, book, stored } = await setUpHostel(this.app);
    const { id } = await book([line("r1")], { guest_name: "박서준" });
    const booking = await stored(id);
    assert.equal(booking.guest_name, "박서준");
    return { owner, expectDataKept: () => soon(async () => assert.deepEqual(await stored(id), booking)) };
  }

  /** Wine's menus tell a screen reader nothing, so an item is found by its place. */
  async chooseInTray(item) {
    const { desktop } = this.windows;
    const menus = () => this.windows.windowsOf("vendalune.exe");
    await desktop.click(await desktop.trayIcon(), 3);
    const { x, y, width, height } = await soon(async () => (await menus())[0] ?? assert.fail("no menu"));
    await desktop.click({ x: x + width / 2, y: y + (height * (TRAY_MENU.indexOf(item) + 0.5)) / TRAY_MENU.length });
    await soon(async () => assert.deepEqual(await menus(), []));
  }

  /** Resolves to the command that Windows would run at login, if any. */
  runAtLogin() {
    return this.windows.value(`${CURRENT_VERSION_KEY}\\Run`, PRODUCT);
  }
}

/** A test given as `tell(pc, t)`. The option `folder` is where to install, if not in the usual place. */
export const story = storiesOn(Pc);
