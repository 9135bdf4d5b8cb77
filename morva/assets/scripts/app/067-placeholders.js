// Catalogue texts with {name} placeholders.

/** Fills in one pass, so that a value which looks like a placeholder is shown as it was typed. */
function fillPlaceholders(text, values) {
  return text.replace(/\{(\w+)\}/g, (placeholder, name) => (Object.hasOwn(values, name) ? values[name] : placeholder));
}
