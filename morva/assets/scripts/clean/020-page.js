// The cleaning page: every unit, in the order in which they are to be cleaned.

const FILTERS = {
  all: () => true,
  dirty: isDirty,
  today: (row) => row.arrives_today || row.departs_today || row.departed_today,
};

const container = document.querySelector("div[data-units]");
const filterButtons = document.querySelectorAll("[data-filter]");
const cardOf = (unit) => document.getElementById(`u-${unit}`);

let rows = [];
let filter = "all";
let isFirstDraw = true;
let board;

function applyFilter(name) {
  filter = name;
  for (const row of rows) cardOf(row.unit).hidden = !FILTERS[filter](row);
  for (const button of filterButtons) button.setAttribute("aria-pressed", button.dataset.filter === filter);
}

async function updateUnit(unit, fields) {
  await board.change(cardOf(unit), `/api/cleaning/${unit}?date=${VDB.today()}`, fields);
  // The card may have moved far down the list; the view stays where the next unit to clean is.
  cardOf(unit)?.focus({ preventScroll: true });
}

/** The today page links to a unit's card, which did not exist yet when the browser looked for it. */
function showLinkedCard() {
  const card = location.hash.startsWith("#u-") && document.getElementById(location.hash.slice(1));
  if (!card) return;
  applyFilter("all");
  card.scrollIntoView({ block: "center" });
  card.focus();
}

function draw({ units }) {
  rows = units;
  const cards = rows.map((row) => drawCard(row, (fields) => updateUnit(row.unit, fields)));
  if (rows.length === 0) cards.push(makeElement("p", { class: "muted" }, VDB.t("cl_empty")));
  container.replaceChildren(...cards);

  const count = VDB.fmt("cl_count_fmt", { n: rows.filter(isDirty).length });
  document.querySelector("p[data-count]").textContent = rows.length > 0 ? count : "";
  applyFilter(filter);
  if (isFirstDraw) showLinkedCard();
  isFirstDraw = false;
}

function wireCleaning() {
  board = liveBoard({
    url: () => `/api/cleaning?date=${VDB.today()}`,
    isBoard: ({ units }) => Array.isArray(units),
    draw,
    isEditing: () => container.querySelector("form:not([hidden]) [type=submit]:enabled") !== null,
  });
  for (const button of filterButtons) button.addEventListener("click", () => applyFilter(button.dataset.filter));
  board.load();
}

// The script needs the booking pages' shared script, and a place for the cards.
if (window.VDB && container) wireCleaning();
