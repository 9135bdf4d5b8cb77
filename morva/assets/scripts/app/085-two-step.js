// The confirmation that stands in for a button whose action is hard to take back.

/**
 * Replaces `button` with the question, if any, and a confirm button that runs `action` once. When the action resolves
 * to true the box stays, since the page is about to be left; otherwise the button comes back.
 */
function openTwoStep(button, question, confirmLabel, action) {
  if (button.hidden && button.nextElementSibling?.matches("[data-confirm-box]")) return;

  const box = document.createElement("span");
  box.className = "confirm-box";
  box.toggleAttribute("data-confirm-box");
  if (question) {
    const text = document.createElement("span");
    text.className = "confirm-msg";
    text.textContent = question;
    box.append(text);
  }

  const confirm = document.createElement("button");
  confirm.type = "button";
  confirm.toggleAttribute("data-confirm-yes");
  confirm.textContent = confirmLabel || button.textContent.trim();
  confirm.addEventListener("click", async () => {
    confirm.disabled = true;
    if (await action()) return;
    box.remove();
    button.hidden = false;
  });
  box.append(confirm);

  button.hidden = true;
  button.after(box);
  confirm.focus();
}
