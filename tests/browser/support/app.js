// A running application and the people who use it.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { newDevice } from "./browser.js";

export const PASSWORD = "correct horse battery";

/** Someone with a session, or a visitor without one. A user has `id`, `login`, `name`, `role` and `password`. */
class Person {
  #app;
  #session;

  constructor(app, account = {}, session = undefined) {
    Object.assign(this, account);
    this.#app = app;
    this.#session = session;
  }

  /** Calls a JSON route and resolves to {status, headers, body}, whatever the status. */
  async request(method, path, body) {
    const headers = { "X-VD": "1", "Content-Type": "application/json" };
    if (this.#session) headers.Cookie = `vds=${this.#session}`;
    const response = await fetch(new URL(path, this.#app.url), { method, headers, body: JSON.stringify(body) });
    return { status: response.status, headers: response.headers, body: await response.json() };
  }

  /** Calls a JSON route that must succeed, and resolves to the reply's body. */
  async api(method, path, body) {
    return expectSuccess(await this.request(method, path, body), `${method} ${path}`).body;
  }

  /**
   * Opens a page on a new device, in this person's session. The options are `language` and those of Playwright's
   * `newContext`, for instance {...PHONE, colorScheme: "dark", language: "ko"}.
   */
  async open(path, { language, ...options } = {}) {
    const { pageUrl: url, proxy } = this.#app;
    const device = await this.#app.newDevice({ baseURL: url, proxy, ...options });
    const cookies = Object.entries({ vds: this.#session, vdl: language }).filter(([, value]) => value);
    await device.addCookies(cookies.map(([name, value]) => ({ name, value, url })));
    const page = await device.newPage();
    await page.goto(path);
    return page;
  }
}

function expectSuccess(reply, what) {
  assert.ok(reply.status < 300, `${what} answered ${reply.status} ${JSON.stringify(reply.body)}`);
  return reply;
}

export class App {
  #devices = [];

  /** The script errors and content-security violations seen so far. A test that provokes one takes it out again. */
  problems = [];
  visitor = new Person(this);
  /** The first owner, once `setUp` has run. */
  owner;

  constructor({ url, dataFolder }, { lan } = {}) {
    this.url = url;
    this.dataFolder = dataFolder;
    /** Where the devices open the pages, and through what. */
    this.pageUrl = lan ? `http://${lan}:${new URL(url).port}/` : url;
    this.proxy = lan ? { server: url } : undefined;
  }

  /** Runs the first-run setup and resolves to the owner. */
  async setUp(fields = {}) {
    const defaults = { property_name: "Harbour Hostel", name: "Olivia Hart", login: "olivia", password: PASSWORD };
    this.owner = await this.#enter("/api/setup", { ...defaults, ...fields });
    return this.owner;
  }

  /** Has the owner add a user, whose login is the role unless given, and resolves to that user, signed in. */
  async addUser(role, { login = role, name = login, password = PASSWORD } = {}) {
    await this.owner.api("POST", "/api/users", { login, name, role, password });
    return this.signIn(login, password);
  }

  /** Resolves to the user in a new session. */
  signIn(login, password = PASSWORD) {
    return this.#enter("/api/login", { login, password });
  }

  /** Runs SQL on the server's database, for a state that no request can bring about. */
  sql(statement) {
    execFileSync("sqlite3", ["-cmd", ".timeout 5000", `${this.dataFolder}/vendalune.db`, statement]);
  }

  async newDevice(options) {
    const device = await newDevice(options, (problem) => this.problems.push(problem));
    this.#devices.push(device);
    return device;
  }

  async closeDevices() {
    await Promise.all(this.#devices.map((device) => device.close()));
  }

  async #enter(path, fields) {
    const { headers, body } = expectSuccess(await this.visitor.request("POST", path, fields), `POST ${path}`);
    const [, session] = headers.get("set-cookie").match(/vds=([^;]+)/);
    return new Person(this, { ...body.user, password: fields.password }, session);
  }
}
