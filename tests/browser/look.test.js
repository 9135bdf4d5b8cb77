import assert from "node:assert/strict";
import { fill, story } from "./support/index.js";

const LIGHT = "rgb(246, 247, 249)";
const DARK = "rgb(15, 20, 27)";
const DEFAULT_LOOK = { background: LIGHT, textSize: "16px", accent: "#2563eb", font: "system-ui" };

/** The look as it is drawn, not as it is stored. */
function lookOf(page) {
  return page.evaluate(() => {
    const style = getComputedStyle(document.body);
    return {
      background: style.backgroundColor,
      textSize: style.fontSize,
      accent: style.getPropertyValue("--accent"),
      font: style.fontFamily.split(",")[0],
    };
  });
}

story("a chosen look applies at once, survives a reload, reaches other pages and can be reset", async (app) => {
  const page = await (await app.setUp()).open("/look");
  const form = page.locator("[data-look]");
  assert.deepEqual(await lookOf(page), DEFAULT_LOOK);

  const chosen = { background: DARK, textSize: "20px", accent: "#0d9488", font: '"Noto Serif"' };
  await fill(form, { mode: "dark", accent: "#0d9488", font: "Noto Serif", size: 1.25, bottom_bar: false });
  assert.deepEqual(await lookOf(page), chosen);
  await page.reload();
  assert.deepEqual(await lookOf(page), chosen);
  const shown = await form.evaluate((element) => Object.fromEntries(new FormData(element)));
  assert.deepEqual(shown, {
    mode: "dark",
    accent: "#0d9488",
    accent_custom: "#0d9488",
    font: "Noto Serif",
    size: "1.25",
  });

  await fill(form, { accent_custom: "#123456" });
  assert.equal(await form.locator('[name="accent"]:checked').count(), 0);
  await page.goto("/");
  assert.deepEqual(await lookOf(page), { ...chosen, accent: "#123456" });

  await page.goto("/look");
  await form.locator("[data-look-reset]").click();
  assert.deepEqual(await lookOf(page), DEFAULT_LOOK);
  assert.deepEqual(await page.evaluate(() => ({ ...localStorage })), { "vd.look.bottombar": "0" });
});

story("a page takes what fits of a stored look and follows the device for the rest", async (app) => {
  const page = await (await app.setUp()).open("/look", { colorScheme: "dark" });
  const cases = [
    ["not JSON", {}],
    ["null", {}],
    ['{"mode":"light","accent":"#12345","size":2}', { background: LIGHT }],
    ['{"mode":"sepia","accent":["#123456"],"size":0.9}', { textSize: "14.4px" }],
    ['{"font":" <My\\"; Font> "}', { font: '"My Font"' }],
  ];
  for (const [stored, expected] of cases) {
    await page.evaluate((look) => localStorage.setItem("vd-look", look), stored);
    await page.reload();
    assert.deepEqual(await lookOf(page), { ...DEFAULT_LOOK, background: DARK, ...expected }, stored);
  }
});

story("a stored size between the steps stays in force on the look page, and only there", async (app) => {
  const page = await (await app.setUp()).open("/look");
  const form = page.locator("[data-look]");
  await page.evaluate(() => localStorage.setItem("vd-look", JSON.stringify({ size: 2 })));
  await page.reload();
  assert.equal(await form.locator('[name="size"]').inputValue(), "");
  assert.equal((await lookOf(page)).textSize, "16px");

  await fill(form, { mode: "dark" });
  assert.deepEqual(await lookOf(page), { ...DEFAULT_LOOK, background: DARK, textSize: "32px" });
  assert.equal(JSON.parse(await page.evaluate(() => localStorage.getItem("vd-look"))).size, 2);
  await page.goto("/");
  assert.deepEqual(await lookOf(page), { ...DEFAULT_LOOK, background: DARK });
});
