// Talking to the server, and fetching the page again after a change.

/**
 * Calls a JSON route with the request guard and resolves to the reply, {ok, status, body}. The request carries `body`
 * as JSON exactly when one is given, whatever the method; undefined and null give none. Never rejects: a network
 * failure has status 0, and a body that is neither a JSON object nor an array reads as {}.
 */
async function api(method, url, body) {
  if (!["GET", "HEAD"].includes(method.toUpperCase())) forgetLastChange();
  const request = { method, headers: { "X-VD": "1", Accept: "application/json" } };
  if (body !== undefined && body !== null) {
    request.headers["Content-Type"] = "application/json";
    request.body = JSON.stringify(body);
  }
  try {
    const response = await fetch(url, request);
    const json = await response.json().catch(() => null);
    const isObject = typeof json === "object" && json !== null;
    return { ok: response.ok, status: response.status, body: isObject ? json : {} };
  } catch {
    return { ok: false, status: 0, body: {} };
  }
}

/**
 * Takes back what the page says of the change before, such as "Saved.", once another is on its way: beside the answer
 * to this one, it would read as that answer. The address loses the word too, so that a reload does not bring it back.
 */
function forgetLastChange() {
  for (const notice of document.querySelectorAll('p.ok[role="status"]')) notice.remove();
  const url = new URL(location.href);
  const told = ["saved", "created"].filter((name) => url.searchParams.has(name));
  if (told.length === 0) return;
  for (const name of told) url.searchParams.delete(name);
  history.replaceState(history.state, "", url);
}

/**
 * For requests that may overtake each other. Gives a function that awaits a reply and resolves to it, or to null when
 * it has been called again in the meantime.
 */
function newestOnly() {
  let newest = 0;
  return async (pendingReply) => {
    const number = ++newest;
    const reply = await pendingReply;
    return number === newest ? reply : null;
  };
}

/** Goes to `target` in place of this page, and fetches it again even when only the fragment differs. */
function reloadTo(target) {
  const url = new URL(target, location.href);
  const samePage = url.pathname === location.pathname && url.search === location.search;
  // Otherwise the reload could overtake the navigation and keep the old fragment.
  if (samePage && !url.hash && location.hash) history.replaceState(null, "", url);
  location.replace(url);
  if (samePage) location.reload();
}
