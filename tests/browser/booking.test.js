import assert from "node:assert/strict";
import { day, line, setUpHostel } from "./support/hostel.js";
import {
  eventually,
  expectAddress,
  expectText,
  fill,
  PHONE,
  story,
  submit,
  text,
  untilLoaded,
} from "./support/index.js";

const statusBadge = (page) => page.locator(".badge[data-status]");
const confirmButton = (page) => page.locator("[data-confirm-yes]");
const logOf = (page) => page.locator("[data-book-log] li > :last-child").allTextContents();

/** Presses a button, answers its question with the button `yes`, and waits for the page to come back. */
async function confirmStep(page, selector, yes = text("td_yes")) {
  await page.locator(selector).click();
  await expectText(confirmButton(page), yes);
  await untilLoaded(page, () => confirmButton(page).click());
}

story("a hold is taken, kept longer and confirmed", async (app) => {
  const { open, stored } = await setUpHostel(app);
  const hoursLeft = async () => Math.round(((await stored(1)).hold_until - Date.now() / 1000) / 3600);
  const page = await open(`/bookings/new?unit=r1&from=${day(4)}`);
  await page.locator('[name="unit"]:checked').waitFor();
  await submit(page.locator("[data-book-new]"), { guest_name: "Ada", status: "hold", hold_hours: 2 });
  await expectAddress(page, "/bookings/1?created=1");
  assert.equal(await hoursLeft(), 2);
  // It is about noon on this device, whatever the time in UTC.
  await expectText(statusBadge(page), new RegExp(`^${text("st_hold_until", { time: `${day(0)} 1[45]:\\d\\d` })}$`));

  await page.locator("[data-more] > summary").click();
  await fill(page.locator("[data-more]"), { hold_hours: 48 });
  await confirmStep(page, "[data-extend-hold]");
  await expectText(page.getByRole("status"), text("set_saved"));
  assert.equal(await hoursLeft(), 48);

  await page.locator("[data-primary]").click();
  await page.keyboard.press("Escape");
  await confirmStep(page, "[data-confirm-hold]");
  await expectText(statusBadge(page), text("st_confirmed"));
});

story("the guest and the stay are changed on the day of arrival, when the stay is folded away", async (app) => {
  const { book, open, stored } = await setUpHostel(app);
  await book([line("r1", 0, 2), line("b1", 0, 2)]);
  const { code } = await book([line("r1", 3, 5)]);
  const page = await open("/bookings/1");

  await page.locator("[data-edit-guest]").click();
  await untilLoaded(page, () => submit(page.locator("[data-guest-form]"), { vehicle: "B-AD 42" }));
  await expectText(page.locator("[data-vehicle]"), `${text("book_vehicle")}: B-AD 42`);
  assert.equal((await logOf(page)).at(-1), text("log_update_fmt", { keys: text("book_vehicle") }));

  const form = page.locator("[data-lines-form]");
  const row = (index) => form.locator("[data-line-row]").nth(index);
  assert.ok(await page.locator("table[data-lines]").isHidden());
  await page.locator("[data-edit-lines]").click();
  await fill(row(0), { depart: day(4) });
  await row(0).locator('[value="r1"]:disabled').waitFor({ state: "attached" });
  await submit(form);
  await expectText(form.getByRole("alert"), text("err_taken_fmt", { room: "101", code }));
  assert.equal(await row(0).locator('[aria-invalid="true"]').getAttribute("name"), "unit");

  await fill(row(0), { unit: "r2", guests: 3 });
  await form.locator("[data-line-add]").click();
  await eventually(async () => assert.equal(await row(2).locator('[name="unit"]').inputValue(), "b2"));
  await row(1).locator("[data-line-remove]").click();
  await untilLoaded(page, () => submit(form));
  assert.deepEqual(
    (await stored(1)).lines.map(({ id, unit, depart, guests }) => [id, unit, depart, guests]),
    [
      [1, "r2", day(4), 3],
      [4, "b2", day(4), 1],
    ],
  );
});

