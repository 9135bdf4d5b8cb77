import assert from "node:assert/strict";
import { existsSync, readFileSync } from "node:fs";
import path from "node:path";
import { expectAddress, expectText, fill, PASSWORD, PHONE, story, submit, text, untilLoaded } from "./support/index.js";

const NEW_PASSWORD = "a brand new secret";

const signIn = (page, login, password) => submit(page.locator("form"), { login, password });
const rowOf = (page, login) => page.locator(`li[data-login="${login}"]`);
const markedField = (form) => form.locator('[aria-invalid="true"]:focus').getAttribute("name");

story("the owner sets up and adds a colleague, who signs in, changes the password and is stopped", async (app) => {
  const desk = await app.visitor.open("/");
  const secondWindow = await app.visitor.open("/setup");
  await expectAddress(desk, "/setup");
  await submit(desk.locator("form"), {
    property_name: "Sea & Sky",
    name: "Olivia",
    login: "olivia",
    password: PASSWORD,
  });
  await expectAddress(desk, "/");
  await expectText(desk.locator(".biz"), "Sea & Sky");
  await expectAddress(secondWindow, "/login");

  await desk.locator('[data-step="staff"] a').click();
  await expectAddress(desk, "/staff");
  await submit(desk.locator("[data-staff-add]"), { name: "Mina", login: "Mina", password: PASSWORD });
  await expectAddress(desk, "/staff?saved=1#user-2");
  await expectText(desk.getByRole("status"), text("set_saved"));

  const phone = await app.visitor.open("/login", PHONE);
  await signIn(phone, "mina", PASSWORD);
  await phone.getByRole("link", { name: text("menu_account") }).click();
  await expectAddress(phone, "/account");
  const form = phone.locator("[data-account-pw]");
  await form.getByLabel(text("show_password")).check();
  assert.equal(await form.locator('[type="password"]').count(), 0);

  const refusals = [
    [{ current: PASSWORD, password2: "a different secret" }, "pw_mismatch", "password2"],
    [{ current: "not my password", password2: NEW_PASSWORD }, "err_bad_password", "current"],
  ];
  for (const [fields, sentence, field] of refusals) {
    await submit(form, { ...fields, password: NEW_PASSWORD });
    await expectText(form.getByRole("alert"), text(sentence));
    assert.equal(await markedField(form), field);
  }
  await submit(form, { current: PASSWORD });
  await expectText(form.locator(".err.ok"), text("pw_changed"));
  const hiddenValues = await form.locator('[type="password"]').evaluateAll((all) => all.map(({ value }) => value));
  assert.deepEqual(hiddenValues, ["", "", ""]);

  await phone.locator("[data-logout]").click();
  await expectAddress(phone, "/login");
  await signIn(phone, "mina", NEW_PASSWORD);
  await expectAddress(phone, "/");

  // A double click must not answer its own question.
  await rowOf(desk, "mina").locator("[data-user-stop]").dblclick();
  assert.ok(await desk.locator("[data-confirm-yes]").isEnabled());
  await untilLoaded(desk, () => desk.locator("[data-confirm-yes]").click());
  await phone.reload();
  await expectAddress(phone, "/login");
  await signIn(phone, "mina", NEW_PASSWORD);
  await expectText(phone.getByRole("alert"), text("err_bad_login"));
});

story("the owner changes a colleague's role and password, and resumes the account", async (app) => {
  const owner = await app.setUp();
  const { id } = await app.addUser("staff", { login: "mina" });
  await owner.api("POST", `/api/users/${id}/active`, { active: false });
  const page = await owner.open("/staff");
  const row = rowOf(page, "mina");

  await untilLoaded(page, () => row.locator("select").selectOption("cleaner"));
  await untilLoaded(page, () => row.locator("[data-user-resume]").click());
  await row.locator("[data-reset-open]").click();
  await page.keyboard.type(NEW_PASSWORD);
  await untilLoaded(page, () => page.keyboard.press("Enter"));

  await expectAddress(page, `/staff?saved=1#user-${id}`);
  assert.equal((await app.signIn("mina", NEW_PASSWORD)).role, "cleaner");
});

