// The form that takes a new booking.

/** Completes the form from the address, which the server has read without decoding it. Gives the units to tick. */
function applyProposal(fields) {
  const query = new URLSearchParams(location.search);
  if (!VDB.isDate(fields.arrive.value) && VDB.isDate(query.get("from"))) fields.arrive.value = query.get("from");
  if (!VDB.isDate(fields.depart.value) && VDB.isDate(query.get("to"))) fields.depart.value = query.get("to");
  keepDepartureAfterArrival(fields);

  const unitKey = document.getElementById("vdb").dataset.unit ?? query.get("unit");
  return /^[rb]\d+$/.test(unitKey) ? [unitKey] : [];
}

/** The field to mark when a new booking is refused; `unitKey` is the unit that the refusal is about, if any. */
function refusedNewField(answer, picker, unitKey) {
  if (answer.error === "dates") return "arrive";
  if (answer.field === "lines" && answer.key === "guests") return picker.guestMenuOf(unitKey);
  if (answer.field === "lines" && ["arrive", "depart"].includes(answer.key)) return answer.key;
  if (unitKey && answer.error !== "gender_room") return picker.checkboxOf(unitKey);
  return refusedGuestField(answer);
}

function wireNewBooking(form) {
  const fields = form.elements;
  const picker = new UnitPicker(form.querySelector("[data-units]"), applyProposal(fields));
  const isHold = () => fields.status.value === "hold";
  const newest = newestOnly();
  let loadedStay;
  let loadFailed = false;
  let sentLines = [];

  function showDependentFields() {
    showGuestFields(form, { asksGender: picker.choices.some(({ unit }) => isBed(unit)) });
    form.querySelector("[data-hold-hours-field]").hidden = !isHold();
  }

  async function loadUnits() {
    const stay = readStay(fields);
    if (stayKey(stay) === loadedStay && !loadFailed) return;
    if (loadFailed) VDB.clearError(form);
    loadedStay = stayKey(stay);
    loadFailed = false;
    form.querySelector("[data-nights]").value = stay ? VDB.fmt("book_nights_fmt", { n: stay.nights }) : "";
    if (!stay) picker.showMessage(VDB.t("bn_pick_dates"));

    // Even without a stay to ask about, the replies that are still under way are out of date.
    const reply = await newest(stay && fetchAvailability(stay));
    if (reply?.ok) {
      picker.showUnits(reply.data.units);
    } else if (reply) {
      loadFailed = true;
      picker.showMessage("");
      VDB.showError(form);
    }
    showDependentFields();
  }

  async function send() {
    const stay = readStay(fields);
    if (!stay) return { ok: false, data: { error: "dates" } };
    sentLines = picker.choices.map(({ unit, guests }) => ({ unit, arrive: stay.arrive, depart: stay.depart, guests }));
    if (sentLines.length === 0) return { ok: false, data: { error: "no_units" } };

    const status = isHold() ? { status: "hold", hold_hours: Number(fields.hold_hours.value) } : { status: "confirmed" };
    const { ok, data } = await VDB.api("POST", "/api/bookings", { ...status, ...readGuest(form), lines: sentLines });
    return { ok: ok && "id" in data, data };
  }

  function refused(answer) {
    const unitKey = answer.unit ?? sentLines[answer.line]?.unit;
    showRefusal(form, answer, { unitKey, field: refusedNewField(answer, picker, unitKey) });
    if (answer.error === "no_units") picker.firstFreeCheckbox?.focus();
  }

  for (const type of ["input", "change"]) {
    fields.arrive.addEventListener(type, () => {
      keepDepartureAfterArrival(fields);
      loadUnits();
    });
    fields.depart.addEventListener(type, loadUnits);
  }
  form.addEventListener("change", showDependentFields);
  submitWith(form, {
    send,
    done: ({ id }) => location.assign(`/bookings/${encodeURIComponent(id)}?created=1`),
    refused,
  });

  showDependentFields();
  loadUnits();
}
