// The calendar page. Its view lives in the address, so that the back button and a bookmark both work.

const DAY_SPANS = [7, 14, 21, 31];
const STORED_SPAN_KEY = "vd.cal.days";

function viewFromAddress() {
  const query = new URLSearchParams(location.search);
  const wishes = [query.get("days"), withStorage((storage) => storage.getItem(STORED_SPAN_KEY))].map(Number);
  return {
    from: VDB.isDate(query.get("from")) ? query.get("from") : VDB.today(),
    days: wishes.find((days) => DAY_SPANS.includes(days)) ?? (matchMedia("(max-width: 599px)").matches ? 7 : 14),
  };
}

const queryOf = ({ from, days }) => `?from=${from}&days=${days}`;

function wireCalendar(table) {
  // The controls belong in the bar above the grid, but may stand anywhere on the page.
  const nav = document.querySelector("nav[data-cal-nav]") ?? document;
  const fromField = nav.querySelector('[name="from"]');
  const spanMenu = nav.querySelector('[name="days"]');
  const progressLine = document.querySelector("[data-cal-loading]");
  const newest = newestOnly();
  let dirtyUnits = new Set();
  let view;

  function showProgress({ failed }) {
    if (!progressLine) return;
    progressLine.hidden = false;
    progressLine.classList.toggle("err", failed);
    if (failed) progressLine.setAttribute("role", "alert");
    else progressLine.removeAttribute("role");
    progressLine.textContent = VDB.t(failed ? "err_generic" : "cal_loading");
  }

  async function show(wanted) {
    view = wanted;
    // Writing to a date field, even the same value, would interrupt whoever is typing in it.
    if (fromField.value !== view.from) fromField.value = view.from;
    spanMenu.value = view.days;

    showProgress({ failed: false });
    const reply = await newest(VDB.api("GET", `/api/calendar${queryOf(view)}`));
    if (!reply) return;
    if (reply.ok) {
      drawGrid(table, view, reply.data);
      markDirtyUnits(table, dirtyUnits);
      if (progressLine) progressLine.hidden = true;
    } else if (reply.status === 401) {
      location.assign("/login");
    } else {
      showProgress({ failed: true });
    }
  }

  function goTo(change) {
    const wanted = { ...view, ...change };
    if (!VDB.isDate(wanted.from)) return;
    history.pushState(null, "", queryOf(wanted));
    show(wanted);
  }

  async function loadDirtyUnits() {
    const { data } = await VDB.api("GET", `/api/cleaning?date=${VDB.today()}`);
    dirtyUnits = new Set(data.units?.filter(({ state }) => state === "dirty").map(({ unit }) => unit));
    markDirtyUnits(table, dirtyUnits);
  }

  const onClick = (selector, action) => nav.querySelector(selector).addEventListener("click", action);
  onClick("[data-cal-prev]", () => goTo({ from: VDB.addDays(view.from, -view.days) }));
  onClick("[data-cal-next]", () => goTo({ from: VDB.addDays(view.from, view.days) }));
  onClick("[data-cal-today]", () => goTo({ from: VDB.today() }));
  fromField.addEventListener("change", () => goTo({ from: fromField.value }));
  spanMenu.addEventListener("change", () => {
    withStorage((storage) => storage.setItem(STORED_SPAN_KEY, spanMenu.value));
    goTo({ days: Number(spanMenu.value) });
  });
  window.addEventListener("popstate", () => show(viewFromAddress()));
  table.addEventListener("click", ({ target }) => {
    const cell = target.closest("button[data-new]")?.dataset;
    if (cell) location.assign(`/bookings/new?unit=${encodeURIComponent(cell.unit)}&from=${cell.date}`);
  });

  show(viewFromAddress());
  history.replaceState(null, "", queryOf(view));
  loadDirtyUnits();
}

// A property without rooms has no grid.
document.querySelectorAll("table[data-cal]").forEach(wireCalendar);
