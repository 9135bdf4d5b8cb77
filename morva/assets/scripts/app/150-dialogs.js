// Two dialogs that any page may show: what is new after an update, and what this program is.
{
  function parseAboutTexts() {
    try {
      const parsed = JSON.parse(document.querySelector("[data-about-texts]")?.dataset.aboutTexts ?? "");
      return typeof parsed === "object" && parsed !== null ? parsed : {};
    } catch {
      return {};
    }
  }

  /**
   * The texts of the page's language, in which a key without a text reads as the empty text. Without them the dialogs
   * still open, only with empty titles and labels.
   */
  const texts = new Proxy(parseAboutTexts(), {
    get: (parsed, key) => (typeof parsed[key] === "string" ? parsed[key] : ""),
  });

  /** A browser without modal dialogs shows the dialog in the page. */
  function openDialog(dialog) {
    if (typeof dialog.showModal === "function") dialog.showModal();
    else dialog.setAttribute("open", "");
  }

  /** Where the browser cannot close a dialog, the "close" event that the page waits for is sent all the same. */
  function closeDialog(dialog) {
    if (typeof dialog.close === "function") return dialog.close();
    dialog.removeAttribute("open");
    dialog.dispatchEvent(new Event("close"));
  }

  /** Adds a closed dialog to the page; `marker` is the attribute by which styles and tests know it. */
  function addDialog(marker, title, content) {
    const closeButton = (attributes, label) => {
      const button = makeElement("button", { type: "button", ...attributes }, label);
      button.addEventListener("click", () => closeDialog(dialog));
      return button;
    };
    const dialog = makeElement(
      "dialog",
      { [marker]: true, "aria-label": title },
      closeButton({ "data-wn-x": true, "aria-label": texts.wn_close }, "×"),
      makeElement("h2", {}, title),
      content,
      closeButton({ "data-wn-close": true }, texts.wn_close),
    );
    document.body.append(dialog);
    return dialog;
  }

  function releaseNote({ version, date, lines }) {
    return [
      makeElement("h3", {}, fillPlaceholders(texts.wn_version_fmt, { version, date })),
      makeElement("ul", {}, Array.isArray(lines) ? lines.map((line) => makeElement("li", {}, String(line))) : []),
    ];
  }

  /** The notes count as seen only once the dialog is closed; until then every page shows them again. */
  async function showWhatsNew() {
    const { versions } = (await api("GET", "/api/whatsnew")).body;
    if (!Array.isArray(versions) || versions.length === 0) return;
    const dialog = addDialog("data-whatsnew", texts.wn_title, versions.map(releaseNote));
    dialog.addEventListener("close", () => api("POST", "/api/whatsnew/seen"), { once: true });
    openDialog(dialog);
  }

  function paragraph(...content) {
    return makeElement("p", {}, content);
  }

  function publisherLink(label, href) {
    const link = makeElement(
      "a",
      { href, target: "_blank", rel: "noopener" },
      href.replace(/^(mailto:|https:\/\/)/, ""),
    );
    return paragraph(label, " ", link);
  }

  /** `about` is the server's data, or null when it could not be had. */
  function aboutContent(about) {
    const madeBy = paragraph(texts.ab_made_by);
    // Our pages send no referrer. This link does, so that the report can name the page on which the trouble was.
    const report = paragraph(
      makeElement("a", { href: "/report", referrerpolicy: "same-origin" }, texts.set_sec_report),
    );
    if (!about) return [madeBy, report];

    const isFilled = (value) => typeof value === "string" && value !== "";
    // A build that does not know its commit has null there; the line then leaves it out rather than show "{commit}".
    const build = { version: String(about.version || ""), commit: String(about.commit || "") };
    const links = ["website", "contact", "bugs", "privacy"].filter((key) => isFilled(about[key]));
    return [
      typeof about.copyright === "string" && paragraph(about.copyright),
      madeBy,
      makeElement("p", { class: "muted" }, fillPlaceholders(texts.ab_version_fmt, build)),
      links.map((key) => publisherLink(texts[`ab_${key}`], about[key])),
      report,
    ];
  }

  /** The promise of the about dialog, from the first opening on. */
  let aboutDialog = null;

  async function buildAbout() {
    const { ok, body } = await api("GET", "/api/about");
    const about = ok && body.version ? body : null;
    const dialog = addDialog("data-about", texts.ab_title, aboutContent(about));
    if (!about) {
      // The next opening asks the server again.
      dialog.addEventListener("close", () => {
        dialog.remove();
        aboutDialog = null;
      });
    }
    return dialog;
  }

  async function openAbout() {
    const dialog = await (aboutDialog ??= buildAbout());
    if (!dialog.hasAttribute("open")) openDialog(dialog);
  }

  /** Older browsers name the space bar "Spacebar". */
  const OPENING_KEYS = ["Enter", " ", "Spacebar"];

  for (const brand of document.querySelectorAll("span.brand")) {
    brand.setAttribute("role", "button");
    brand.tabIndex = 0;
    brand.addEventListener("click", openAbout);
    brand.addEventListener("keydown", (event) => {
      if (!OPENING_KEYS.includes(event.key)) return;
      // Space would scroll, and Enter would go on to press the dialog's close button, which by then has the focus.
      event.preventDefault();
      openAbout();
    });
  }

  if (document.querySelector("[data-logout]")) showWhatsNew();
}
