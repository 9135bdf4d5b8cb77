// The change log's times, which the server writes in UTC, in the reader's own time zone.
for (const time of document.querySelectorAll("table[data-audit] time[datetime]")) {
  const instant = new Date(time.dateTime);
  if (Number.isNaN(instant.getTime())) continue;

  time.title = time.textContent;
  time.textContent = instant.toLocaleString(document.documentElement.lang, {
    year: "numeric",
    month: "2-digit",
    day: "2-digit",
    hour: "2-digit",
    minute: "2-digit",
  });
}
