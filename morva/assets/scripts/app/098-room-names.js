// Counts the rooms that an entry such as "101-105, 201" would add. It serves only the preview: the server reads the
// entry again by the same rules, and decides.

/** The names in their order, or null for an entry that the server would refuse. */
function parseRoomNames(entry) {
  const MAX_NAMES = 200;
  const MAX_LENGTH = 20;
  const MAX_DIGITS = 18;
  // Letters with their marks, as on the server: the Thai and the Hindi word for "room" each have one.
  const NUMBERED = /^([\p{L}\p{Mn}\p{Mc}\p{Nl}]*)([0-9]+)$/u;
  const trim = (text) => text.replace(/^\p{White_Space}+|\p{White_Space}+$/gu, "");

  /** The names of a range, the piece itself if it is no range, or null for a range that cannot be. */
  function expand(piece) {
    const sides = piece.split(piece.includes("-") ? "-" : "~").map((side) => trim(side).match(NUMBERED));
    if (sides.length !== 2 || sides.includes(null) || sides[0][1] !== sides[1][1]) return [piece];

    const [[, letters, first], [, , last]] = sides;
    const count = Number(BigInt(last) - BigInt(first)) + 1;
    if (Math.max(first.length, last.length) > MAX_DIGITS || count < 1 || count > MAX_NAMES) return null;
    const width = first.startsWith("0") ? first.length : 1;
    const nameAt = (index) => letters + String(BigInt(first) + BigInt(index)).padStart(width, "0");
    return Array.from({ length: count }, (_, index) => nameAt(index));
  }

  const pieces = entry.split(/[,;\r\n]/);
  if (pieces.some((piece) => /\p{Control}/u.test(piece))) return null;
  const names = pieces.map(trim).filter(Boolean).flatMap(expand);
  if (names.length === 0 || names.length > MAX_NAMES) return null;
  if (names.some((name) => name === null || [...name].length > MAX_LENGTH)) return null;
  return new Set(names.map((name) => name.toLowerCase())).size === names.length ? names : null;
}
