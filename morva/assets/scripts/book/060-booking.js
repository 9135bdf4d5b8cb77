// The booking whose page this is. After every change the server draws the page afresh.

const { bookingId, code: bookingCode } = document.getElementById("vdb").dataset;

const changeBooking = (method, path, body) => VDB.api(method, `/api/bookings/${bookingId}${path}`, body);

const showSaved = () => location.replace(`/bookings/${bookingId}?saved=1`);

/** Whether the business date has reached `day`. */
const hasCome = (day) => VDB.isDate(day) && day <= VDB.today();

/** Lets `button` give way to a hidden form, and the form's close button bring it back. */
function openFormWith(button, form, onOpen) {
  form.tabIndex = -1; // It takes the focus from the button without calling up a phone's keyboard.
  button.addEventListener("click", () => {
    button.hidden = true;
    form.hidden = false;
    form.closest("details").open = true;
    onOpen();
    form.focus({ preventScroll: true });
    form.scrollIntoView({ block: "nearest" });
  });
  form.querySelector("[data-form-close]").addEventListener("click", () => {
    form.hidden = true;
    VDB.clearError(form);
    button.hidden = false;
    button.focus();
  });
}

function wireGuestForm(form) {
  function showDependentFields() {
    const unitMenus = [...document.querySelectorAll('[data-line-row] [name="unit"]')];
    const asksGender = form.elements.guest_gender.value !== "" || unitMenus.some(({ value }) => isBed(value));
    showGuestFields(form, { asksGender });
  }

  openFormWith(document.querySelector("[data-edit-guest]"), form, showDependentFields);
  // A bed chosen in the lines form counts too.
  document.addEventListener("change", showDependentFields);
  submitWith(form, {
    send: () => changeBooking("PUT", "", readGuest(form)),
    done: showSaved,
    refused: (answer) => showRefusal(form, answer, { room: bookedUnitName(answer), field: refusedGuestField(answer) }),
  });
}

/** The name of the booked unit that a refusal is about. */
function bookedUnitName({ line }) {
  return document.querySelectorAll("table[data-lines] tr[data-line-id]")[line]?.cells[0].textContent;
}
