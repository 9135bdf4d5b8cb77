// Stays, and the rooms and beds that are free for them.

const MAX_NIGHTS = 365;

/** By unit key: what the latest availability reply said of the unit. */
const knownUnits = new Map();

const isBed = (unitKey) => unitKey.startsWith("b");

/** The dates in the two fields as {arrive, depart, nights}; null unless they make a stay that can be booked. */
function readStay({ arrive, depart }) {
  const nights = VDB.diffDays(arrive.value, depart.value);
  return nights >= 1 && nights <= MAX_NIGHTS ? { arrive: arrive.value, depart: depart.value, nights } : null;
}

/** Equal for equal stays, and empty for none. */
const stayKey = (stay) => (stay ? `${stay.arrive}|${stay.depart}` : "");

function keepDepartureAfterArrival({ arrive, depart }) {
  if (VDB.isDate(arrive.value) && !(VDB.diffDays(arrive.value, depart.value) > 0)) {
    depart.value = VDB.addDays(arrive.value, 1);
  }
}

/** Resolves to the reply. The lines of the booking `exclude`, if one is given, do not count. */
async function fetchAvailability({ arrive, depart }, exclude) {
  const query = new URLSearchParams({ from: arrive, to: depart, ...(exclude && { exclude }) });
  const reply = await VDB.api("GET", `/api/availability?${query}`);
  for (const unit of reply.data.units ?? []) knownUnits.set(unit.unit, unit);
  return reply;
}

/** The units in runs of one room type. */
function runsOfType(units) {
  const runs = [];
  for (const unit of units) {
    if (runs.at(-1)?.[0].type_id === unit.type_id) runs.at(-1).push(unit);
    else runs.push([unit]);
  }
  return runs;
}

/** The unit's name, with the reason when it cannot be had. */
function unitChoiceLabel(unit) {
  if (unit.free) return unitName(unit);
  return `${unitName(unit)} · ${unit.sellable ? VDB.fmt("bn_taken_fmt", { code: unit.taken_by }) : VDB.t("cal_off")}`;
}

/** How many guests a whole room holds: at least one, whatever the reply says. */
function roomLimits({ max_guests: max, base_guests: base }) {
  const count = (value) => (Number.isInteger(value) ? value : 1);
  return { max: Math.max(1, count(max)), base: count(base) };
}

/** The options for a whole room's number of guests: `wanted` is chosen if the room holds that many. */
function guestOptions(room, wanted) {
  const { max, base } = roomLimits(room);
  const chosen = wanted >= 1 && wanted <= max ? wanted : Math.min(base, max);
  return Array.from({ length: max }, (_, index) => {
    const count = index + 1;
    return makeElement("option", { value: count, selected: count === chosen }, count);
  });
}
