// The booking list's search. It lives in the address, so that the back button returns to the same results.

const SEARCH_FIELDS = ["q", "status", "from", "to"];

const form = document.querySelector("form[data-book-search]");
const fields = form.elements;
const list = document.querySelector("ul[data-book-list]");
const countLine = document.querySelector("p[data-book-count]");
const moreLine = makeElement("p", { class: "muted", "data-book-more": true });
const newest = newestOnly();

function searchParameters() {
  const values = SEARCH_FIELDS.map((name) => [name, fields[name].value.trim()]);
  return new URLSearchParams(values.filter(([, value]) => value));
}

/** Shows the rows of a reply. Its `total` counts the bookings found, of which it may send only the first. */
function showResults(reply) {
  const bookings = Array.isArray(reply.bookings) ? reply.bookings : [];
  const total = typeof reply.total === "number" ? reply.total : bookings.length;
  list.replaceChildren(...bookings.map(drawCard));
  if (countLine) countLine.textContent = total === 0 ? VDB.t("bl_empty") : VDB.fmt("bl_count", { n: total });
  moreLine.textContent = VDB.fmt("bl_more", { n: bookings.length });
  if (total > bookings.length) (countLine ?? list).after(moreLine);
  else moreLine.remove();
}

function showFailure(answer) {
  list.replaceChildren();
  if (countLine) countLine.textContent = "";
  moreLine.remove();
  VDB.showError(form, answer);
}

async function search() {
  setSubmitting(form, true);
  VDB.clearError(form);
  const reply = await newest(VDB.api("GET", `/api/bookings?${searchParameters()}`));
  if (!reply) return;
  setSubmitting(form, false);
  if (reply.ok) showResults(reply.data);
  else showFailure(reply.data);
}

/** An address without a search asks for what the desk mostly wants: the live bookings from today on. */
function searchFromAddress() {
  const query = new URLSearchParams(location.search);
  for (const name of SEARCH_FIELDS) fields[name].value = query.get(name) ?? "";
  fields.status.value ||= "active";
  if (!SEARCH_FIELDS.some((name) => query.has(name))) fields.from.value = VDB.today();
  search();
}

form.addEventListener("submit", (event) => {
  event.preventDefault();
  VDB.clearError(form);
  fields.q.value = fields.q.value.trim();
  const badDate = ["from", "to"].find((name) => fields[name].value && !VDB.isDate(fields[name].value));
  if (badDate) {
    VDB.markInvalid(form, badDate);
    return;
  }
  history.pushState(null, "", `/bookings?${searchParameters()}`);
  search();
});

window.addEventListener("popstate", searchFromAddress);
searchFromAddress();
