import assert from "node:assert/strict";
import { day, line, setUpHostel } from "./support/hostel.js";
import { eventually, expectAddress, expectText, story, submit, text } from "./support/index.js";

const expectNames = (page, names) =>
  eventually(async () => assert.deepEqual(await page.locator(".bk-name").allTextContents(), names));

story("a booking is found by name, code and phone digits, and the back button returns to a search", async (app) => {
  const { owner, book, open } = await setUpHostel(app);
  await book([line("r1", -5, -2)], { guest_name: "Past Guest" });
  await book([line("r1", 1, 3), line("b1", 1, 4)], { guest_name: "Émile Zola", guest_phone: "+33 6 12-34 56 78" });
  await book([line("r2", 2, 3)], { guest_name: "Bo", status: "hold", hold_hours: 1 });
  await book([line("b2", 3, 4)], { guest_name: "Called Off" });
  await owner.api("POST", "/api/bookings/4/status", { status: "cancelled" });

  const page = await open("/bookings");
  const form = page.locator("[data-book-search]");
  await expectNames(page, ["Émile Zola", "Bo"]);
  await expectText(page.locator('[data-booking-id="2"] .bk-dates'), `${day(1)} – ${day(4)} · 3 nights`);
  await expectText(page.locator('[data-booking-id="2"] .bk-meta'), "101, Dorm A · 1 · 3 guests · Phone");
  await expectText(page.locator('[data-status="hold"]'), /^On hold until 1[34]:\d\d$/);

  const searches = [
    [{ q: " émile " }, ["Émile Zola"]],
    [{ q: "#1003" }, ["Bo"]],
    [{ q: "3456" }, ["Émile Zola"]],
    [{ q: "", status: "all", from: "" }, ["Past Guest", "Émile Zola", "Bo", "Called Off"]],
    [{ q: "nobody" }, []],
  ];
  for (const [values, names] of searches) {
    await submit(form, values);
    await expectNames(page, names);
  }
  await expectText(page.locator("[data-book-count]"), text("bl_empty"));

  await page.goBack();
  await expectAddress(page, "/bookings?status=all");
  await expectText(page.locator("[data-book-count]"), text("bl_count", { n: 4 }));
  await page.getByText("Called Off").click();
  await expectAddress(page, "/bookings/4");
});

story("a long list says that it is cut, and a failed search leaves no stale results", async (app) => {
  const { owner, book, open } = await setUpHostel(app);
  for (let night = 0; night < 101; ++night) await book([line("r1", night, night + 1)]);

  const page = await open("/bookings?status=bogus");
  await expectText(page.locator("[data-book-count]"), text("bl_count", { n: 101 }));
  await expectText(page.locator("[data-book-more]"), text("bl_more", { n: 100 }));

  await page.route("**/api/bookings?*", (route) => route.abort());
  await submit(page.locator("[data-book-search]"));
  await expectText(page.getByRole("alert"), text("err_generic"));
  assert.equal(await page.locator("[data-booking-id], [data-book-more]").count(), 0);
  await page.unroute("**/api/bookings?*");

  // A reply that gives no number of its own counts its rows. Each count differs from the one before it.
  const { bookings } = await owner.api("GET", "/api/bookings?status=all");
  for (const [total, rows, count] of [
    [undefined, 2, 2],
    ["250", 3, 3],
    [250, 1, 250],
  ]) {
    const reply = { json: { bookings: bookings.slice(0, rows), total } };
    await page.route("**/api/bookings?*", (route) => route.fulfill(reply), { times: 1 });
    await submit(page.locator("[data-book-search]"));
    await expectText(page.locator("[data-book-count]"), text("bl_count", { n: count }));
    const moreLines = await page.locator("[data-book-more]").allInnerTexts();
    const more = count > rows ? [text("bl_more", { n: rows })] : [];
    assert.deepEqual(moreLines, more, `total ${JSON.stringify(total)}`);
    assert.equal(await page.locator("[data-booking-id]").count(), rows);
  }
});
