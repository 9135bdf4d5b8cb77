// What goes into a bug report from the browser, and the forms in which a report is shown and leaves.
const BugReport = {
  MAX_PICTURE_BYTES: 1 << 20,
  /** Mail programs cut off or refuse a longer link. */
  MAX_MAIL_CHARACTERS: 1800,

  /** Resolves to the file as a data URL, or to null when it is no picture that a report may carry. */
  async readFile(file) {
    if (!["image/png", "image/jpeg"].includes(file.type) || file.size > this.MAX_PICTURE_BYTES) return null;
    return new Promise((resolve) => {
      const reader = new FileReader();
      reader.addEventListener("loadend", () => resolve(reader.result));
      reader.readAsDataURL(file);
    });
  },

  clientInfo() {
    const referrer = new URL(document.referrer, location.href);
    return {
      screen: `${screen.width}x${screen.height}`,
      dpr: devicePixelRatio,
      ua: navigator.userAgent,
      languages: navigator.languages.length > 0 ? navigator.languages : [navigator.language],
      tz: Intl.DateTimeFormat().resolvedOptions().timeZone ?? "",
      page: (referrer.origin === location.origin ? referrer : location).pathname,
      js_errors: rememberedScriptErrors(),
    };
  },

  previewText(report) {
    const picture = report.picture && `${report.picture.slice(0, 30)}... (${report.picture.length} chars)`;
    return JSON.stringify({ ...report, picture }, null, 2);
  },

  /** The query of a mailto link that carries the start of the report, without its picture. */
  mailQuery(report) {
    const version = report.diag.version ?? document.querySelector("span.brand").textContent.split(" v").pop();
    const subject = `Vendalune report ${report.fingerprint} v${version}`;
    const characters = [...JSON.stringify({ ...report, picture: undefined }, null, 2)];
    const body = characters.slice(0, this.MAX_MAIL_CHARACTERS).join("");
    return `?subject=${encodeURIComponent(subject)}&body=${encodeURIComponent(body)}`;
  },

  /** Posts the report to the outside endpoint. Resolves to the number that it got there, or to "" after any failure. */
  async send(report, url) {
    if (!url.trim()) return "";
    try {
      const response = await fetch(url, {
        method: "POST",
        mode: "cors",
        credentials: "omit",
        headers: { "Content-Type": "application/json" },
        body: JSON.stringify(report),
      });
      return response.ok ? String((await response.json()).id ?? "") : "";
    } catch {
      return "";
    }
  },
};
