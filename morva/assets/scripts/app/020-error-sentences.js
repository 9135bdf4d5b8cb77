// The sentence for a failed request. The script holds no texts: the server writes them, in the reader's language, into
// data-m-<code> attributes of the element that shows errors or of its ancestors, with data-m-generic for all the rest.

/** Further attributes that may hold the sentence for an error code. */
const ERR_ALIASES = new Map([
  ["hostel_mode_off", ["data-m-hostel-off"]],
  ["has_rooms", ["data-m-has-rooms"]],
  ["login_taken", ["data-m-login-taken", "data-m-duplicate-login", "data-m-duplicate_login"]],
  ["bad_password", ["data-m-bad-password"]],
  ["self", ["data-m-err-self", "data-m-err_self"]],
]);

function dataMAttributes(node) {
  return [...node.attributes].filter(({ name }) => name.startsWith("data-m-"));
}

function hasDataM(node) {
  return dataMAttributes(node).length > 0;
}

/** The element, then each ancestor that carries sentences, nearest first. */
function dataMSources(element) {
  const sources = [element];
  for (let node = element.parentElement; node; node = node.parentElement) {
    if (hasDataM(node)) sources.push(node);
  }
  return sources;
}

/** The first value that is not empty, trying every name on one node before going on to the next; else null. */
function getAttrFirst(nodes, names) {
  return nodes.flatMap((node) => names.map((name) => node.getAttribute(name))).find(Boolean) ?? null;
}

/** The attributes that may hold the sentence for a code, in the order in which they are tried. */
function sentenceAttributes(code) {
  if (!code) return [];
  const dashed = String(code).replaceAll("_", "-");
  const aliases = ERR_ALIASES.get(code) ?? [];
  return [`data-m-${code}`, `data-m-${dashed}`, ...aliases, `data-m-err-${dashed}`, `data-m-err_${code}`];
}

/** What the user reads as a field's label, without the text of the control inside it; else the field's name. */
function fieldLabelOf(container, field, name = "") {
  const label = field?.closest("label") ?? (field?.id && container.querySelector(`[for="${CSS.escape(field.id)}"]`));
  if (!label) return name;

  const textNodes = [...label.childNodes].filter((node) => node.nodeType === Node.TEXT_NODE);
  const ownText = textNodes.map((node) => node.data).join(" ");
  const spanText = label.querySelector("span")?.textContent ?? "";
  const candidates = label.classList.contains("chk") ? [spanText, ownText] : [ownText, spanText];
  return candidates.map((text) => text.replace(/\s+/g, " ").trim()).find(Boolean) ?? name;
}

/**
 * The sentence for a failed reply, with {name}, {field} and {min} filled in. {field} is the label of `field`, the
 * control that the error is about, whether or not the reply names it. A sentence about a field that has neither a
 * label nor a name gives way to the generic one, rather than end in a blank.
 */
function msgFor(element, code, body, status, container, field) {
  code ||= body?.error;
  const sources = dataMSources(element);
  const generic = getAttrFirst(sources, ["data-m-generic"]) ?? `HTTP ${status}`;
  const fieldLabel = fieldLabelOf(container, field, body?.field || field?.name);
  const sentence = getAttrFirst(sources, sentenceAttributes(code)) ?? generic;
  return fillPlaceholders(!fieldLabel && sentence.includes("{field}") ? generic : sentence, {
    name: body?.name,
    field: fieldLabel,
    min: code === "locked" && body?.retry_after ? Math.max(1, Math.ceil(body.retry_after / 60)) : null,
  });
}

/** The sentence for a failed reply that is about no field in particular. */
function message(element, body, status) {
  return msgFor(element, null, body, status);
}
