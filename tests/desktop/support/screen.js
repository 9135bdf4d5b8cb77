// Using the window and the tray as a person would: looking through the accessibility bus, acting with mouse and keys.
import assert from "node:assert/strict";
import { fileURLToPath } from "node:url";
import { soon } from "./virtual-desktop.js";

const READER = fileURLToPath(new URL("accessibility.py", import.meta.url));
const RIGHT_BUTTON = 3;

export class Screen {
  #desktop;

  constructor(desktop) {
    this.#desktop = desktop;
  }

  /** Waits for something visible with this name or text, a string or a pattern, and resolves to it. */
  see(label, role) {
    const fits = (words) => (label instanceof RegExp ? label.test(words) : words.trim() === label);
    return soon(async () => {
      const elements = await this.#read();
      const found = elements.find((one) => (fits(one.name) || fits(one.text)) && (!role || one.role === role));
      assert.ok(found, `${label} among ${elements.map(({ name }) => name).filter(Boolean)}`);
      return found;
    });
  }

  async press(label, role = "push button") {
    await this.#desktop.click(await this.see(label, role));
  }

  type(keys) {
    return this.#desktop.run("xdotool", "type", keys);
  }

  /** Resolves to the tray's menu as lines such as "Open", "[x] Start at login" and "Connect phones (off)". */
  async trayMenu() {
    const items = await this.#openMenu();
    await this.#desktop.run("xdotool", "key", "Escape");
    await this.#menuClosed();
    return items.map(({ role, name, checked, enabled }) => {
      const mark = role !== "check menu item" ? "" : checked ? "[x] " : "[ ] ";
      return `${mark}${name}${enabled ? "" : " (off)"}`;
    });
  }

  async chooseInTray(label) {
    await this.clickInTray(label);
    await this.#menuClosed();
  }

  /** Resolves once the item is clicked. The menu may yet be open, and the screen's reader wait for a busy program. */
  async clickInTray(label) {
    await (
      await this.pointInTray(label)
    )();
  }

  /** Opens the tray's menu and resolves to a click on its item, for a story that must click at a moment of its own. */
  async pointInTray(label) {
    const item = (await this.#openMenu()).find(({ name }) => name === label);
    assert.ok(item, `the tray has no item "${label}"`);
    return () => this.#desktop.click(item);
  }

  async #openMenu() {
    await this.#desktop.click(await this.#desktop.trayIcon(), RIGHT_BUTTON);
    return soon(async () => {
      const items = await this.#menuItems();
      assert.ok(items.length > 0, "the tray's menu opens");
      return items;
    });
  }

  #menuClosed() {
    return soon(async () => assert.deepEqual(await this.#menuItems(), []));
  }

  async #menuItems() {
    return (await this.#read("window")).filter(({ role }) => role.endsWith("menu item"));
  }

  /** `kind` is "frame" for ordinary windows and "window" for pop-ups. */
  async #read(kind = "frame") {
    // Debian's own Python, which has the bindings, whatever comes first on the PATH.
    return JSON.parse(await this.#desktop.run("/usr/bin/python3", READER, kind));
  }
}
