// The confirmation that stands in for a button whose action is hard to take back.

/**
 * Replaces `button` with the question, if any, and a confirm button that runs `action` once. When the action resolves
 * to true the box stays, since the page is about to be left or drawn again; otherwise the button comes back.
 *
 * Gives {box, dismiss}, for a page that adds to the box or offers a way out of it, and nothing when the box was open
 * already. `dismiss()` brings the button back, unless the action is running.
 */
function openTwoStep(button, question, confirmLabel, action) {
  if (button.hidden && button.nextElementSibling?.matches("[data-confirm-box]")) return undefined;

  const label = confirmLabel || button.textContent.trim();
  const confirm = makeElement("button", { type: "button", "data-confirm-yes": true }, label);
  const text = question ? makeSpan("confirm-msg", question) : null;
  const box = makeElement("span", { class: "confirm-box", "data-confirm-box": true }, text, confirm);

  function close() {
    box.remove();
    button.hidden = false;
  }

  function dismiss() {
    if (confirm.disabled) return;
    close();
    button.focus();
  }

  onSingleClick(confirm, async () => {
    confirm.disabled = true;
    if (!(await action())) close();
  });

  button.hidden = true;
  button.after(box);
  confirm.focus();
  return { box, dismiss };
}
