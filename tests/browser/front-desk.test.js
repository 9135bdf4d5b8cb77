import assert from "node:assert/strict";
import { day, line, setUpHostel } from "./support/hostel.js";
import { eventually, expectAddress, expectText, PHONE, story, submit, text, untilLoaded } from "./support/index.js";

const heading = (page, list) => page.locator(`[data-today="${list}"] [data-count]`);
const card = (page, list, { id }) => page.locator(`[data-today="${list}"] [data-booking-id="${id}"]`);

/** The units that the cleaning page comes to show, in their order. */
function expectUnits(page, expected) {
  const shown = () => page.locator("[data-unit]:visible").evaluateAll((cards) => cards.map((it) => it.dataset.unit));
  return eventually(async () => assert.equal((await shown()).join(" "), expected));
}

async function confirmStep(scope, action, question) {
  await scope.locator(`[data-${action}]`).click();
  await expectText(scope.locator(".confirm-msg"), question);
  await scope.locator("[data-confirm-yes]").click();
}

/** A turnover day between the desk and a cleaner's phone, with every step undone once. */
async function turnoverDay(app) {
  const hostel = await setUpHostel(app);
  const leaving = await hostel.book([line("r2", -2, 0)], { guest_name: "Lena <b>" });
  const coming = await hostel.book([line("r2", 0, 2)], { guest_name: "Carlos" });
  await hostel.owner.api("POST", `/api/bookings/${leaving.id}/checkin`, { all: true });
  const desk = await hostel.open("/today", {}, await app.addUser("staff"));
  const [departure, arrival] = [card(desk, "departures", leaving), card(desk, "arrivals", coming)];

  const checkOut = async () => {
    await confirmStep(departure, "checkout", text("td_checkout_q", { name: "Lena <b>" }));
    await expectText(heading(desk, "departures"), text("td_departures_fmt", { done: 1, n: 1 }));
  };
  await checkOut();
  await confirmStep(departure, "checkout-undo", text("td_undo_q"));
  await checkOut();
  assert.equal(await arrival.locator("[data-to-cleaning]").getAttribute("href"), "/cleaning#u-r2");

  const phone = await hostel.open("/today", PHONE, await app.addUser("cleaner"));
  await expectAddress(phone, "/cleaning");
  await expectUnits(phone, "r2 r1 r3 b1 b2 b3 b4");
  const room = phone.locator('[data-unit="r2"]');
  assert.deepEqual(await room.locator(".cl-tags span").allInnerTexts(), [
    text("cl_arrives_today"),
    text("cl_left_today"),
  ]);
  for (const [button, n] of [
    ["clean", 0],
    ["dirty", 1],
    ["clean", 0],
  ]) {
    // The second half of a double tap does nothing; had it sent anything, the card would be disabled.
    const control = room.locator(`[data-${button}]`);
    const secondTap = (element) => element.dispatchEvent(new MouseEvent("click", { detail: 2 })) && element.disabled;
    assert.equal(await control.evaluate(secondTap), false);
    await control.click();
    await expectText(phone.locator("[data-count]"), text("cl_count_fmt", { n }));
  }
  await room.locator("[data-note]").tap();
  await submit(room.locator("form"), { note: "  Charger found " });
  await eventually(async () => assert.equal(await room.locator(".cl-note").textContent(), "Charger found"));

  await desk.reload();
  await expectText(arrival.locator(".td-unit .small"), text("cl_clean"));
  await arrival.locator("[data-checkin]").click();
  await expectText(heading(desk, "in_house"), text("td_in_house_fmt", { n: 1 }));
  await confirmStep(arrival, "checkin-undo", text("td_undo_q"));
  await expectText(heading(desk, "arrivals"), text("td_arrivals_fmt", { done: 0, n: 1 }));
  await arrival.locator("[data-checkin]").click();
  await expectText(heading(desk, "arrivals"), text("td_arrivals_fmt", { done: 1, n: 1 }));

  await untilLoaded(desk, () => arrival.locator(".td-name").click());
  await expectAddress(desk, `/bookings/${coming.id}`);
}

