// One script serves two pages: the new booking's form, and a booking's own page.

function wireBookingPage() {
  const facts = document.querySelector("[data-bk-head]").dataset;
  const actions = document.querySelector("[data-status-actions]");

  wireGuestForm(document.querySelector("form[data-guest-form]"));
  document.querySelectorAll("form[data-lines-form]").forEach(wireLinesForm);
  wireStatusSteps(actions);
  wireStaySteps(facts.name);
  wireCopyButton(document.querySelector("[data-copy-code]"));

  const primary = choosePrimaryAction(actions, facts);
  document.querySelectorAll("[data-alerts]").forEach(wireAlerts);
  openFolds(facts);
  wireBottomBar(document.querySelector("[data-bottom-bar]"), primary);
}

showLocalTimes();
showCountryNames();
if (bookingId) wireBookingPage();
else wireNewBooking(document.querySelector("form[data-book-new]"));
