import assert from "node:assert/strict";
import { readdirSync, readFileSync } from "node:fs";
import path from "node:path";
import { eventually, expectAddress, expectText, fill, story, submit, text } from "./support/index.js";
import { startReportEndpoint } from "./support/report-endpoint.js";

const PICTURE = readFileSync(new URL("../../morva/assets/icons/icon-192.png", import.meta.url));

const choosePicture = (page, buffer) =>
  page.setInputFiles('[name="picture"]', { name: "screen.png", mimeType: "image/png", buffer });

/** Resolves to the previewed report, once there is one. */
const previewed = (page) => eventually(async () => JSON.parse(await page.locator("[data-preview]").textContent()));

story("a report with a picture is saved, sent and mailed without the details that were unticked", async (app, t) => {
  const owner = await app.setUp();
  const endpoint = await startReportEndpoint(t);
  const page = await owner.open("/report", { ignoreHTTPSErrors: true });

  // Until the owner has named the endpoint, no script may reach it.
  assert.equal(await page.locator("[data-report-send]").count(), 0);
  await assert.rejects(page.evaluate((url) => fetch(url, { method: "POST", body: "{}" }), endpoint.url));
  await eventually(() => assert.match(app.problems.join(), /Content.Security.Policy/i));
  await owner.api("PUT", "/api/settings", { report_url: endpoint.url });
  await page.reload();
  app.problems.length = 0;

  await choosePicture(page, PICTURE);
  await submit(page.locator("form[data-report]"), { what: "The calendar froze", severity: "annoying" });
  const prepared = await previewed(page);
  await page.uncheck('[data-diag-key="client"]');
  await page.uncheck('[data-diag-key="recent_errors"]');

  const { client, recent_errors: recentErrors, ...diag } = prepared.diag;
  assert.ok(client.ua && recentErrors);
  const picture = `data:image/png;base64,${PICTURE.toString("base64")}`;
  const reviewed = { ...prepared, picture, diag };
  const shortened = `${picture.slice(0, 30)}... (${picture.length} chars)`;
  assert.deepEqual(await previewed(page), { ...reviewed, picture: shortened });

  await page.click("[data-report-save]");
  await expectText(page.locator("[data-report-msg]"), /report-\d{8}-\d{6}\.json/);
  const folder = path.join(app.dataFolder, "reports");
  const files = readdirSync(folder).map((file) => readFileSync(path.join(folder, file), "utf8"));
  assert.deepEqual(files, [JSON.stringify(reviewed, null, 2)]);

  await page.click("[data-report-send]");
  await expectText(page.locator("[data-report-msg]"), text("report_sent", { id: 42 }));
  assert.deepEqual(endpoint.reports, [reviewed]);

  const mail = new URL(await page.getAttribute("[data-report-mail]", "href")).searchParams;
  assert.equal(mail.get("subject"), `Vendalune report ${prepared.fingerprint} v${diag.version}`);
  assert.equal(mail.get("body"), JSON.stringify({ ...reviewed, picture: undefined }, null, 2));

  endpoint.answer = { id: "" };
  await page.click("[data-report-send]");
  await expectText(page.locator("form .err"), text("report_failed"));
  await expectText(page.locator("[data-report-msg]"), "");
});

story("only the form as it stands can leave the page", async (app) => {
  const page = await (await app.setUp()).open("/report");
  const form = page.locator("form[data-report]");

  await choosePicture(page, Buffer.concat([PICTURE, Buffer.alloc(1 << 20)]));
  await submit(form, { what: "first" });
  await expectText(form.locator(".err"), text("err_picture"));
  assert.equal(await page.getAttribute('[name="picture"]', "aria-invalid"), "true");
  await page.setInputFiles('[name="picture"]', []);

  const editMeanwhile = async (route) => {
    await fill(form, { what: "second" });
    await route.continue();
  };
  await page.route("/api/report/prepare", editMeanwhile, { times: 1 });
  await submit(form);
  assert.equal((await previewed(page)).what, "second");

  await fill(form, { steps: "a later thought" });
  assert.equal(await page.locator("[data-preview]").textContent(), "");
  assert.ok(await page.isDisabled("[data-report-save]"));
  assert.doesNotMatch(await page.getAttribute("[data-report-mail]", "href"), /\?/);
});

story("a report names the page that it was started from, and the tab's last ten script errors", async (app) => {
  const page = await (await app.setUp()).open("/account?q=Greta");
  await page.evaluate(() => {
    for (let lineno = 1; lineno <= 10; lineno++) {
      dispatchEvent(new ErrorEvent("error", { message: "x".repeat(500), filename: "/cal.js?q=Greta", lineno }));
    }
    const reason = new Error(`🛏${"y".repeat(297)}🛏`);
    dispatchEvent(Object.assign(new Event("unhandledrejection"), { reason }));
  });

  await page.click(".brand");
  await page.click('dialog a[href="/report"]');
  await expectAddress(page, "/report");
  await submit(page.locator("form[data-report]"), { what: "It broke" });

  const { client } = (await previewed(page)).diag;
  assert.equal(client.page, "/account");
  assert.equal(client.js_errors.length, 10);
  assert.deepEqual(client.js_errors[0], { msg: "x".repeat(300), src: "/cal.js", line: 2 });
  assert.deepEqual(client.js_errors[9], { msg: `🛏${"y".repeat(297)}`, src: "", line: 0 });
});