story("a turnover day between the desk and a cleaner's phone, with every step undone once", turnoverDay);
story("the same day with the pages opened at the PC's address on the Wi-Fi", turnoverDay, { lan: "192.168.1.50" });

story("a guest is checked in and out from the booking's own page", async (app) => {
  const hostel = await setUpHostel(app);
  const { id } = await hostel.book([line("r1", 0, 1)]);
  const page = await hostel.open(`/bookings/${id}`);
  const actions = page.locator("[data-status-actions]");

  await untilLoaded(page, () => actions.locator("[data-checkin]").click());
  assert.equal((await hostel.stored(id)).stay, "in_house");
  await untilLoaded(page, () => confirmStep(actions, "checkout", text("td_checkout_q", { name: "Ada" })));
  assert.equal((await hostel.stored(id)).stay, "departed");
});

story("a party is checked in at once, an early guest after a question, and a hold not at all", async (app) => {
  const hostel = await setUpHostel(app, { date_format: "YYYY-MM-DD" });
  const party = await hostel.book([line("r1", 0, 2), line("b1", 0, 2), line("b2", 0, 2)]);
  const hold = await hostel.book([line("r2", 0, 1)], { status: "hold" });
  const early = await hostel.book([line("r2", 1, 2)]);
  const page = await hostel.open("/today");

  const partyCard = card(page, "arrivals", party);
  await partyCard.getByRole("button", { name: `101 ${text("td_checkin")}` }).click();
  await partyCard.locator("[data-checkin-undo]").waitFor();
  await partyCard.locator(".td-all [data-checkin]").click();
  await expectText(heading(page, "arrivals"), text("td_arrivals_fmt", { done: 1, n: 2 }));

  await card(page, "arrivals", hold).locator("[data-checkin]").click();
  await expectText(page.getByRole("alert"), text("err_hold"));
  await card(page, "arrivals", hold).locator("[data-checkin]:enabled").waitFor();

  const earlyCard = card(page, "tomorrow", early);
  await earlyCard.locator("[data-checkin]").click();
  await page.keyboard.press("Escape");
  assert.equal(await earlyCard.locator("[data-checkin]:focus").count(), 1);
  await confirmStep(earlyCard, "checkin", text("td_early_q", { date: day(1) }));
  await expectText(earlyCard.locator(".done"), text("td_done_in"));

  await page.click("[data-day-next]");
  await card(page, "departures", hold).waitFor();
  await expectAddress(page, `/today?date=${day(1)}`);
});

story("before the day boundary both boards still show the previous business day", async (app) => {
  const hostel = await setUpHostel(app, { day_boundary_hour: 4 });
  await hostel.book([{ unit: "r2", arrive: "2030-05-10", depart: "2030-05-12" }]);
  const page = await hostel.open("/", { timezoneId: "Asia/Seoul" });

  for (const [clock, businessDay, arriving] of [
    ["03:59", "2030-05-10", "r2"],
    ["04:00", "2030-05-11", ""],
  ]) {
    await page.clock.setFixedTime(`2030-05-11T${clock}:00+09:00`);
    await page.goto("/today");
    await expectAddress(page, `/today?date=${businessDay}`);
    await expectText(heading(page, "arrivals"), text("td_arrivals_fmt", { done: 0, n: arriving ? 1 : 0 }));

    await page.goto("/cleaning");
    await page.locator('[data-unit="r2"]').waitFor();
    await page.click('[data-filter="today"]');
    await expectUnits(page, arriving);
  }
});

story("the cleaning board follows a link, and its refresh waits for an open note", async (app) => {
  const hostel = await setUpHostel(app);
  const page = await hostel.open("/", PHONE);
  await page.clock.install();
  await page.goto("/cleaning#u-b4");
  const bed = page.locator('[data-unit="b4"]');
  await bed.and(page.locator(":focus")).waitFor();

  await bed.locator("[data-note]").tap();
  await page.keyboard.type("Half a thought");
  await hostel.owner.api("POST", "/api/cleaning/r3", { state: "dirty" });
  let loads = 0;
  page.on("request", (request) => request.url().includes("/api/cleaning") && loads++);
  await page.clock.fastForward("01:00");
  assert.equal(await bed.locator('[name="note"]').inputValue(), "Half a thought");

  await page.keyboard.press("Escape");
  await page.click('[data-filter="dirty"]');
  await page.clock.fastForward("01:00");
  await expectUnits(page, "r3");
  assert.equal(loads, 1);
});

