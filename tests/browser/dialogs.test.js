import assert from "node:assert/strict";
import { expectText, PHONE, story, text } from "./support/index.js";

story("what's new shows until it is closed, in whichever way, and then no more", async (app) => {
  const owner = await app.setUp();
  const page = await owner.open("/", PHONE);
  const dialog = page.locator("dialog[data-whatsnew]");
  const ways = [
    () => page.keyboard.press("Escape"),
    () => page.click("[data-wn-x]"),
    () => page.click("[data-wn-close]"),
  ];

  for (const close of ways) {
    app.sql("UPDATE users SET seen_version = ''");
    const [note] = (await owner.api("GET", "/api/whatsnew")).versions;
    for (const path of ["/", "/account"]) {
      await page.goto(path);
      await expectText(dialog.locator("h3"), text("wn_version_fmt", note));
    }
    assert.deepEqual(await dialog.locator("li").allInnerTexts(), note.lines);

    await Promise.all([page.waitForResponse("/api/whatsnew/seen"), close()]);
    assert.ok(await dialog.isHidden());
    await page.goto("/", { waitUntil: "networkidle" });
    assert.equal(await dialog.count(), 0);
  }
});

story("the about dialog opens from the keyboard, for a visitor too, and asks the server once", async (app) => {
  await app.setUp();
  const about = await app.visitor.api("GET", "/api/about");
  const page = await app.visitor.open("/login");
  const asked = [];
  page.on("request", (request) => request.url().includes("/api/") && asked.push(new URL(request.url()).pathname));
  await page.reload();
  const dialog = page.locator("dialog[data-about]");

  await page.getByRole("button", { name: "Vendalune v" }).focus();
  for (const key of ["Enter", "Space", "Enter"]) {
    await page.keyboard.press(key, { delay: 30 });
    await dialog.getByText(text("ab_version_fmt", about)).waitFor();
    await page.keyboard.press("Escape"); // This also hands the focus back.
    await dialog.waitFor({ state: "hidden" });
  }

  assert.deepEqual(asked, ["/api/about"]);
  assert.equal(await dialog.locator(`a[href="${about.bugs}"]`).textContent(), about.bugs.replace("mailto:", ""));
});

story("without the server the about dialog shows what it can, and tries again next time", async (app) => {
  const page = await (await app.setUp()).open("/");
  const about = await app.visitor.api("GET", "/api/about");
  const dialog = page.locator("dialog[data-about]");
  await page.route("/api/about", (route) => route.abort(), { times: 1 });

  await page.click(".brand");
  await dialog.waitFor();
  assert.deepEqual(await dialog.locator("p").allInnerTexts(), [text("ab_made_by"), text("set_sec_report")]);
  await page.click("[data-wn-close]");
  await dialog.waitFor({ state: "detached" });

  // This time from a build that does not know its commit.
  await page.route("/api/about", (route) => route.fulfill({ json: { ...about, commit: null } }), { times: 1 });
  await page.click(".brand");
  await expectText(dialog.locator("p").first(), /^© 2026 /);
  await expectText(dialog.locator("p.muted"), text("ab_version_fmt", { version: about.version, commit: "" }).trim());
});
