// Draws the calendar: a column for each day, a row for each unit, and a bar over the nights of each booked line.
// A view is {from, days}: the first day shown and the number of days.

const isCleaner = VDB.role === "cleaner";

/** A unit is on sale unless its reply says otherwise, with false or 0. */
const isOnSale = ({ sellable }) => sellable !== false && sellable !== 0;

/** The names of `classes` whose condition holds, as a class attribute; null for none. */
const classNames = (classes) =>
  Object.keys(classes)
    .filter((name) => classes[name])
    .join(" ") || null;

/** The items by their `key`, both in the order in which they come. */
function groupBy(items, key) {
  const groups = new Map();
  for (const item of items) {
    if (!groups.has(item[key])) groups.set(item[key], []);
    groups.get(item[key]).push(item);
  }
  return groups;
}

function columnsOf({ from, days }) {
  const today = VDB.today();
  return Array.from({ length: days }, (_, index) => {
    const day = VDB.addDays(from, index);
    return { day, className: classNames({ today: day === today, we: VDB.isWeekend(day) }) };
  });
}

function drawDayHead({ day, className }, index) {
  const dayOfMonth = Number(day.slice(8));
  return makeElement(
    "th",
    { class: className, "data-date": day, scope: "col" },
    (index === 0 || dayOfMonth === 1) && makeSpan("mo", VDB.month(day)),
    makeSpan("wd", VDB.weekday(day)),
    makeSpan("dn", dayOfMonth),
  );
}

function drawFreeCell(unit, { day, className }) {
  const label = VDB.fmt("cal_new_at", { room: unitName(unit), date: VDB.date(day) });
  const button = { type: "button", "data-new": true, "data-unit": unit.unit, "data-date": day, "aria-label": label };
  return makeElement("td", { class: className }, !isCleaner && isOnSale(unit) && makeElement("button", button));
}

function drawBar(block, view) {
  const isHold = block.status === "hold";
  const isAnonymous = isCleaner || !block.booking_id;
  const label = isAnonymous ? VDB.fmt("cal_guests_fmt", { n: block.guests }) : block.name;
  const dates = `${VDB.date(block.arrive)} – ${VDB.date(block.depart)}`;
  const title = [label, dates, !isAnonymous && `#${block.code}`, isHold && VDB.t("st_hold")].filter(Boolean).join(", ");
  const className = classNames({
    bk: true,
    hold: isHold,
    "cont-l": block.arrive < view.from,
    "cont-r": block.depart > VDB.addDays(view.from, view.days),
    in: block.in,
    out: block.out,
  });

  const attributes = { class: className, title, "aria-label": title };
  if (isAnonymous) return makeElement("span", { ...attributes, role: "img" }, label);
  const href = `/bookings/${encodeURIComponent(block.booking_id)}`;
  return makeElement("a", { ...attributes, href }, makeSpan("nm", label), isHold && makeSpan("tag", VDB.t("st_hold")));
}

/** The day cells of one unit. Where two blocks overlap, the later one gives way. */
function drawDayCells(unit, blocks, view, columns) {
  const cells = [];
  let cursor = 0;
  const leaveFreeUntil = (end) => cells.push(...columns.slice(cursor, end).map((column) => drawFreeCell(unit, column)));

  for (const block of blocks.sort((a, b) => VDB.diffDays(b.arrive, a.arrive))) {
    const start = Math.max(VDB.diffDays(view.from, block.arrive), cursor);
    const end = Math.min(VDB.diffDays(view.from, block.depart), view.days);
    if (end <= start) continue;
    leaveFreeUntil(start);
    cells.push(makeElement("td", { colspan: end - start }, drawBar(block, view)));
    cursor = end;
  }
  leaveFreeUntil(view.days);
  return cells;
}

function drawUnitRow(unit, dayCells) {
  const name = unitName(unit);
  const isOff = !isOnSale(unit);
  const offTag = isOff && makeSpan("offtag", VDB.t("cal_off"));
  const head = makeElement("th", { scope: "row", title: name }, makeSpan("nm", name), offTag);
  return makeElement("tr", { "data-unit": unit.unit, class: classNames({ off: isOff }) }, head, dayCells);
}

function drawTypeRow(name, view) {
  const head = makeElement("th", { scope: "row", colspan: view.days + 1, title: name }, makeSpan("tn", name));
  return makeElement("tr", { class: "type-row" }, head);
}

function drawGrid(table, view, { units = [], blocks = [] }) {
  const columns = columnsOf(view);
  const blocksByUnit = groupBy(blocks, "unit");
  const rows = [...groupBy(units, "type_id").values()].map((group) => [
    drawTypeRow(group[0].type, view),
    group.map((unit) => drawUnitRow(unit, drawDayCells(unit, blocksByUnit.get(unit.unit) ?? [], view, columns))),
  ]);

  const headRow = makeElement("tr", {}, makeElement("th"), columns.map(drawDayHead));
  table.dataset.days = view.days;
  table.replaceChildren(makeElement("thead", {}, headRow), makeElement("tbody", {}, rows));
}

function markDirtyUnits(table, dirtyUnits) {
  const text = VDB.t("cl_dirty");
  for (const row of table.querySelectorAll("tr[data-unit]")) {
    if (!dirtyUnits.has(row.dataset.unit) || row.querySelector(".dirty")) continue;
    row.cells[0].append(makeElement("span", { class: "dirty", role: "img", title: text, "aria-label": text }));
  }
}
