import assert from "node:assert/strict";
import { expectAddress, expectText, fill, PHONE, story, submit, text, untilLoaded } from "./support/index.js";

const roomNames = (card) => card.locator("li > strong").allInnerTexts();

story("the owner sets up rooms and a dorm, and the first steps are done", async (app) => {
  const owner = await app.setUp();
  await owner.api("PUT", "/api/settings", { country: "DE", currency: "EUR", timezone: "UTC", hostel_mode: true });
  const page = await owner.open("/");
  const change = (action) => untilLoaded(page, action);
  const expectCounts = (counts) => expectText(page.locator("main > p.muted").first(), text("rooms_count", counts));
  await change(() => page.locator('[data-start] [href="/rooms"]').click());

  const addType = page.locator("[data-rt-add]");
  await submit(addType, { name: "Double", max_guests: 3, extra_fee: "12.5", checkin_time: "14:00" });
  await expectAddress(page, "/rooms?saved=1#type-1");
  const double = page.locator("#type-1");
  await expectText(double.locator("[data-rt-extra]"), text("rt_extra_fmt", { amount: "12.50" }));
  await change(() => submit(double.locator("[data-rooms-add]"), { names: "9-11, Garden", floor: "1" }));
  assert.deepEqual(await roomNames(double), ["9", "10", "11", "Garden"]);

  await fill(addType, { name: "Dorm", kind: "dorm", beds_per_room: 6 });
  assert.ok(await addType.locator('[name="max_guests"]').isHidden());
  await submit(addType);
  await expectAddress(page, "/rooms?saved=1#type-2");
  await change(() => submit(page.locator("#type-2 [data-rooms-add]"), { names: "Loft" }));
  await expectCounts({ types: 2, rooms: 5, beds: 6 });

  const loft = page.locator('[data-name="Loft"]');
  for (const choice of [{ beds: 8 }, { gender: "female" }]) await change(() => fill(loft, choice));
  await change(() => loft.locator('[name="sellable"]').click());
  await loft.locator("[data-room-rename]").click();
  await change(() => submit(loft.locator("form"), { name: "Attic" }));

  await double.locator("[data-rt-edit]").click();
  await change(() => submit(double.locator("[data-rt-edit-form]"), { note: "Sea view" }));
  await double.locator('[data-name="10"] [data-room-delete]').click();
  await change(() => double.locator("[data-confirm-yes]").click());
  await expectCounts({ types: 2, rooms: 4, beds: 8 });

  const [rooms, dorms] = (await owner.api("GET", "/api/rooms")).types;
  assert.deepEqual(rooms, { ...rooms, max_guests: 3, extra_fee: 12.5, checkin_time: "14:00", note: "Sea view" });
  assert.deepEqual(dorms.rooms, [{ ...dorms.rooms[0], name: "Attic", gender: "female", sellable: false }]);

  await page.goto("/");
  assert.equal(await page.locator("[data-start]").count(), 0);
});

story("a refusal is explained where it happened and leaves the page as it was", async (app) => {
  const owner = await app.setUp();
  await owner.api("PUT", "/api/settings", { hostel_mode: true });
  await owner.api("POST", "/api/room-types", { name: "Dorm", kind: "dorm", beds_per_room: 2 });
  await owner.api("POST", "/api/room-types", { name: "Spare" });
  await owner.api("POST", "/api/rooms", { type_id: 1, names: "Loft" });
  const lines = [{ unit: "b2", arrive: "2030-05-10", depart: "2030-05-12", guests: 1 }];
  await owner.api("POST", "/api/bookings", { guest_name: "Ada", source: "phone", lines });
  const page = await owner.open("/rooms", PHONE);
  const [dorm, loft] = [page.locator("#type-1"), page.locator("[data-room-id]")];

  const addType = page.locator("[data-rt-add]");
  await submit(addType, { name: "Twin", extra_fee: "1,5" });
  await expectText(addType.locator(".err"), text("set_err_field", { field: text("rt_extra_fee") }));
  await submit(dorm.locator("[data-rooms-add]"), { names: "LOFT" });
  await expectText(dorm.locator("[data-rooms-add] .err"), text("err_duplicate_name", { name: "LOFT" }));

  await fill(loft, { beds: 1 });
  await expectText(loft.locator("[data-row-err]"), text("err_has_bookings"));
  assert.equal(await loft.locator('[name="beds"]').inputValue(), "2");
  const fieldless = { status: 400, json: { error: "invalid" } };
  await page.route("**/api/rooms/*", (route) => route.fulfill(fieldless), { times: 1 });
  await fill(loft, { beds: 1 });
  await expectText(loft.locator("[data-row-err]"), text("err_generic"));
  const deleteDorm = dorm.locator("[data-rt-delete]");
  await deleteDorm.click();
  await expectText(dorm.locator("> [data-row-err]"), text("rt_delete_blocked"));
  // A language that lacks the text of its own leaves the attribute empty.
  await deleteDorm.evaluate((button) => button.setAttribute("data-m-blocked", ""));
  await deleteDorm.click();
  await expectText(dorm.locator("> [data-row-err]"), text("err_has_rooms"));

  await page.locator("#type-2 [data-rt-delete]").click();
  await page.locator("[data-confirm-yes]").click();
  await expectAddress(page, "/rooms?saved=1");
  assert.equal(await page.locator("[data-type-id]").count(), 1);
});

story("the preview counts exactly the rooms that the server adds", async (app) => {
  const owner = await app.setUp();
  await owner.api("POST", "/api/room-types", { name: "Double" });
  const form = (await owner.open("/rooms")).locator("[data-rooms-add]");

  const accepted = ["101 - 103; 7", "A08~A10,a8", "A1-B3, Room 1-3, 1-2-3", "방1-방2", "x1-x200", "🛏".repeat(20)];
  const refused = [" ,;", "5-3", "y1-y201", "z,z1-z200", "1-999999999999999999", "Ü,ü", "B01-B02,b02", "x".repeat(21)];
  const hardRanges = ["999999999999999998-999999999999999999", "ห้อง1-ห้อง5", "कक्ष1-कक्ष3"];
  for (const names of [...accepted, ...hardRanges, ...refused]) {
    await fill(form, { names });
    const { ids } = (await owner.request("POST", "/api/rooms", { type_id: 1, names })).body;
    assert.equal(ids === undefined, refused.includes(names), names);
    assert.equal(
      await form.locator("[data-preview]").textContent(),
      ids ? text("rooms_preview", { n: ids.length }) : "",
    );
  }
});

story("a fee stored in another spelling is edited as the number that it reads as", async (app) => {
  const owner = await app.setUp();
  for (const name of ["Double", "Twin"]) await owner.api("POST", "/api/room-types", { name });
  app.sql("UPDATE room_types SET extra_fee = CASE id WHEN 1 THEN '1000.0' ELSE 'none' END");
  const page = await owner.open("/rooms");

  for (const [id, shown, saved] of [
    [1, "1000", 1000],
    [2, "0", 0],
  ]) {
    const card = page.locator(`#type-${id}`);
    await card.locator("[data-rt-edit]").click();
    const form = card.locator("[data-rt-edit-form]");
    assert.equal(await form.locator('[name="extra_fee"]').inputValue(), shown);
    await untilLoaded(page, () => submit(form, { note: "Quiet" }));
    await expectAddress(page, `/rooms?saved=1#type-${id}`);
    const type = (await owner.api("GET", "/api/rooms")).types[id - 1];
    assert.deepEqual([type.extra_fee, type.note], [saved, "Quiet"]);
  }
});
