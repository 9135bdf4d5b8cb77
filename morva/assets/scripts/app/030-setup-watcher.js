// Leaves the setup page once the owner has been created elsewhere, say in a browser beside the program's window.
if (document.querySelector('form[data-api="/api/setup"]')) {
  const INTERVAL_MS = 3000;

  setInterval(async () => {
    try {
      const response = await fetch("/setup", { redirect: "manual" });
      if (response.type === "opaqueredirect") location.replace("/");
    } catch {
      // The server is restarting; the next round asks again.
    }
  }, INTERVAL_MS);
}
