// One script serves two pages: the new booking's form, and a booking's own page.

function setUpBookingPage() {
  const facts = document.querySelector("[data-bk-head]").dataset;
  const actions = document.querySelector("[data-status-actions]");

  setUpGuestForm(document.querySelector("form[data-guest-form]"));
  document.querySelectorAll("form[data-lines-form]").forEach(setUpLinesForm);
  bindStatusSteps(actions);
  bindStaySteps(facts.name);
  setUpCopyButton(document.querySelector("[data-copy-code]"));

  const primary = choosePrimaryAction(actions, facts);
  document.querySelectorAll("[data-alerts]").forEach(setUpAlerts);
  openFolds(facts);
  setUpBottomBar(document.querySelector("[data-bottom-bar]"), primary);
}

showLocalTimes();
showCountryNames();
if (bookingId) setUpBookingPage();
else setUpNewBooking(document.querySelector("form[data-book-new]"));
