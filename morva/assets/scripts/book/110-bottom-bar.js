// On a phone the primary action stays under the thumb, in a bar at the bottom of the screen.

function wireBottomBar(bar, primary) {
  const button = bar.querySelector("[data-bar-primary]");
  button.textContent = primary?.textContent ?? "";
  if (!primary || !wantsBottomBar()) return;

  const phoneWidth = matchMedia("(max-width: 700px)");
  // Typing hides the bar but leaves the class, so that the page never shifts under the finger.
  function update() {
    document.body.classList.toggle("bb-on", phoneWidth.matches);
    bar.hidden = !phoneWidth.matches || document.activeElement.matches("input, select, textarea");
  }

  button.addEventListener("click", () => primary.click());
  phoneWidth.addEventListener("change", update);
  document.addEventListener("focusin", update);
  document.addEventListener("focusout", () => setTimeout(update));
  update();
}
