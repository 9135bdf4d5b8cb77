// What the server cannot put into words: times on this device's clock, and the names of countries.

function showLocalTimes() {
  for (const element of document.querySelectorAll("time[data-ts]")) {
    const { day, clock } = localTime(new Date(element.dataset.ts * 1000));
    element.textContent = `${VDB.date(day)} ${clock}`;
  }
}

function showCountryNames() {
  const regions = new Intl.DisplayNames([VDB.lang], { type: "region" });
  const { compare } = new Intl.Collator(VDB.lang);

  for (const element of document.querySelectorAll("span[data-country-code]")) {
    element.textContent = regions.of(element.dataset.countryCode);
  }
  for (const menu of document.querySelectorAll('select[name="guest_country"]')) {
    const chosen = menu.value;
    const countries = [...menu.options].filter((option) => option.value);
    for (const option of countries) option.text = regions.of(option.value);
    menu.append(...countries.sort((a, b) => compare(a.text, b.text)));
    menu.value = chosen;
  }
}
