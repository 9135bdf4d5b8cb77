// All that a test of the desktop program on Linux needs:
//
//   story("the tray quits", async (pc) => {
//     const program = await pc.start("--minimized");
//     await pc.screen.chooseInTray("Quit");
//     await expectExit(program, 0);
//   });
//
// Run one file with `node --test tests/desktop/NAME.test.js`. VENDALUNE_BIN_DIR names the folder of the programs.
import { copyFile, mkdir, readFile } from "node:fs/promises";
import path from "node:path";
import { App, PASSWORD } from "../../browser/support/app.js";
import { text } from "../../browser/support/expect.js";
import { BIN_DIR } from "../../browser/support/server.js";
import { BASE_URL } from "./port.js";
import { Screen } from "./screen.js";
import { signRelease } from "./releases.js";
import { storiesOn } from "./stories.js";
import { UpdateServer } from "./update-server.js";
import { soon, VirtualDesktop } from "./virtual-desktop.js";

export { expectExit, expectLogged } from "./stories.js";
export { BIN_DIR, soon, text };
export const TITLE = "Vendalune PMS";

/** A front-desk PC with the program installed but never run, and its publisher's server with nothing new. */
class Pc {
  desktop = new VirtualDesktop();
  screen = new Screen(this.desktop);
  updates = new UpdateServer();
  /** The web application as a phone would reach it. */
  app = new App({ url: BASE_URL });
  /** Added to the session's environment for the program. */
  env = {};

  async install({ executable = "vendalune", ...desktopOptions }) {
    await this.desktop.start(desktopOptions);
    await this.updates.start(this.desktop.home);
    this.updates.publish({ version: "0.0.1" });
    this.env = { VENDALUNE_UPDATE_URL: this.updates.url(), SSL_CERT_FILE: this.updates.authorityFile };
    this.dataFolder = path.join(this.desktop.home, ".local/share/Vendalune");

    // A folder whose name takes care to quote.
    this.executable = path.join(this.desktop.home, '내 "apps" $HOME', "vendalune");
    await mkdir(path.dirname(this.executable));
    await copyFile(path.resolve(BIN_DIR, executable), this.executable);
  }

  stop() {
    this.updates.stop();
    return this.desktop.stop();
  }

  launch(...args) {
    return this.desktop.spawn(this.executable, args, this.env);
  }

  /** Launches the program and waits for its tray icon, by when it serves. */
  async start(...args) {
    await this.desktop.trayEmpty();
    const program = this.launch(...args);
    await this.desktop.trayIcon();
    return program;
  }

  /** Resolves to a file of the data folder as text, or to undefined when there is none. */
  dataFile(name) {
    return readFile(path.join(this.dataFolder, name), "utf8").catch(() => undefined);
  }

  /** Completes the first-run setup in the window, and waits for the home page. */
  async setUpInWindow() {
    await this.screen.press(text("property_name"), "entry");
    await this.screen.type(`Harbour Hostel\tOlivia Hart\tolivia\t${PASSWORD}`);
    await this.screen.press(text("setup_btn"));
    await this.seeHomePage();
  }

  seeHomePage() {
    return this.screen.see(/^Olivia Hart · /);
  }
}

/** A test on a PC of its own, given as `tell(pc, t)`. The options are `executable`, `screen` and `tray`. */
export const story = storiesOn(Pc);

/** The options of a story on the program that trusts the tests' key. */
export const WITH_TEST_KEY = { executable: "vendalune-test-key" };

/** A signed release: unless `download` is given, the installed program with a few bytes more, which still runs. */
export async function newRelease(pc, { secretKey, download } = {}) {
  download ??= Buffer.concat([await readFile(pc.executable), Buffer.from("the next version")]);
  return signRelease(pc.desktop.home, { platform: "linux-x86_64", download, secretKey });
}
