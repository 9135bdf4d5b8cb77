// Catalogue texts with {name} placeholders.

/** Leaves those without a value. One pass, so that a value which looks like a placeholder is shown as it was typed. */
function fillPlaceholders(text, values) {
  const byName = new Map(Object.entries(values));
  return text.replace(/\{(\w+)\}/g, (placeholder, name) => byName.get(name) ?? placeholder);
}
