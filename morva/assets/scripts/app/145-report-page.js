// The report page: the user prepares a report, reviews it, and then sends, saves or mails exactly what was reviewed.
for (const form of document.querySelectorAll("form[data-report]")) {
  const prepareButton = form.querySelector("[data-report-prepare]");
  const saveButton = form.querySelector("[data-report-save]");
  const sendButton = form.querySelector("[data-report-send]"); // Only where an endpoint is set.
  const mailLink = form.querySelector("[data-report-mail]");
  const diagBox = form.querySelector("[data-report-diag]");
  const preview = form.querySelector("[data-preview]");
  const pictureName = form.querySelector("[data-picture-name]");
  const successLine = form.querySelector("[data-report-msg]");
  const errorLine = findFormErr(form);
  const deliveredMailHref = mailLink.getAttribute("href") ?? "";
  const mailAddress = /^mailto:([^?]*)/i.exec(deliveredMailHref)?.[1] ?? "";

  let prepared = null;
  let busy = false;
  /** Counts the edits of the form, to tell that a reply is about an older one. */
  let gen = 0;

  function sentence(code) {
    return message(errorLine, { error: code });
  }

  function showOk(code, values) {
    successLine.textContent = fillPlaceholders(sentence(code), values);
    errorLine.textContent = "";
  }

  function showFail(code) {
    successLine.textContent = "";
    errorLine.textContent = sentence(code);
  }

  /** The prepared report without the details that the user has unticked. Nothing else may leave the page. */
  function filtered() {
    const ticked = [...diagBox.querySelectorAll(":checked")].map((box) => box.dataset.diagKey);
    return { ...prepared, diag: Object.fromEntries(ticked.map((key) => [key, prepared.diag[key]])) };
  }

  function buttons() {
    prepareButton.disabled = busy;
    saveButton.disabled = busy || !prepared;
    if (sendButton) sendButton.disabled = saveButton.disabled;
    if (prepared) mailLink.removeAttribute("aria-disabled");
    else mailLink.setAttribute("aria-disabled", "true");
  }

  function refresh() {
    const report = prepared && filtered();
    preview.textContent = report ? BugReport.previewText(report) : "";
    // A link that names nobody to write to is left as the page has it.
    if (mailAddress) mailLink.href = report ? `mailto:${mailAddress}${BugReport.mailQuery(report)}` : deliveredMailHref;
    buttons();
  }

  /** Without an endpoint there is no send button, and the page tells how else a report can leave it. */
  function showNoUrlNote() {
    let note = form.querySelector("[data-report-no-url]");
    if (!note) {
      note = makeElement("p", { class: "muted", "data-report-no-url": true });
      saveButton.before(note);
    }
    if (!note.textContent.trim()) note.textContent = sentence("report_no_url");
  }

  function diagSwitch(key) {
    return makeElement(
      "label",
      { class: "chk" },
      makeElement("input", { type: "checkbox", checked: true, "data-diag-key": key }),
      makeElement("span", {}, diagBox.getAttribute(`data-m-diag-${key}`), " ", makeElement("code", {}, key)),
    );
  }

  function renderDiag() {
    diagBox.replaceChildren(...Object.keys(prepared.diag).map(diagSwitch));
  }

  function offer(report) {
    prepared = report;
    renderDiag();
    refresh();
  }

  function drop() {
    prepared = null;
    diagBox.replaceChildren();
    refresh();
  }

  function onEdit({ target }) {
    if (diagBox.contains(target)) return refresh();
    gen += 1;
    pictureName.textContent = form.elements.picture.files[0]?.name ?? pictureName.dataset.mNoPicture;
    drop();
  }

  /** Runs one request at a time. */
  async function whileBusy(work) {
    if (busy) return;
    busy = true;
    buttons();
    await work();
    busy = false;
    buttons();
  }

  /** Resolves to the server's reply for the form as it stands. */
  async function requestReport() {
    const { picture: file, contact_ok: contactOk, ...texts } = Object.fromEntries(new FormData(form));
    const picture = file?.name ? await BugReport.readFile(file) : undefined;
    if (picture === null) return { ok: false, body: { error: "err_picture", field: "picture" } };
    const body = { ...texts, contact_ok: Boolean(contactOk), client: BugReport.clientInfo(), picture };
    return api("POST", "/api/report/prepare", body);
  }

  async function prepare() {
    drop();
    successLine.textContent = "";
    clearFormErr(form);

    const asked = gen;
    const { ok, status, body } = await requestReport();
    if (gen !== asked) await prepare();
    else if (ok) offer(body);
    else showErr(form, null, body, status);
  }

  async function save() {
    const { ok, body } = await api("POST", "/api/report/save", { report: filtered() });
    if (ok && body.file) showOk("report_saved", body);
    else showFail(body.error);
  }

  async function send() {
    const id = await BugReport.send(filtered(), sendButton.dataset.url);
    if (id) showOk("report_sent", { id });
    else showFail("report_failed");
  }

  form.addEventListener("input", onEdit);
  form.addEventListener("change", onEdit);
  form.addEventListener("submit", (event) => {
    event.preventDefault();
    whileBusy(prepare);
  });
  saveButton.addEventListener("click", () => whileBusy(save));
  sendButton?.addEventListener("click", () => whileBusy(send));
  mailLink.addEventListener("click", (event) => {
    if (!prepared) event.preventDefault();
  });
  if (!sendButton) showNoUrlNote();
  refresh();
}
