// A form's error line clings to the foot of the screen while the form runs on below it (see the booking style sheet).
// Clinging, it lies over whatever is there; at its own place, over nothing.

/**
 * Scrolls the page down, as far as the focused field stays in sight, until the sticky error `line` and the form's
 * buttons stand in sight at their own place.
 */
function bringRefusalIntoSight(line) {
  const style = getComputedStyle(line);
  if (style.position !== "sticky") return;
  const gap = parseFloat(style.bottom) || 0;

  line.style.position = "static";
  const buttons = [...line.parentElement.querySelectorAll(":scope > button")].filter((button) => !button.hidden);
  const bottom = Math.max(...[line, ...buttons].map((element) => element.getBoundingClientRect().bottom));
  line.style.position = "";

  const field = line.parentElement.contains(document.activeElement) ? document.activeElement : null;
  const fieldTop = field ? field.getBoundingClientRect().top - gap : Infinity;
  const needed = Math.min(bottom - (innerHeight - gap), fieldTop);
  if (needed > 0) window.scrollBy({ top: needed, behavior: "instant" });
}
