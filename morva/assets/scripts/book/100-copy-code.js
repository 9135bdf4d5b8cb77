// The button that copies the booking's code.

const COPIED_NOTICE_MS = 2000;

async function copyText(text) {
  try {
    await navigator.clipboard.writeText(text);
  } catch {
    // Phones reach us over plain HTTP, where browsers have no clipboard writer.
    const holder = document.body.appendChild(makeElement("textarea", { class: "vh", readonly: true }, text));
    holder.select();
    document.execCommand("copy");
    holder.remove();
  }
}

function wireCopyButton(button) {
  let timer;
  button.addEventListener("click", async () => {
    await copyText(bookingCode);
    button.focus(); // Copying without the clipboard writer takes the focus away.
    button.textContent = VDB.t("bd_copied");
    clearTimeout(timer);
    timer = setTimeout(() => (button.textContent = VDB.t("bd_copy")), COPIED_NOTICE_MS);
  });
}