story("the staff form explains the chosen role and points at the field that was refused", async (app) => {
  const owner = await app.setUp();
  const page = await owner.open("/staff");
  const form = page.locator("[data-staff-add]");

  await expectText(form.locator("[data-role-help]:visible"), text("role_staff_help"));
  await fill(form, { role: "cleaner", password: PASSWORD });
  await expectText(form.locator("[data-role-help]:visible"), text("role_cleaner_help"));
  await untilLoaded(page, () => submit(form, { name: "Mina", login: "mina" }));
  await expectText(page.getByRole("status"), text("set_saved"));

  // Beside a refusal, the word on the save before would read as the answer to this one.
  const refusals = [
    [{ name: "Twin", login: "mina", password: PASSWORD }, text("err_duplicate_login"), "login"],
    [{ name: "Mina", login: "  " }, text("set_err_field", { field: text("login_id") }), "login"],
    [{ name: "  ", login: "jo" }, text("set_err_field", { field: text("staff_name") }), "name"],
  ];
  for (const [fields, sentence, field] of refusals) {
    await submit(form, fields);
    await expectText(form.getByRole("alert"), sentence);
    assert.equal(await markedField(form), field);
    assert.equal(await page.getByRole("status").count(), 0);
  }
  await expectAddress(page, "/staff#user-2");
  await fill(form, { name: "Jo" });
  assert.equal(await form.locator("[aria-invalid]").count(), 0);
});

story("when the network fails, forms and rows say so and can be used again", async (app) => {
  const owner = await app.setUp();
  await app.addUser("staff", { login: "mina" });

  const login = await app.visitor.open("/login");
  await login.context().setOffline(true);
  await signIn(login, "mina", PASSWORD);
  await expectText(login.getByRole("alert"), text("err_generic"));
  await login.context().setOffline(false);
  await signIn(login, "mina", PASSWORD);
  await expectAddress(login, "/");

  const staff = await owner.open("/staff");
  const row = rowOf(staff, "mina");
  await staff.context().setOffline(true);
  await row.locator("select").selectOption("owner");
  await expectText(row.locator("[data-row-err]"), text("err_generic"));
  assert.equal(await row.locator("select:enabled").inputValue(), "staff");

  await row.locator("[data-user-stop]").click();
  await row.locator("[data-confirm-yes]").click();
  await row.locator("[data-user-stop]").waitFor();
  await expectText(row.locator("[data-row-err]"), text("err_generic"));
});

story("after five wrong passwords the sign-in form says how many minutes to wait", async (app) => {
  const { login } = await app.setUp();
  const page = await app.visitor.open("/login");
  for (let attempt = 0; attempt < 5; attempt++) {
    await signIn(page, login, "a wrong guess");
    await expectText(page.getByRole("alert"), text("err_bad_login"));
  }
  await signIn(page, login, PASSWORD);
  await expectText(page.getByRole("alert"), text("err_locked", { min: 15 }));
});

story("an owner who forgot the password sets a new one with the code from the file", async (app) => {
  const { login } = await app.setUp();
  const page = await app.visitor.open("/login");
  await page.getByRole("link", { name: text("login_forgot") }).click();
  await expectAddress(page, "/reset-owner");

  const form = page.locator("form");
  const file = path.join(app.dataFolder, "reset-code.txt");
  await form.getByText(file).waitFor();
  const [code] = readFileSync(file, "utf8").split("\n");

  await submit(form, { login, code: "00000000", password: NEW_PASSWORD });
  await expectText(form.getByRole("alert"), text("err_bad_code"));
  // A language may name the field that a refusal is about: it does so by the field's label.
  await form.getByRole("alert").evaluate((line, sentence) => (line.dataset.mInvalid = sentence), text("set_err_field"));
  const namingTheField = { status: 400, json: { error: "invalid", field: "password" } };
  await page.route("/api/reset-owner", (route) => route.fulfill(namingTheField), { times: 1 });
  await submit(form);
  await expectText(form.getByRole("alert"), text("set_err_field", { field: text("pw_new") }));
  await submit(form, { code: code.toLowerCase() });
  await expectAddress(page, "/login");
  assert.ok(!existsSync(file));

  await signIn(page, login, NEW_PASSWORD);
  await expectAddress(page, "/");
});

story("the language menu reloads the page in that language", async (app) => {
  const page = await app.visitor.open("/setup");
  await untilLoaded(page, () => page.locator("[data-lang-select]").selectOption("ko"));
  assert.equal(await page.locator("html").getAttribute("lang"), "ko");
});
