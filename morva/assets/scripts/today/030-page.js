// The today page. The day that it shows lives in the address, so that a reload keeps it.

const ARRIVAL_ACTIONS = ["checkin", "checkin-undo"];

/** By the key of the list in the board. `doneKey` names the count of those who have been dealt with. */
const SECTIONS = {
  arrivals: { actions: ARRIVAL_ACTIONS, doneKey: "arrived" },
  departures: { actions: ["checkout", "checkout-undo"], doneKey: "departed" },
  in_house: { actions: [] },
  tomorrow: { actions: ARRIVAL_ACTIONS, daysAhead: 1 },
};

function draw(data) {
  for (const [key, { actions, doneKey, daysAhead = 0 }] of Object.entries(SECTIONS)) {
    const section = document.querySelector(`section[data-today="${key}"]`);
    const counts = { n: data.counts?.[key], done: data.counts?.[doneKey] };
    section.querySelector("[data-count]").textContent = VDB.fmt(`td_${key}_fmt`, counts);

    const day = VDB.addDays(data.date, daysAhead);
    const bookings = Array.isArray(data[key]) ? data[key] : [];
    const cards = bookings.map((booking) => drawCard({ booking, day, actions }));
    if (cards.length === 0) cards.push(makeElement("p", { class: "muted" }, VDB.t("td_none")));
    section.querySelector("[data-cards]").replaceChildren(...cards);
  }
}

let shownDay;
let board;

function setDate(day) {
  shownDay = day;
  board.clearFailure();
  document.querySelector("[data-day-label]").textContent = `${VDB.date(day)} ${VDB.weekday(day)}`;
  history.replaceState(null, "", `?date=${day}`);
  board.load();
}

function wireToday(dayNav) {
  board = liveBoard({
    url: () => `/api/today?date=${shownDay}`,
    // What has no day is no board, even when it comes with a success: a portal's page, say.
    isBoard: ({ date }) => VDB.isDate(date),
    draw,
    isEditing: () => document.querySelector("[data-confirm-box] [data-confirm-yes]:enabled") !== null,
  });

  dayNav.querySelector("[data-day-prev]").addEventListener("click", () => setDate(VDB.addDays(shownDay, -1)));
  dayNav.querySelector("[data-day-today]").addEventListener("click", () => setDate(VDB.today()));
  dayNav.querySelector("[data-day-next]").addEventListener("click", () => setDate(VDB.addDays(shownDay, 1)));

  const wantedDay = new URLSearchParams(location.search).get("date");
  setDate(VDB.isDate(wantedDay) ? wantedDay : VDB.today());
}

// The script needs the booking pages' shared script, and has nothing to do on a page without the day buttons.
const dayNav = document.querySelector("nav[data-day-nav]");
if (window.VDB && dayNav) wireToday(dayNav);
