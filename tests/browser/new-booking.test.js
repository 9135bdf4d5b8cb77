import assert from "node:assert/strict";
import { day, line, setUpHostel } from "./support/hostel.js";
import { eventually, expectAddress, expectText, fill, PHONE, story, submit, text } from "./support/index.js";

const checkboxOf = (page, unit) => page.locator(`[name="unit"][value="${unit}"]`);
const linesOf = ({ lines }) => lines.map(({ unit, arrive, depart, guests }) => [unit, arrive, depart, guests]);

story("a free calendar cell becomes a saved booking", async (app) => {
  const { open, stored } = await setUpHostel(app, { date_format: "DD.MM.YYYY" });
  const shown = (offset) => day(offset).split("-").reverse().join(".");
  const page = await open("/calendar", {}, await app.addUser("staff"));

  await page.getByRole("button", { name: text("cal_new_at", { room: "102", date: shown(2) }) }).click();
  await expectAddress(page, `/bookings/new?unit=r2&from=${day(2)}`);
  const form = page.locator("[data-book-new]");
  await fill(form, { guests_r2: 3, depart: day(5) });
  await expectText(form.locator("[data-nights]"), text("book_nights_fmt", { n: 3 }));
  await form.locator('[name="guest_country"]').selectOption({ label: "Germany" });
  await submit(form, { guest_name: "  Ada Lovelace ", eta: "21:15" });

  await expectAddress(page, "/bookings/1?created=1");
  await expectText(page.getByRole("status"), text("bn_created"));
  await expectText(page.locator("[data-bk-sub]"), `102 · ${shown(2)} → ${shown(5)} · 3 nights`);
  const booking = await stored(1);
  assert.deepEqual(linesOf(booking), [["r2", day(2), day(5), 3]]);
  assert.deepEqual([booking.guest_name, booking.guest_country, booking.eta], ["Ada Lovelace", "DE", "21:15"]);
});

story("a group takes a room and two beds, once each refusal has been put right", async (app) => {
  const { owner, book, open, stored } = await setUpHostel(app);
  await owner.api("POST", "/api/channels", { name: "Roamly" });
  await book([line("r2")], { source: "channel", channel_id: 1, channel_ref: "R-7" });

  const page = await open("/bookings/new", PHONE);
  const form = page.locator("[data-book-new]");
  async function expectRefusal(values, sentence, field) {
    await submit(form, values);
    await expectText(form.getByRole("alert"), sentence);
    assert.equal(await form.locator(":focus").getAttribute("name"), field);
    const { y, height } = await form.getByRole("alert").boundingBox();
    assert.ok(y + height <= PHONE.viewport.height, "the sentence is in sight");
  }

  await expectRefusal({ guest_name: "The Brontës" }, text("err_dates"), "arrive");
  await fill(form, { arrive: day(1) });
  await expectText(checkboxOf(page, "r3").locator(".."), `103 · ${text("cal_off")}`);
  await expectRefusal({}, text("err_no_units"), "unit");

  await checkboxOf(page, "r1").check();
  assert.ok(await form.locator("[data-gender-field]").isHidden());
  await checkboxOf(page, "b1").check();
  await checkboxOf(page, "b3").check();
  await expectRefusal({ guest_phone: "call me" }, text("set_err_field", { field: text("book_phone") }), "guest_phone");
  await expectRefusal({ guest_phone: "" }, text("err_gender_room_fmt", { room: "Dorm B · bed 1" }), "guest_gender");
  const duplicate = { guest_gender: "female", source: "ch:1", channel_ref: "r-7" };
  await expectRefusal(duplicate, `${text("err_dup_ref_fmt", { code: 1001 })} #1001`, "channel_ref");
  assert.equal(await form.getByRole("alert").getByRole("link").getAttribute("href"), "/bookings/1");

  await submit(form, { channel_ref: "R-8" });
  await expectAddress(page, "/bookings/2?created=1");
  await expectText(page.locator("[data-source]"), "Roamly");
  assert.deepEqual(linesOf(await stored(2)), [
    ["r1", day(1), day(2), 2],
    ["b1", day(1), day(2), 1],
    ["b3", day(1), day(2), 1],
  ]);
});