story("a refusal of new dates stays in sight, and never over the buttons that put it right", async (app) => {
  const { book, open } = await setUpHostel(app);
  await book([line("r1", 0, 2), line("b1", 0, 2)]);
  const { code } = await book([line("r1", 3, 5)]);
  const overlap = (a, b) => a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;

  for (const device of [{}, PHONE]) {
    const page = await open("/bookings/1", device);
    const form = page.locator("[data-lines-form]");
    const row = form.locator("[data-line-row]").first();
    const alert = form.getByRole("alert");
    const height = page.viewportSize().height;
    await page.locator("[data-edit-lines]").click();
    await fill(row, { depart: day(4) });
    await row.locator('[value="r1"]:disabled').waitFor({ state: "attached" });

    // The form ends at the foot of the screen, so that the sentence has no room below Save.
    const save = form.locator('[type="submit"]');
    const { y, height: saveHeight } = await save.boundingBox();
    await page.evaluate((by) => window.scrollBy(0, by), y + saveHeight - (height - 8));
    await save.click();
    await expectText(alert, text("err_taken_fmt", { room: "101", code }));

    const field = await row.locator('[aria-invalid="true"][name="unit"]').boundingBox();
    assert.ok(field.y >= 0 && field.y + field.height <= height, "the refused field is in sight");

    // At rest it covers nothing; while the user scrolls back up to the rows it clings to the foot of the screen, and
    // may pass over them, but Save, Cancel and "Add a room" stay out from under it.
    const boxes = (selector) => form.locator(selector).evaluateAll((all) => all.map((e) => e.getBoundingClientRect()));
    for (const [scrolled, controls] of [
      [0, "button, select, input"],
      ...[-40, -80, -120, -160, -200].map((by) => [by, ":scope > button"]),
    ]) {
      await page.evaluate((by) => window.scrollTo(0, window.scrollY + by), scrolled && -40);
      const sentence = await alert.boundingBox();
      const where = `${device.viewport?.width ?? "computer"} scrolled by ${scrolled}`;
      assert.ok(sentence.y >= 0 && sentence.y + sentence.height <= height, `${where}: the sentence is in sight`);
      for (const box of await boxes(controls))
        assert.ok(!overlap(sentence, box), `${where}: the sentence covers a control at ${box.y}`);
    }
  }
});

story("a room removed in an edit that was then cancelled outlives the next edit", async (app) => {
  const { book, open, stored } = await setUpHostel(app);
  await book([line("r1"), line("r2"), line("b1")]);
  const page = await open("/bookings/1");
  const form = page.locator("[data-lines-form]");
  const row = (index) => form.locator("[data-line-row]").nth(index);

  await page.locator("[data-edit-lines]").click();
  await row(2).locator("[data-line-remove]").click();
  await fill(row(1), { depart: day(9) });
  await form.locator("[data-form-close]").click();

  await page.locator("[data-edit-lines]").click();
  await fill(row(0), { depart: day(4) });
  await untilLoaded(page, () => submit(form));
  assert.deepEqual(
    (await stored(1)).lines.map(({ unit, depart }) => `${unit} ${depart}`),
    [`r1 ${day(4)}`, `r2 ${day(3)}`, `b1 ${day(3)}`],
  );
});

