// The change log's times, which the server writes in UTC, in the reader's own time zone.
{
  const FIELDS = { year: "numeric", month: "2-digit", day: "2-digit", hour: "2-digit", minute: "2-digit" };

  /** In the page's language, or the browser's where the page names none; null where the time cannot be written. */
  function localTime(instant) {
    if (Number.isNaN(instant.getTime())) return null;
    try {
      return instant.toLocaleString(document.documentElement.lang || undefined, FIELDS);
    } catch {
      return null;
    }
  }

  for (const time of document.querySelectorAll("table[data-audit] time[datetime]")) {
    const local = localTime(new Date(time.dateTime));
    if (local === null) continue;

    time.title = time.textContent;
    time.textContent = local;
  }
}
