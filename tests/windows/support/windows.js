// Windows, as played by Wine on a virtual desktop. The prefix is that of cmake/windows/with-wine.sh.
import assert from "node:assert/strict";
import { X509Certificate } from "node:crypto";
import { readFile } from "node:fs/promises";
import path from "node:path";
import { soon, VirtualDesktop } from "../../desktop/support/virtual-desktop.js";

const WINE_VARIABLES = ["WINEPREFIX", "WINEDEBUG", "WINEDLLOVERRIDES", "TMPDIR"];
const BROWSER_LOG = "C:\\browser.txt";

/** Where the file with this path on drive C: is on this machine. */
export const hostPath = (file) => path.join(process.env.WINEPREFIX, "drive_c", ...file.split("\\").slice(1));

export class Windows {
  desktop = new VirtualDesktop();

  /** Call `stop` afterwards, also when this fails. */
  async start() {
    assert.ok(process.env.WINEPREFIX, "this test runs under cmake/windows/with-wine.sh");
    await this.desktop.start();
    for (const name of WINE_VARIABLES) this.desktop.env[name] = process.env[name];
    await this.desktop.spawn("wineserver", ["--persistent"]).ended;
    assert.equal(await this.launch("wineboot").ended, 0);
    // The default browser only notes what it is asked to open.
    await this.setValue("HKCR\\http\\shell\\open\\command", "", `cmd /c echo %1>>${BROWSER_LOG}`);
  }

  async stop() {
    if (this.desktop.env?.WINEPREFIX) await this.desktop.spawn("wineserver", ["--kill"]).ended;
    await this.desktop.stop();
  }

  /** Starts a Windows program, and returns it as a `Background`. */
  launch(program, ...args) {
    return this.desktop.spawn("wine", [program, ...args]);
  }

  variable(name) {
    return this.desktop.run("wine", "cmd", "/c", `echo %${name}%`);
  }

  /** For the programs started from now on. */
  setVariable(name, value) {
    return this.setValue("HKCU\\Volatile Environment", name, value);
  }

  /** Resolves to a registry value as text, or to undefined when there is none. */
  async value(key, name) {
    const listing = await this.desktop.run("wine", "reg", "query", key, "/v", name).catch((failure) => {
      if (failure.code !== 1) throw failure;
    });
    return listing?.match(/ REG_\w+ +(.*)/)[1];
  }

  setValue(key, name, data, type = "REG_SZ") {
    return this.desktop.run(
      "wine",
      "reg",
      "add",
      key,
      ...(name ? ["/v", name] : ["/ve"]),
      "/t",
      type,
      "/d",
      data,
      "/f",
    );
  }

  /** Adds the certificate in a PEM file to the user's trusted authorities. */
  async trust(file) {
    const { raw, fingerprint } = new X509Certificate(await readFile(file));
    const CERTIFICATE_PROPERTY = 32;
    const head = Buffer.from(Uint32Array.of(CERTIFICATE_PROPERTY, 1, raw.length).buffer);
    const key = `HKCU\\Software\\Microsoft\\SystemCertificates\\Root\\Certificates\\${fingerprint.replaceAll(":", "")}`;
    await this.setValue(key, "Blob", Buffer.concat([head, raw]).toString("hex"), "REG_BINARY");
  }

  /** Waits until the browser has been asked for exactly these addresses, in all. */
  expectBrowsed(addresses) {
    return soon(async () => {
      const log = await readFile(hostPath(BROWSER_LOG), "utf8").catch(() => "");
      assert.deepEqual(log.match(/\S+/g) ?? [], addresses);
    });
  }

  /** Resolves to the windows of a program that are on the screen, menus included, as {x, y, width, height}. */
  async windowsOf(executable) {
    const search = ["search", "--onlyvisible", "--class", executable, "getwindowgeometry", "%@"];
    const found = await this.desktop.run("xdotool", ...search).catch(() => "");
    return [...found.matchAll(/Position: (\d+),(\d+).*\s+Geometry: (\d+)x(\d+)/g)]
      .map((numbers) => numbers.slice(1).map(Number))
      .map(([x, y, width, height]) => ({ x, y, width, height }));
  }
}