story("a booking is cancelled with a reason, and brought back once its room is free again", async (app) => {
  const { owner, book, open, stored } = await setUpHostel(app);
  await book([line("b1"), line("r2")]);
  const page = await open("/bookings/1");

  await page.locator("[data-more] > summary").click();
  assert.ok(await page.locator("[data-noshow]").isHidden(), "nobody has failed to come before the day of arrival");
  await page.locator("[data-cancel]").click();
  await expectText(page.locator(".confirm-msg"), text("bd_cancel_q", { code: 1001 }));
  await page.getByLabel(text("bd_cancel_reason")).fill(" Flight cancelled ");
  await untilLoaded(page, () => confirmButton(page).click());
  await expectText(statusBadge(page), text("st_cancelled"));
  assert.equal((await stored(1)).cancel_reason, "Flight cancelled");

  const other = await book([line("r2")]);
  await page.locator("[data-reinstate]").click();
  await confirmButton(page).click();
  await expectText(page.locator("[data-actions] .err"), text("err_taken_fmt", { room: "102", code: other.code }));

  await owner.api("POST", `/api/bookings/${other.id}/status`, { status: "cancelled" });
  await confirmStep(page, "[data-reinstate]");
  await expectText(statusBadge(page), text("st_confirmed"));
});

story("a group checks in and out from its page, together and one by one, and the calendar shows it", async (app) => {
  const { book, open, stored } = await setUpHostel(app);
  await book([line("r1", 0, 2), line("b1", 0, 2), line("b2", 1, 2)]);
  const stays = async () => (await stored(1)).lines.map(({ stay }) => stay).join(" ");
  const page = await open("/bookings/1");

  await untilLoaded(page, () => page.locator("[data-checkin]").click());
  assert.equal(await stays(), "in_house in_house in_house");
  await confirmStep(page, '[data-line-checkin-undo][data-line="3"]');
  await confirmStep(page, '[data-line-checkout][data-line="2"]');
  assert.equal(await stays(), "in_house departed upcoming");

  await page.locator("[data-line-checkin]").click();
  await expectText(page.locator(".confirm-msg"), text("td_early_q", { date: day(1) }));

  await page.goto("/calendar");
  await page.locator('tr[data-unit="b1"] .dirty').waitFor();
  assert.equal(await page.locator(".dirty").count(), 1);
  const classes = await page.locator(".bk").evaluateAll((bars) => bars.map(({ className }) => className));
  assert.deepEqual(classes, ["bk in", "bk out", "bk"]);
});

story("the code is copied even where the browser has no clipboard writer", async (app) => {
  const { book, open } = await setUpHostel(app);
  const { code } = await book([line("r1")]);
  const page = await open("/bookings/1", { permissions: ["clipboard-read"] });

  await page.evaluate(() => (navigator.clipboard.writeText = undefined));
  await page.locator("[data-copy-code]").click();
  await expectText(page.locator("[data-copy-code]"), text("bd_copied"));
  assert.equal(await page.evaluate(() => navigator.clipboard.readText()), code);
  assert.equal(await page.locator("[data-copy-code]:focus").count(), 1);
});

story("the business date decides the primary action, the alerts and the folds", async (app) => {
  const { book, open } = await setUpHostel(app, { day_boundary_hour: 4 });
  await book([line("r1", 1, 3)]);
  const page = await open("/bookings/1", { timezoneId: "Asia/Seoul" });
  const shown = (selector) => page.locator(selector).isVisible();

  for (const [clock, due] of [
    ["03:59", false],
    ["04:00", true],
  ]) {
    await page.clock.setFixedTime(`${day(1)}T${clock}:00+09:00`);
    await page.reload();
    const seen = ["[data-checkin][data-primary]", '[data-alert="eta"]', "[data-guest-more] p", "table[data-lines]"];
    assert.deepEqual(await Promise.all(seen.map(shown)), [due, due, due, !due], clock);
  }
});

story("a time that holds no number of seconds keeps the server's text, and the others turn local", async (app) => {
  const { book, open } = await setUpHostel(app);
  await book([line("r1")], { status: "hold" });
  const page = await open("/");
  const odd = ["soon", "", "1e400"];
  await page.route("/bookings/1", async (route) => {
    const response = await route.fetch();
    let count = 0;
    const body = (await response.text()).replace(/data-ts="\d+"/g, (found) => {
      const value = odd[count++];
      return value === undefined ? found : `data-ts="${value}"`;
    });
    await route.fulfill({ response, body });
  });
  await page.goto("/bookings/1");

  const times = await page.locator("time[data-ts]").evaluateAll((all) => all.map((time) => time.textContent));
  assert.ok(times.length > odd.length, "some times are left as they came");
  times.forEach((shown, index) => {
    const expected = index < odd.length ? /^\d{4}-\d\d-\d\d \d\d:\d\d UTC$/ : /^\d{4}-\d\d-\d\d \d\d:\d\d$/;
    assert.match(shown, expected, `time ${index}`);
  });
});

