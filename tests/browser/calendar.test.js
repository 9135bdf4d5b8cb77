import assert from "node:assert/strict";
import { day, line, setUpHostel } from "./support/hostel.js";
import { eventually, expectAddress, expectText, fill, PHONE, story, text } from "./support/index.js";

/** A unit's row as one text: "+" for a day that can be booked, "." for one that cannot, and "[nights classes]". */
function expectRow(page, unit, expected) {
  const describe = (cells) =>
    cells.map(({ firstChild: content, colSpan }) => {
      if (!content) return ".";
      return content.matches("button") ? "+" : `[${colSpan} ${content.className}]`;
    });
  const cells = page.locator(`tr[data-unit="${unit}"] > td`);
  return eventually(async () => assert.equal((await cells.evaluateAll(describe)).join(""), expected));
}

story("bars cover their nights, and the view follows the buttons, the address and the back button", async (app) => {
  const { book, open } = await setUpHostel(app);
  await book([line("r1", -2, 1)]);
  await book([line("r1", 1, 3)], { status: "hold" });
  await book([line("r1", 5, 7), line("r2", -1, 8)]);

  const page = await open("/calendar?from=2025-02-30&days=10");
  await expectAddress(page, `/calendar?from=${day(0)}&days=14`);
  await fill(page.locator("[data-cal-nav]"), { days: 7 });
  await expectRow(page, "r1", "[1 bk cont-l][2 bk hold]++[2 bk]");
  await expectRow(page, "r2", "[7 bk cont-l cont-r]");
  await expectRow(page, "r3", ".......");
  assert.equal(await page.locator("th.today").getAttribute("data-date"), day(0));
  assert.equal(await page.locator("th.we").count(), 2);

  await page.locator("[data-cal-next]").click();
  await expectRow(page, "r2", "[1 bk cont-l]++++++");
  await page.goBack();
  await expectRow(page, "r2", "[7 bk cont-l cont-r]");

  await page.goto("/calendar");
  await expectAddress(page, `/calendar?from=${day(0)}&days=7`);
  await page.getByRole("link", { name: `Ada, ${day(1)} – ${day(3)}, #1002, ${text("st_hold")}` }).click();
  await expectAddress(page, "/bookings/2");
});

story("a late answer never replaces a newer view, and a failed load says so", async (app) => {
  const { open } = await setUpHostel(app);
  const page = await open("/calendar?days=7");
  const firstDay = () => page.locator("th[data-date]").first().getAttribute("data-date");
  const progress = page.locator("[data-cal-loading]");
  await progress.waitFor({ state: "hidden" });

  const heldBack = new Promise((resolve) => page.route(`**/api/calendar?from=${day(7)}*`, resolve));
  await page.locator("[data-cal-next]").click();
  await page.locator("[data-cal-next]").click();
  await eventually(async () => assert.equal(await firstDay(), day(14)));
  await Promise.all([page.waitForEvent("requestfinished"), (await heldBack).continue()]);

  await page.route("**/api/calendar*", (route) => route.abort());
  await page.locator("[data-cal-today]").click();
  await expectText(page.getByRole("alert"), text("err_generic"));
  assert.equal(await firstDay(), day(14));

  await page.unrouteAll();
  await page.locator("[data-cal-prev]").click();
  await progress.waitFor({ state: "hidden" });
  assert.equal(await firstDay(), day(-7));
});

story("a cleaner's calendar has no names, no links and nothing to book", async (app) => {
  const { book, open } = await setUpHostel(app);
  await book([line("r1")], { guest_name: "Greta Garbo" });

  const page = await open("/calendar", PHONE, await app.addUser("cleaner"));
  await expectRow(page, "r1", ".[2 bk]....");
  await expectText(page.locator(".bk"), text("cal_guests_fmt", { n: 2 }));
  assert.equal(await page.locator("table a, table button").count(), 0);
  assert.doesNotMatch(await page.locator("table").innerHTML(), /Greta|1001/);

  // Nothing in it takes the focus, so the grid itself does, and the arrow keys scroll it.
  const grid = page.locator(".cal-wrap");
  const focused = () => grid.evaluate((element) => element === document.activeElement);
  for (let presses = 0; presses < 30 && !(await focused()); presses += 1) await page.keyboard.press("Tab");
  assert.ok(await focused(), "the grid takes the focus");
  assert.equal(await grid.getAttribute("aria-label"), text("cal_title"));
  await page.keyboard.press("ArrowRight");
  await eventually(async () => assert.ok((await grid.evaluate((element) => element.scrollLeft)) > 0));
});

story("on a phone, 31 days scroll inside the grid while the page and the units stay in place", async (app) => {
  const { open } = await setUpHostel(app);
  const page = await open("/calendar?days=31", PHONE);
  const unitHead = page.locator('tr[data-unit="b1"] > th');
  const before = await unitHead.boundingBox();

  await page.locator(`button[data-unit="b1"][data-date="${day(30)}"]`).scrollIntoViewIfNeeded();
  assert.ok((await page.locator(".cal-wrap").evaluate((grid) => grid.scrollLeft)) > 1000);
  assert.equal((await unitHead.boundingBox()).x, before.x);
  assert.equal(await page.evaluate(() => document.documentElement.scrollWidth), PHONE.viewport.width);
});
