// Holds the thirteen languages against each other, and the catalogue against the sources that use it.
import assert from "node:assert/strict";
import { readdirSync, readFileSync, statSync } from "node:fs";
import path from "node:path";
import { test } from "node:test";
import { fileURLToPath } from "node:url";

const MORVA = fileURLToPath(new URL("../../morva", import.meta.url));
const CHUNKS = ["general", "settings", "bookings", "today"];

const read = (...names) => readFileSync(path.join(MORVA, ...names), "utf8");
const captures = (source, pattern) => [...source.matchAll(pattern)].map((match) => match[1]);

/** The contents of every file below the folders, as one text. */
function sources(...folders) {
  const contents = (name) =>
    statSync(path.join(MORVA, name)).isDirectory()
      ? readdirSync(path.join(MORVA, name)).flatMap((entry) => contents(path.join(name, entry)))
      : [read(name)];
  return folders.flatMap(contents).join("\n");
}

const chunkOf = (language, chunk) => Object.entries(JSON.parse(read("assets/texts", language, `${chunk}.json`)));
const keysOf = (...chunks) => chunks.flatMap((chunk) => chunkOf("en", chunk).map(([key]) => key));
const KEYS = keysOf(...CHUNKS);

/** A key that is completed at run time, as in `st_${status}` or "role_{}", needs some key that begins like it. */
function assertKnown(asked, known) {
  assert.ok(asked.length > 0, "the search found no use of any key");
  const exists = (key) => known.some((other) => (key.endsWith("_") ? other.startsWith(key) : other === key));
  assert.deepEqual(
    asked.filter((key) => !exists(key)),
    [],
  );
}

test("every language has English's keys in English's order, no empty text, and the same placeholders", () => {
  const outline = ([key, text]) => [key, ...(text.match(/\{\w*\}|[{}]/g) ?? []).sort()];
  const languages = readdirSync(path.join(MORVA, "assets/texts"));
  assert.equal(languages.length, 13);
  assert.equal(new Set(KEYS).size, KEYS.length);

  for (const chunk of CHUNKS) {
    for (const language of languages) {
      const entries = chunkOf(language, chunk);
      assert.deepEqual(entries.map(outline), chunkOf("en", chunk).map(outline), language);
      for (const [key, text] of entries) assert.ok(text.trim(), `${language} ${key}`);
    }
  }
});

test("every placeholder of a template is a key, or a value that a page supplies", () => {
  const pages = sources("src/pages", "src/bookpages");
  const supplied = captures(pages, /(?:\{|emplace_back\()"(\w+)",/g);
  const settings = captures(sources("src/settings"), /\{"(\w+)",/g).map((name) => `v_${name}`);
  const asked = captures(sources("assets/templates") + pages, /\{\{(\w+)\}\}/g);
  assertKnown(asked, [...KEYS, ...supplied, ...settings, "app_ver"]);
});

test("every text that a page translates exists", () => {
  const call = /\b(?:translate|fill_text_html)\([\w.]+,\s*(?:fmt::format\()?"(\w+)/g;
  assertKnown(captures(sources("src"), call), KEYS);
});

test("every text that a script asks for is handed to it", () => {
  const handedBy = (file, list) => captures(read(file).match(new RegExp(`${list}\\{[^}]*`))[0], /"(\w+)"/g);
  const general = handedBy("src/bookpages/frame.cpp", "GENERAL_TEXT_KEYS");
  const about = handedBy("src/pages/layout.cpp", "ABOUT_TEXT_KEYS");
  assertKnown([...general, ...about], KEYS);

  const scripts = sources("assets/scripts");
  assertKnown(captures(scripts, /\b(?:t|fmt)\(\s*["`](\w+)/g), [...keysOf("bookings", "today"), ...general]);
  assertKnown(captures(scripts, /\btexts\.([a-z]+_\w+)/g), about);
});
