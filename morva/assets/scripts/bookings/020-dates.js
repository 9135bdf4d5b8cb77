// Dates are "YYYY-MM-DD" texts. They are counted at midnight UTC, so that daylight saving time never moves a day.

const MS_PER_HOUR = 3_600_000;
const MS_PER_DAY = 24 * MS_PER_HOUR;
const DATE_PATTERN = /^(\d{4})-(\d{2})-(\d{2})$/;

/** Each of the property's date formats, as a rearrangement of DATE_PATTERN. */
const DATE_FORMATS = new Map([
  ["YYYY/MM/DD", "$1/$2/$3"],
  ["DD/MM/YYYY", "$3/$2/$1"],
  ["MM/DD/YYYY", "$2/$3/$1"],
  ["DD.MM.YYYY", "$3.$2.$1"],
]);

const midnightOf = (day) => new Date(`${day}T00:00:00Z`);
const dayAt = (midnight) => midnight.toISOString().slice(0, 10);
const pad = (number, width = 2) => String(number).padStart(width, "0");

/** Only for a real day of the calendar: browsers read 30 February as a day in March, or not at all. */
function isDate(day) {
  return DATE_PATTERN.test(day) && !Number.isNaN(midnightOf(day).getTime()) && dayAt(midnightOf(day)) === day;
}

const addDays = (day, count) => dayAt(new Date(midnightOf(day).getTime() + Number(count) * MS_PER_DAY));

/** NaN unless both are dates. */
const diffDays = (from, to) => (isDate(from) && isDate(to) ? (midnightOf(to) - midnightOf(from)) / MS_PER_DAY : NaN);

const isWeekend = (day) => [0, 6].includes(midnightOf(day).getUTCDay());

/** In the property's date format. What is no date comes back as it is. */
function date(day) {
  return DATE_PATTERN.test(day) ? day.replace(DATE_PATTERN, DATE_FORMATS.get(settings.dateFormat) ?? "$&") : day;
}

/** A moment on this device's clock, as {day: "YYYY-MM-DD", clock: "HH:MM"}. */
function localTime(moment) {
  return {
    day: `${pad(moment.getFullYear(), 4)}-${pad(moment.getMonth() + 1)}-${pad(moment.getDate())}`,
    clock: `${pad(moment.getHours())}:${pad(moment.getMinutes())}`,
  };
}

/** The business date: the hours before the property's day boundary still belong to the day before. */
const today = () => localTime(new Date(Date.now() - settings.dayBoundary * MS_PER_HOUR)).day;

function nameInDate(day, part) {
  if (!isDate(day)) return "";
  const options = { ...part, timeZone: "UTC" };
  try {
    return midnightOf(day).toLocaleDateString(settings.lang, options);
  } catch {
    return midnightOf(day).toLocaleDateString(undefined, options);
  }
}

const weekday = (day, style = "short") => nameInDate(day, { weekday: style });
const month = (day, style = "short") => nameInDate(day, { month: style });
