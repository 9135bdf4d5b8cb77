// On a phone every control is big enough for a finger: its hit area, found by asking the page what lies under each
// point, is at least 44 by 44 pixels.
import assert from "node:assert/strict";
import { CLEANER_PAGES, OWNER_PAGES, setUpBusyDay, showAll } from "./every-page.js";
import { line } from "./hostel.js";
import { PHONE, story } from "./index.js";

const LEAST = 44;

/**
 * The controls of the page whose hit area is smaller than LEAST in either direction, as "selector: width x height".
 * A checkbox, radio or file input is measured with its label, which takes the tap for it; a text field alone.
 */
function smallTargets(least) {
  const controls = [
    ...document.querySelectorAll(
      'a[href], button, input:not([type="hidden"]), select, textarea, summary, [tabindex]:not([tabindex="-1"])',
    ),
  ];
  const hitArea = (control) =>
    control.matches('[type="checkbox"], [type="radio"], [type="file"]')
      ? (control.closest("label") ?? control)
      : control;
  const takesTap = (target, control, area) =>
    Boolean(target) && (area.contains(target) || target.closest("label")?.control === control);
  const describe = (element) => {
    const attributes = [...element.attributes].filter(({ value }) => value.length <= 24);
    const hooks = attributes.map(({ name, value }) => (value ? `[${name}="${value}"]` : `[${name}]`)).join("");
    return `${element.localName}${hooks} "${element.textContent.trim().slice(0, 24)}"`;
  };

  /** How far the tap reaches from (x, y) in the direction (dx, dy), up to `least`. */
  const reach = (control, area, x, y, dx, dy) => {
    const hits = (step) => takesTap(document.elementFromPoint(x + dx * step, y + dy * step), control, area);
    let distance = 0;
    while (distance < least && hits(distance + 1)) distance += 1;
    return distance;
  };

  const found = [];
  for (const control of controls) {
    const area = hitArea(control);
    if (!area.checkVisibility({ visibilityProperty: true }) || control.disabled) continue;
    area.scrollIntoView({ block: "center", inline: "center" });
    const box = area.getBoundingClientRect();
    const x = Math.round(box.left + box.width / 2);
    const y = Math.round(box.top + box.height / 2);
    if (!takesTap(document.elementFromPoint(x, y), control, area)) {
      found.push(`${describe(control)}: covered`);
      continue;
    }
    const width = 1 + reach(control, area, x, y, -1, 0) + reach(control, area, x, y, 1, 0);
    const height = 1 + reach(control, area, x, y, 0, -1) + reach(control, area, x, y, 0, 1);
    // Hit testing works in whole pixels, and of two neighbours at a fraction of a pixel the later takes the pixel that
    // they share: a box that is itself big enough may lose that one.
    const enough = (measured, drawn) => measured >= least || (measured === least - 1 && drawn >= least);
    if (!enough(width, box.width) || !enough(height, box.height))
      found.push(`${describe(control)}: ${width} x ${height}`);
  }
  return found;
}

/**
 * A story that tours the phone pages of a busy day on each of `devices` (named browser options) and fails for every
 * control whose hit area is too small, and for every page that scrolls sideways.
 */
export function touchTargetStory(name, devices) {
  story(
    `every control on the phone pages has a hit area of 44 by 44 pixels, and nothing scrolls sideways: ${name}`,
    async (app) => {
      const hostel = await setUpBusyDay(app);
      await hostel.book([line("r1", 3, 4)], { guest_name: "Ida" }); // A bar one night wide
      const cleaner = await app.signIn("cleaner");
      const tours = [
        [app.visitor, ["/login", "/reset-owner"]],
        [hostel.owner, OWNER_PAGES],
        [cleaner, CLEANER_PAGES],
      ];

      const complaints = [];
      for (const [device, options] of Object.entries(devices)) {
        for (const [person, paths] of tours) {
          const page = await hostel.open("/health", options, person);
          for (const path of paths) {
            await showAll(page, path);
            const where = `${device}, ${person.role ?? "visitor"} ${path}`;
            for (const small of await page.evaluate(smallTargets, LEAST)) complaints.push(`${where}: ${small}`);
            const wide = await page.evaluate(() => document.documentElement.scrollWidth);
            if (wide > options.viewport.width) complaints.push(`${where}: ${wide} pixels wide`);
          }
        }
      }
      assert.deepEqual(complaints, [], `${complaints.length} complaints:\n${complaints.join("\n")}`);
    },
  );
}

/** The same story on a phone in each of `languages`. */
export function touchTargetStoryInLanguages(languages) {
  touchTargetStory(
    languages.join(", "),
    Object.fromEntries(languages.map((language) => [language, { ...PHONE, language }])),
  );
}
