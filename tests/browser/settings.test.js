import assert from "node:assert/strict";
import { eventually, expectText, fill, PHONE, story, submit, text } from "./support/index.js";

const expectValue = (field, value) => eventually(async () => assert.equal(await field.inputValue(), value));
const isFocused = (field) => field.evaluate((control) => control === document.activeElement);

story("the owner chooses a country, adjusts it, and finds the same after a reload", async (app) => {
  const owner = await app.setUp();
  const page = await owner.open("/settings", { locale: "de-CH", language: "en", timezoneId: "Asia/Seoul" });
  const form = page.locator("[data-settings]");
  const example = form.locator("[data-example]");
  await expectValue(form.locator('[name="tax_rate"]'), "3.8");
  await expectText(example, "1'234'567.89");

  await fill(form, { country: "VN" });
  await expectText(example, "1.234.568");
  await fill(form, { decimals: 1 });
  await expectText(example, "1.234.567,9");

  await form.locator("summary").click();
  const adjusted = { city_tax_amount: "", address: " 1 Hàng Bạc ", checkout_day_0: "12:00", hostel_mode: true };
  await submit(form, adjusted);
  await expectText(form.locator(".err.ok"), text("set_saved"));
  const stored = await owner.api("GET", "/api/settings");
  assert.deepEqual(stored, {
    ...stored,
    configured: true,
    country: "VN",
    currency: "VND",
    decimals: 1,
    default_lang: "vi",
    tax_rate: null,
    city_tax_amount: 0,
    address: "1 Hàng Bạc",
    checkin_by_day: {},
    checkout_by_day: { 0: "12:00" },
    hostel_mode: true,
  });

  await fill(form, { tax_name: "Edited" });
  await expectText(form.locator(".err"), "");

  await page.reload();
  await expectText(example, "1.234.567,9");
  assert.ok(await form.locator('[name="checkout_day_0"]').isVisible());
  const [{ at }] = await owner.api("GET", "/api/audit");
  const seoul = new Date((at + 9 * 3600) * 1000);
  const clock = `${seoul.getUTCHours() % 12 || 12}:${String(seoul.getUTCMinutes()).padStart(2, "0")}`;
  await expectText(page.locator("[data-audit] time").first(), new RegExp(`${clock}\\s[AP]M$`));
});

story("saving an untouched form changes no setting", async (app) => {
  const owner = await app.setUp();
  const stored = await owner.api("PUT", "/api/settings", {
    country: "XX",
    currency: "XOF",
    decimals: 3,
    thousands_sep: "",
    decimal_sep: ",",
    tax_name: '"T" & <t>',
    tax_rate: 7.125,
    tax_included: false,
    city_tax_mode: "percent",
    city_tax_amount: 12.5,
    child_free_age: 0,
    timezone: "UTC",
    day_boundary_hour: 0,
    checkin_time: "14:10",
    checkout_time: "09:00",
    week_start: 6,
    checkin_by_day: { 5: "07:10" },
    date_format: "DD.MM.YYYY",
    phone_cc: "221",
    default_lang: "zh-Hant",
    business_name: "a",
    business_name_en: "b",
    business_no: "c",
    address: "d",
    property_type: "bnb",
    phone: "1",
    email: "e@f.example",
    website: "http://g.example",
    report_url: "https://h.example",
    bank_name: "i",
    bank_account: "2",
    bank_holder: "j",
    hostel_mode: true,
  });
  const form = (await owner.open("/settings")).locator("[data-settings]");
  assert.equal(await form.locator("[data-day]").first().getAttribute("data-day"), "6");

  await submit(form);
  await expectText(form.locator(".err.ok"), text("set_saved"));
  assert.deepEqual(await owner.api("GET", "/api/settings"), stored);
});

story("a refused field is marked, named and brought into sight", async (app) => {
  const page = await (await app.setUp()).open("/settings", PHONE);
  const form = page.locator("[data-settings]");
  const refusal = form.locator("[data-field-err]");
  await expectValue(form.locator('[name="currency"]'), "USD");

  await submit(form, { tax_rate: "7,5", email: "nobody" });
  await expectText(refusal, text("set_err_field", { field: text("set_tax_rate") }));
  const marked = form.locator('[aria-invalid="true"]');
  assert.equal(await marked.getAttribute("name"), "tax_rate");
  assert.ok(await isFocused(marked));

  await submit(form, { tax_rate: "7.5" });
  await expectText(refusal, text("set_err_field", { field: text("set_email") }));

  // No choice in the weekday block is one that the server refuses, so this one is planted.
  await form.locator('[name="checkin_day_5"]').evaluate((select) => select.add(new Option("", "24:00", true, true)));
  await submit(form, { email: "" });
  await expectText(refusal, text("set_err_field", { field: text("set_checkin") }));
  assert.ok(await isFocused(form.locator('[name="checkin_day_5"]')));

  await page.context().setOffline(true);
  await submit(form);
  await expectText(form.locator(".err"), text("err_generic"));
  assert.equal(await refusal.count(), 0);
});

story("presets that failed to load are fetched again, and only the last country counts", async (app) => {
  const owner = await app.setUp();
  const page = await owner.open("/settings", { locale: "en" });
  const form = page.locator("[data-settings]");

  // One handler for both: a second one, added once the first has expired, was at times passed by under load.
  const held = [];
  let aborted = false;
  await page.route("**/api/presets/countries", (route) => {
    if (aborted) return held.push(route);
    aborted = true;
    return route.abort();
  });
  await Promise.all([page.waitForEvent("requestfailed"), fill(form, { country: "JP" })]);

  await eventually(async () => {
    await fill(form, { country: "KR" });
    assert.equal(held.length, 1);
  });
  await fill(form, { country: "XX" });
  await Promise.all([page.waitForEvent("requestfinished"), held[0].continue()]);
  await fill(form, { country: "XX", currency: "XOF" });
  assert.equal(await form.locator('[name="timezone"]').inputValue(), "");

  await fill(form, { country: "KR" });
  await expectValue(form.locator('[name="timezone"]'), "Asia/Seoul");
});

story("a preset value that a select does not offer leaves the select as it was", async (app) => {
  const page = await (await app.setUp()).open("/settings", { locale: "en" });
  const form = page.locator("[data-settings]");
  const [decimals, thousands] = [form.locator('[name="decimals"]'), form.locator('[name="thousands_sep"]')];
  const before = [await decimals.inputValue(), await thousands.inputValue()];
  const preset = { code: "KR", currency: "KRW", decimals: 5, thousands_sep: "\u202f", timezone: "Asia/Seoul" };
  await page.route("**/api/presets/countries", (route) => route.fulfill({ json: [preset] }));

  await fill(form, { country: "KR" });
  await expectValue(form.locator('[name="timezone"]'), "Asia/Seoul");
  assert.deepEqual([await decimals.inputValue(), await thousands.inputValue()], before);
  assert.equal(await form.locator('[name="currency"]').inputValue(), "KRW");
});
