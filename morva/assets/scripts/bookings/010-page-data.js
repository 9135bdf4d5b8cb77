// What the server tells the scripts of the booking and front-desk pages: the settings and texts in the element #vdb.

const pageData = document.getElementById("vdb")?.dataset ?? {};

const settings = {
  lang: pageData.lang ?? "",
  role: pageData.role ?? "",
  country: pageData.country ?? "",
  dateFormat: pageData.dateFormat ?? "",
  dayBoundary: Number(pageData.dayBoundary) || 0,
  decimals: pageData.decimals ?? "",
};

function readTexts() {
  try {
    const parsed = JSON.parse(pageData.texts);
    return new Map(typeof parsed === "object" ? Object.entries(parsed) : []);
  } catch {
    return new Map();
  }
}

const texts = readTexts();

const has = (key) => texts.has(key);

/** The text in the page's language; the key itself when there is none. */
const t = (key) => String(texts.get(key) ?? key);

const fmt = (key, values = {}) => fillPlaceholders(t(key), values);

/** What staff call a room or a dorm bed, given as {room, bed}. */
function unitName({ room, bed }) {
  return bed === null || bed === undefined ? room : fmt("cal_bed_fmt", { room, bed });
}
