import assert from "node:assert/strict";
import { line, setUpHostel } from "./support/hostel.js";
import { expectText, story, submit, text, untilLoaded } from "./support/index.js";

story("the owner adds, renames, switches off and deletes booking sources", async (app) => {
  const { book, open } = await setUpHostel(app);
  const page = await open("/channels");
  const addForm = page.locator("[data-channel-add]");
  const [first, second] = [1, 2].map((id) => page.locator(`[data-channel-id="${id}"]`));
  const messageIn = (part) => part.locator(".err:not(:empty)");

  await submit(addForm, { name: "  " });
  await expectText(messageIn(addForm), text("set_err_field", { field: text("ch_name") }));
  await untilLoaded(page, () => submit(addForm, { name: "  Roamly " }));
  await expectText(page.getByRole("status"), text("set_saved"));
  await untilLoaded(page, () => page.locator('[data-suggest="Agoda"]').click());
  assert.equal(await page.locator('[data-suggest="Agoda"]').count(), 0);

  await first.locator("[data-ch-rename]").click();
  await submit(first.locator("form"), { name: "agoda" });
  await expectText(messageIn(first), text("err_duplicate_name", { name: "agoda" }));
  assert.equal(await page.getByRole("status").count(), 0, "the word on the last save is gone with the refusal");
  await book([line("r1")], { source: "channel", channel_id: 1 });
  await untilLoaded(page, () => submit(first.locator("form"), { name: "Roam & Rest" }));
  await expectText(first.locator("span").first(), "Roam & Rest");

  await first.locator("[data-ch-delete]").click();
  await expectText(messageIn(first), text("ch_in_use"));
  await page.route("**/api/channels/1", (route) => route.abort(), { times: 1 });
  await first.getByRole("switch").click();
  await expectText(messageIn(first), text("err_generic"));
  assert.ok(await first.getByRole("switch").isChecked(), "a failed switch goes back");
  await untilLoaded(page, () => first.getByRole("switch").click());
  assert.ok(!(await first.getByRole("switch").isChecked()));

  await second.locator("[data-ch-delete]").click();
  await untilLoaded(page, () => second.locator("[data-confirm-yes]").click());
  assert.equal(await second.count(), 0);

  await page.goto("/bookings/new");
  assert.equal(await page.locator('[name="source"] optgroup').count(), 0);
});

story("a Korean property is offered the sites of its country too, each until it is listed", async (app) => {
  const { owner, open } = await setUpHostel(app, { country: "KR" });
  await owner.api("POST", "/api/channels", { name: "야놀자" });
  const page = await open("/channels");

  const offered = await page.locator("[data-suggest]:visible").allTextContents();
  const common = ["Booking.com", "Airbnb", "Agoda", "Expedia", "Trip.com", "Hostelworld", "Vrbo"];
  assert.deepEqual(offered, [...common, "네이버 예약", "여기어때"]);
});
