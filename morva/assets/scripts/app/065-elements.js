// Drawing parts of a page from data, without ever treating data as markup.

/**
 * A new element. An attribute that is `true` is written without a value; one that is `false`, null or undefined is left
 * out, and so is such a child. Children are nodes, texts, numbers or arrays of them.
 *
 *   makeElement("a", { href, "data-late": isLate }, name, isHold && makeSpan("tag", "On hold"))
 */
function makeElement(tag, attributes = {}, ...children) {
  const isPresent = (value) => value !== false && value !== null && value !== undefined;
  const element = document.createElement(tag);
  for (const [name, value] of Object.entries(attributes)) {
    if (isPresent(value)) element.setAttribute(name, value === true ? "" : value);
  }
  element.append(...children.flat(Infinity).filter(isPresent));
  return element;
}

/** A span of the given class, or of none for null. */
function makeSpan(className, ...children) {
  return makeElement("span", { class: className }, children);
}

/** For a button that may be drawn where another has just been clicked: the rest of a double click is not for it. */
function onSingleClick(button, listener) {
  button.addEventListener("click", ({ detail: clickCount }) => {
    if (clickCount <= 1) listener();
  });
}