story("a board that has lost the server says so and comes back, and one without a session leaves", async (app) => {
  const hostel = await setUpHostel(app);
  const page = await hostel.open("/", PHONE);
  await page.clock.install();
  await page.goto("/cleaning");
  const button = page.locator('[data-unit="r1"] .cl-big');
  await button.waitFor();

  await page.context().setOffline(true);
  await button.click();
  await expectText(page.getByRole("alert"), text("err_generic"));

  // The card waits for the next board, which the minute's refresh reads once the server can be reached.
  await page.context().setOffline(false);
  await page.clock.fastForward("01:00");
  await page.locator('[data-unit="r1"] .cl-big:enabled').waitFor();
  await hostel.owner.api("POST", "/api/logout");
  await button.click();
  await expectAddress(page, "/login");
});

story("a portal's page in place of a board is a failed load, and the cards drawn before stay", async (app) => {
  const hostel = await setUpHostel(app);
  await hostel.book([line("r1", 0, 1)]);
  const isBoard = (url) => ["/api/today", "/api/cleaning"].includes(url.pathname);
  const portal = (route) => route.fulfill({ contentType: "text/html", body: "<p>Sign in to the Wi-Fi</p>" });

  for (const [path, drawn, reload] of [
    ["/today", "[data-booking-id]", (page) => page.click("[data-day-next]")],
    ["/cleaning", '[data-unit="r1"]', (page) => page.click('[data-unit="r1"] .cl-big')],
  ]) {
    const page = await hostel.open(path);
    await page.locator(drawn).first().waitFor();
    await page.route(isBoard, portal);
    await reload(page);
    await expectText(page.getByRole("alert"), text("err_generic"));
    assert.ok(await page.locator(drawn).first().isVisible(), path);
  }
});

story("a card whose step went through but whose board could not be read waits, disabled, for the next", async (app) => {
  const hostel = await setUpHostel(app);
  const leaving = await hostel.book([line("r2", -2, 0)]);
  await hostel.owner.api("POST", `/api/bookings/${leaving.id}/checkin`, { all: true });
  await hostel.owner.api("POST", "/api/cleaning/r1", { state: "dirty" });
  const failure = { status: 500, contentType: "application/json", body: '{"error":"internal"}' };
  const writeNote = async (scope) => {
    await scope.locator("[data-note]").click();
    await submit(scope.locator("form"), { note: "Towels" });
  };

  // Each step, and what the card offers once the board has been drawn again.
  for (const [path, cardOf, step, redrawn] of [
    [
      "/today",
      (page) => card(page, "departures", leaving),
      (scope) => confirmStep(scope, "checkout", text("td_checkout_q", { name: "Ada" })),
      "[data-checkout-undo]",
    ],
    [
      "/cleaning",
      (page) => page.locator('[data-unit="r1"]'),
      (scope) => scope.locator("[data-clean]").click(),
      "[data-dirty]",
    ],
    ["/cleaning", (page) => page.locator('[data-unit="b1"]'), writeNote, "[data-note]"],
  ]) {
    const page = await hostel.open("/", PHONE);
    await page.clock.install();
    await page.goto(path);
    const scope = cardOf(page);
    await scope.locator("button").first().waitFor();
    const badge = await scope.locator(".badge").allInnerTexts();

    await page.route(`**/api${path}?*`, (route) => route.fulfill(failure), { times: 1 });
    await step(scope);
    await expectText(page.getByRole("alert"), text("err_generic"));
    assert.equal(await scope.locator("button:enabled").count(), 0, path);
    assert.deepEqual(await scope.locator(".badge").allInnerTexts(), badge);

    await page.clock.fastForward("01:00");
    await scope.locator(`${redrawn}:enabled`).waitFor();
  }
});