story("on a phone the bottom bar stands in for the primary action and covers nothing", async (app) => {
  const { book, open } = await setUpHostel(app);
  await book([line("r1"), line("b1")], { status: "hold", guest_email: `${"long".repeat(30)}@example.com` });
  const page = await open("/bookings/1", PHONE);
  const bar = page.locator("[data-bottom-bar]");
  assert.ok(await page.locator("[data-primary]").isHidden());

  await page.evaluate(() => window.scrollTo(0, document.documentElement.scrollHeight));
  const main = await page.locator("main").boundingBox();
  assert.ok(main.y + main.height <= (await bar.boundingBox()).y);
  assert.equal(await page.evaluate(() => document.documentElement.scrollWidth), PHONE.viewport.width);

  await page.locator("[data-edit-guest]").click();
  await page.locator('[name="guest_name"]').focus();
  assert.ok(await bar.isHidden(), "the keyboard has the room");
  await page.locator("[data-guest-form] [data-form-close]").click();

  await page.evaluate(() => localStorage.setItem("vd.look.bottombar", "0"));
  await page.reload();
  assert.deepEqual([await bar.isVisible(), await page.locator("[data-primary]").isVisible()], [false, true]);

  await page.evaluate(() => localStorage.clear());
  await page.reload();
  await confirmStep(page, "[data-bar-primary]");
  await expectText(statusBadge(page), text("st_confirmed"));
});

story("a name full of quotes, tags and braces is plain text everywhere", async (app) => {
  const name = `<img src=x onerror="f('$&')"> {code} {{home}} & 'Co'`;
  const { book, open } = await setUpHostel(app);
  await book([line("r1", 0, 9)], { guest_name: name, note: name });

  const places = {
    "/calendar": [".bk .nm"],
    "/bookings": [".bk-name"],
    "/bookings/1": ["h1", "[data-guest-name]", "#sec-note p"],
  };
  const page = await open("/");
  for (const [path, selectors] of Object.entries(places)) {
    await page.goto(path);
    for (const selector of selectors) await expectText(page.locator(selector), name);
    assert.equal(await page.locator("main img").count(), 0, path);
  }
  assert.equal(await page.locator('[name="guest_name"]').inputValue(), name);
  assert.equal(await page.locator("[data-bk-head]").getAttribute("data-name"), name);
});

story("the booking pages' request helper sends a body exactly when one is given", async (app) => {
  const owner = await app.setUp();
  const page = await owner.open("/calendar");
  const sent = [];
  await page.route("**/api/echo", async (route) => {
    const request = route.request();
    sent.push([request.method(), request.headers()["content-type"] ?? null, request.postData()]);
    await route.fulfill({ status: 204 });
  });

  const json = "application/json";
  for (const [method, body, expected] of [
    ["POST", undefined, ["POST", null, null]],
    ["PUT", null, ["PUT", null, null]],
    ["PUT", { a: 1 }, ["PUT", json, '{"a":1}']],
    ["DELETE", { lines: [2] }, ["DELETE", json, '{"lines":[2]}']],
    ["POST", false, ["POST", json, "false"]],
  ]) {
    const answer = await page.evaluate(([m, b]) => window.VDB.api(m, "/api/echo", b), [method, body]);
    assert.deepEqual(answer, { ok: true, status: 204, data: {} });
    assert.deepEqual(sent.pop(), expected, `${method} ${JSON.stringify(body)}`);
  }
});
