// The today and cleaning boards stay open all day: they are read again after every change, and once a minute.

const BOARD_REFRESH_MS = 60_000;

/**
 * Runs a board that is read from `url()` and shown by `draw(data)`; a reply for which `isBoard(data)` is false counts
 * as a failure. While `isEditing()` the minute's refresh waits, because drawing would sweep away what the user is in
 * the middle of; what has been sent already, and waits with disabled buttons, is no longer being edited. Gives
 * {load, change, clearFailure}.
 */
function liveBoard({ url, isBoard, draw, isEditing }) {
  const errorLine = findFormErr(document);
  const newest = newestOnly();
  let busy = 0;

  async function whileBusy(pendingReply) {
    busy += 1;
    const reply = await pendingReply;
    busy -= 1;
    return reply;
  }

  function showFailure({ status, data }) {
    if (status === 401) return location.assign("/login");
    const key = `err_${data.error}`;
    errorLine.textContent = has(key) ? t(key) : errorLine.dataset.mGeneric;
  }

  function clearFailure() {
    errorLine.textContent = "";
  }

  async function load() {
    const reply = await newest(whileBusy(request("GET", url())));
    if (!reply) return;
    // A 403 means that the user has been made a cleaner meanwhile.
    if (reply.status === 403) location.assign("/cleaning");
    else if (reply.ok && isBoard(reply.data)) draw(reply.data);
    else showFailure(reply);
  }

  /**
   * Posts a change that was asked for on `card`, and then shows the board as it is, whatever the answer. The card's
   * buttons stay disabled until the board is drawn again: when it could not be read, the card no longer tells what
   * is stored, and must not offer a step that may have been taken already.
   */
  async function change(card, path, body) {
    clearFailure();
    for (const button of card.querySelectorAll("button")) button.disabled = true;

    const reply = await whileBusy(request("POST", path, body));
    if (!reply.ok) showFailure(reply);
    if (reply.status === 401) return;
    await load();
  }

  setInterval(() => {
    if (busy === 0 && !isEditing()) load();
  }, BOARD_REFRESH_MS);
  return { load, change, clearFailure };
}