story("an impatient second press of Save sends nothing", async (app) => {
  const { open } = await setUpHostel(app);
  const page = await open(`/bookings/new?unit=r1&from=${day(1)}`);
  const form = page.locator("[data-book-new]");
  await page.locator('[name="unit"]:checked').waitFor();
  const held = [];
  await page.route("/api/bookings", (route) => held.push(route));

  await fill(form, { guest_name: "Bo" });
  await form.locator('[type="submit"]').dblclick();
  await form.locator('[name="guest_name"]').press("Enter");
  await eventually(() => held[0].continue());
  await expectAddress(page, "/bookings/1?created=1");
  assert.equal(held.length, 1);
});

story("a unit that a colleague took meanwhile is named, with the other booking's code", async (app) => {
  const { book, open } = await setUpHostel(app);
  const page = await open(`/bookings/new?unit=r1&from=${day(1)}`);
  const form = page.locator("[data-book-new]");
  await checkboxOf(page, "b2").check();

  const { code } = await book([line("b2")]);
  await submit(form, { guest_name: "Bo" });
  await expectText(form.getByRole("alert"), text("err_taken_fmt", { room: "Dorm A · bed 2", code }));
  assert.equal(await form.locator('[aria-invalid="true"]').inputValue(), "b2");

  await fill(form, { depart: day(3) });
  await expectText(checkboxOf(page, "b2").locator(".."), `Dorm A · bed 2 · ${text("bn_taken_fmt", { code })}`);
  assert.ok(await checkboxOf(page, "b2").isDisabled());
  assert.equal(await form.locator('[name="unit"]:checked').inputValue(), "r1");
});

story("a browser that cannot name countries shows their codes and still books", async (app) => {
  const { open, stored } = await setUpHostel(app);
  const page = await open("/");
  await page.addInitScript(() => {
    Intl.DisplayNames = function () {
      throw new RangeError("no region names here");
    };
  });
  await page.goto(`/bookings/new?unit=r1&from=${day(1)}`);
  const form = page.locator("[data-book-new]");
  await page.locator('[name="unit"]:checked').waitFor();
  assert.equal(await form.locator('[name="guest_country"] [value="DE"]').textContent(), "DE");

  await submit(form, { guest_name: "Bo", guest_country: "DE" });
  await expectAddress(page, "/bookings/1?created=1");
  assert.equal(await page.locator("[data-country-code]").textContent(), "DE");
  assert.equal((await stored(1)).guest_country, "DE");
});

story("a room whose guest limits the reply leaves out offers one guest", async (app) => {
  const { open, stored } = await setUpHostel(app);
  const page = await open("/");
  await page.route("**/api/availability?*", async (route) => {
    const response = await route.fetch();
    const reply = await response.json();
    for (const unit of reply.units) {
      if (unit.unit === "r1") {
        delete unit.max_guests;
        delete unit.base_guests;
      }
      if (unit.unit === "r2") unit.max_guests = 0;
    }
    await route.fulfill({ response, json: reply });
  });
  await page.goto(`/bookings/new?unit=r1&from=${day(1)}`);
  const form = page.locator("[data-book-new]");
  await checkboxOf(page, "r2").check();

  for (const unit of ["r1", "r2"]) {
    const menu = form.locator(`[name="guests_${unit}"]`);
    assert.deepEqual(await menu.locator("option").allTextContents(), ["1"], unit);
    assert.equal(await menu.inputValue(), "1");
    assert.ok((await menu.locator("..").textContent()).endsWith(text("book_max_fmt", { max: 1 })), unit);
  }
  await submit(form, { guest_name: "Bo" });
  await expectAddress(page, "/bookings/1?created=1");
  assert.deepEqual(linesOf(await stored(1)), [
    ["r1", day(1), day(2), 1],
    ["r2", day(1), day(2), 1],
  ]);
});
