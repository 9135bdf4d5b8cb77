// A user's session on a screen that nobody sees: window manager, notification area, notifications and a new home.
import assert from "node:assert/strict";
import { mkdir, mkdtemp, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import path from "node:path";
import { eventually } from "../../browser/support/expect.js";
import { Background, run } from "./processes.js";

/** A window takes far longer to appear on a busy machine than a page does. */
export const soon = (check) => eventually(check, 60_000);

export class VirtualDesktop {
  #started = [];

  /** The environment of the session's programs. Nothing but PATH comes from the real one. */
  env;
  home;

  /** Call `stop` afterwards, also when this fails. */
  async start({ screen = "1600x1000", tray = true } = {}) {
    this.home = await mkdtemp(path.join(tmpdir(), "vendalune-desktop-"));
    this.env = { PATH: process.env.PATH, HOME: this.home, LANG: "C.UTF-8", XDG_RUNTIME_DIR: `${this.home}/run` };
    await mkdir(this.env.XDG_RUNTIME_DIR, { mode: 0o700 });

    const display = this.spawn("Xvfb", ["-displayfd", "1", "-noreset", "-screen", "0", `${screen}x24`]);
    this.env.DISPLAY = `:${await display.firstLine()}`;
    const bus = this.spawn("dbus-daemon", ["--session", "--nofork", "--print-address"]);
    this.env.DBUS_SESSION_BUS_ADDRESS = await bus.firstLine();

    // The window manager runs its start-up command once it is ready for windows.
    await this.spawn("openbox", ["--sm-disable", "--startup", "echo ready"]).firstLine();
    this.spawn("dunst");
    await soon(() => this.notifications());
    if (tray) {
      this.spawn("trayer", ["--edge", "bottom", "--align", "right", "--widthtype", "pixel", "--width", "100"]);
      await soon(() => this.#trayWindow());
    }
  }

  async stop() {
    // Only when asked politely does the display server remove its socket.
    for (const [index, background] of [...this.#started.entries()].reverse()) {
      await background.stop(index === 0 ? "SIGTERM" : "SIGKILL");
    }
    if (this.home) await rm(this.home, { recursive: true, force: true, maxRetries: 10 });
  }

  /** Starts a program that ends with the session at the latest. */
  spawn(command, args = [], env = {}) {
    const background = new Background(command, args, { env: { ...this.env, ...env }, cwd: this.home });
    this.#started.push(background);
    return background;
  }

  run(command, ...args) {
    return run(command, args.map(String), { env: this.env });
  }

  /** The windows with this title that are shown or minimized, as {id, x, y, width, height}. */
  async windows(title) {
    const rows = (await this.run("wmctrl", "-lG")).split("\n").map((row) => row.split(/\s+/));
    return rows
      .filter((cells) => cells.slice(7).join(" ") === title)
      .map((cells) => cells.map(Number))
      .map(([id, , x, y, width, height]) => ({ id, x, y, width, height }));
  }

  /** Waits until the one window with this title is in front and has the keyboard. */
  frontWindow(title) {
    return soon(async () => {
      const [window, ...others] = await this.windows(title);
      assert.ok(window && others.length === 0, `one window "${title}"`);
      assert.equal(Number(await this.run("xdotool", "getactivewindow")), window.id);
      return window;
    });
  }

  /** Presses the window's close button and waits until it has gone. */
  async closeWindow(title) {
    await this.run("wmctrl", "-F", "-c", title);
    await soon(async () => assert.deepEqual(await this.windows(title), []));
  }

  /** 1 is the left button, and 3 the right one. */
  click({ x, y }, button = 1) {
    return this.run("xdotool", "mousemove", Math.round(x), Math.round(y), "click", button);
  }

  /** Waits for an icon in the notification area, and resolves to its middle as {x, y}. */
  trayIcon() {
    return soon(async () => (await this.#findTrayIcon()) ?? assert.fail("no icon in the tray"));
  }

  trayEmpty() {
    return soon(async () => assert.equal(await this.#findTrayIcon(), undefined));
  }

  /** Every notification so far, as {title, body}. */
  async notifications() {
    await this.run("dunstctl", "close-all");
    const [history] = JSON.parse(await this.run("dunstctl", "history")).data;
    return history.map(({ summary, body }) => ({ title: summary.data, body: body.data }));
  }

  async #findTrayIcon() {
    const tree = await this.run("xwininfo", "-tree", "-id", await this.#trayWindow());
    const icon = tree.match(/\("[^"]+" "[^"]+"\) +(\d\d+)x(\d\d+)\S+ +\+(\d+)\+(\d+)/);
    if (!icon) return undefined;
    const [width, height, x, y] = icon.slice(1).map(Number);
    return { x: x + width / 2, y: y + height / 2 };
  }

  async #trayWindow() {
    const [tray] = await this.windows("panel");
    assert.ok(tray, "the tray");
    return tray.id;
  }
}
