// What the server cannot put into words: times on this device's clock, and the names of countries.

/** A time that holds no number of seconds keeps the server's text, which says at least what it was given. */
function showLocalTimes() {
  for (const element of document.querySelectorAll("time[data-ts]")) {
    const seconds = element.dataset.ts.trim() === "" ? NaN : Number(element.dataset.ts);
    const moment = new Date(seconds * 1000);
    if (Number.isNaN(moment.getTime())) continue;
    const { day, clock } = localTime(moment);
    element.textContent = `${VDB.date(day)} ${clock}`;
  }
}

/** Gives a region's name in the page language, or its code where the browser knows no name or refuses. */
function regionNamer() {
  let regions;
  try {
    regions = new Intl.DisplayNames([VDB.lang], { type: "region" });
  } catch {
    return (code) => code;
  }
  return (code) => {
    try {
      return regions.of(code) ?? code;
    } catch {
      return code; // Not a code of the form the browser expects.
    }
  };
}

/** The page language's order of texts, or the plain order of characters where the browser refuses it. */
function textOrder() {
  try {
    return new Intl.Collator(VDB.lang).compare;
  } catch {
    return (a, b) => (a < b ? -1 : a > b ? 1 : 0);
  }
}

function showCountryNames() {
  const nameOf = regionNamer();
  const compare = textOrder();

  for (const element of document.querySelectorAll("span[data-country-code]")) {
    if (element.dataset.countryCode) element.textContent = nameOf(element.dataset.countryCode);
  }
  for (const menu of document.querySelectorAll('select[name="guest_country"]')) {
    const chosen = menu.value;
    const countries = [...menu.options].filter((option) => option.value);
    for (const option of countries) option.text = nameOf(option.value);
    menu.append(...countries.sort((a, b) => compare(a.text, b.text)));
    menu.value = chosen;
  }
}
