// The owner's card on the home page that offers a new version.
for (const card of document.querySelectorAll("div[data-update]")) {
  const LATER_KEY = "vd.update.later";
  const { version, mWorking } = card.dataset;
  const errorLine = card.querySelector(".err");
  const laterButton = card.querySelector("[data-update-later]");
  const installButton = card.querySelector("[data-update-now]"); // Only on the PC itself.

  card.hidden = withStorage((storage) => storage.getItem(LATER_KEY)) === version;

  laterButton.addEventListener("click", () => {
    card.hidden = true;
    withStorage((storage) => storage.setItem(LATER_KEY, version));
  });

  installButton?.addEventListener("click", async () => {
    installButton.disabled = true;
    const { status, body } = await api("POST", "/api/update/install");
    const accepted = status === 202;
    installButton.disabled = laterButton.disabled = accepted;
    errorLine.textContent = accepted ? "" : message(card, body, status);
    if (accepted) {
      errorLine.before(makeElement("p", { class: "muted", role: "status", "data-update-working": true }, mWorking));
    }
  });
}
