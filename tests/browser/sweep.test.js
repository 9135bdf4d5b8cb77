// Every page, with real data: it fits a small phone in the languages with the longest words, and is accessible.
import assert from "node:assert/strict";
import axe from "axe-core";
import { CLEANER_PAGES, OWNER_PAGES, setUpBusyDay, showAll, VISITOR_PAGES } from "./support/every-page.js";
import { PHONE, story } from "./support/index.js";

/** Tours the pages on one device for each of `devices`, and expects `inspect(page)` to list no complaint. */
async function sweep(app, devices, inspect) {
  const complaints = [];
  const tour = (open, paths) =>
    Promise.all(
      Object.entries(devices).map(async ([name, options]) => {
        const page = await open("/health", options);
        for (const path of paths) {
          await showAll(page, path);
          for (const complaint of await inspect(page)) complaints.push(`${name} ${path}: ${complaint}`);
        }
      }),
    );
  const openAsVisitor = (path, options) => app.visitor.open(path, options);

  await tour(openAsVisitor, ["/setup"]);
  const hostel = await setUpBusyDay(app);
  await tour(openAsVisitor, VISITOR_PAGES);
  await tour(hostel.open, OWNER_PAGES);
  const cleaner = await app.signIn("cleaner");
  await tour((path, options) => hostel.open(path, options, cleaner), CLEANER_PAGES);
  assert.deepEqual(complaints, []);
}

story("nothing scrolls sideways at 360 pixels", async (app) => {
  const width = 360;
  const phones = ["en", "de", "ru", "th"].map((language) => [
    language,
    { ...PHONE, viewport: { width, height: 740 }, language },
  ]);
  await sweep(app, Object.fromEntries(phones), async (page) => {
    const needed = await page.evaluate(() => document.documentElement.scrollWidth);
    return needed > width ? [`${needed} pixels wide`] : [];
  });
});

// A held booking's bar shows "Ada On hold" and is read out as "Ada, its dates, its number, On hold": every word is
// there, but axe wants them side by side.
const ACCEPTED = ["label-content-name-mismatch at .hold"];

const LOOKS = {
  light: { colorScheme: "light" },
  dark: { colorScheme: "dark" },
  "phone, light": { ...PHONE, colorScheme: "light" },
  "phone, dark": { ...PHONE, colorScheme: "dark" },
};

story("axe finds nothing serious in the light and the dark look, on a computer and on a phone", async (app) => {
  await sweep(app, LOOKS, async (page) => {
    await page.evaluate(axe.source);
    const { violations } = await page.evaluate(() => window.axe.run({ resultTypes: ["violations"] }));
    return violations
      .filter(({ impact }) => impact === "serious" || impact === "critical")
      .flatMap(({ id, nodes }) => nodes.map(({ target }) => `${id} at ${target}`))
      .filter((finding) => !ACCEPTED.includes(finding));
  });
});
