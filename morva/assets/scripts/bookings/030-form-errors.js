// Refusals in a form, or in any other container with an error line whose data-m-<code> attributes hold the sentences.

/** Empties the error line, and gives it. */
function clearError(container) {
  clearFormErr(container);
  return findFormErr(container);
}

/** The field `name`; for "lines", the field `key` in the row numbered `line`. */
function findField(container, name, line, key) {
  const inLineRow = name === "lines" && typeof line === "number" && key;
  const scope = inLineRow ? container.querySelectorAll("[data-line-row]")[line] : container;
  const wanted = String((inLineRow ? key : name) ?? "").replace(/["\\]/g, "");
  return (wanted && scope?.querySelector(`[name="${CSS.escape(wanted)}"]`)) || null;
}

/** Marks and focuses a field, given by its name or as the element itself, and gives the element. */
function markInvalid(container, name, line, key) {
  const field = name instanceof Element ? name : findField(container, name, line, key);
  field?.setAttribute("aria-invalid", "true");
  field?.focus();
  return field;
}

/**
 * Shows the body of a failed reply and marks the field that it is about; gives the error line. The `room`, `code` and
 * `field` of `options` take the place of the reply's own.
 */
function showError(container, answer, options) {
  const line = clearError(container);
  const sentence = line?.getAttribute(`data-m-${answer?.error}`) ?? line?.dataset.mGeneric ?? "";
  const name = options?.field ?? answer?.field ?? "";
  const field = markInvalid(container, name, answer?.line, answer?.key);
  const values = {
    room: options?.room ?? answer?.room ?? answer?.unit ?? "",
    code: options?.code ?? answer?.code ?? "",
    field: fieldLabelOf(container, field, name instanceof Element ? name.name : name),
  };
  setMessage(line, fillPlaceholders(sentence, values));
  return line;
}
