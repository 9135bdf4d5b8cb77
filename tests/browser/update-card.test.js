import assert from "node:assert/strict";
import { eventually, expectText, story, text } from "./support/index.js";

const WITH_OFFER = { program: "vendalune-serve-with-offer" };

story(
  "the owner's click reaches the updater, and a stale card says that it failed",
  async (app) => {
    const owner = await app.setUp();
    const [page, stalePage] = [await owner.open("/"), await owner.open("/")];

    await page.click("[data-update-now]");
    await expectText(page.locator("[data-update-working]"), text("up_working"));
    assert.equal(await page.locator("[data-update] button:enabled").count(), 0);
    await eventually(async () => assert.equal((await owner.api("GET", "/api/update")).available, null));

    await stalePage.click("[data-update-now]");
    await expectText(stalePage.locator("[data-update] .err"), text("err_generic"));
    assert.equal(await stalePage.locator("[data-update] button:enabled").count(), 2);
  },
  WITH_OFFER,
);

story(
  "an update that is put off stays away until there is another",
  async (app) => {
    const page = await (await app.setUp()).open("/");
    const card = page.locator("[data-update]");
    await page.click("[data-update-later]");
    assert.ok(await card.isHidden());
    await page.reload();
    assert.ok(await card.isHidden());

    await page.evaluate(() => localStorage.setItem("vd.update.later", "99.0.0"));
    await page.reload();
    assert.ok(await card.isVisible());
  },
  WITH_OFFER,
);
