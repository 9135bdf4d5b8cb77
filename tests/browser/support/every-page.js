// A property in the middle of a busy day, and a tour of all its pages with everything on them unfolded.
import { line, setUpHostel } from "./hostel.js";

const LONG_NAME = "Maximiliane Featherstonehaugh-Oyelaran";

/** Resolves to the hostel of `setUpHostel`, with bookings in every state. */
export async function setUpBusyDay(app) {
  const hostel = await setUpHostel(app, { country: "DE", currency: "EUR", timezone: "Europe/Berlin" });
  const post = (path, body) => hostel.owner.api("POST", path, body);
  await app.addUser("cleaner", { name: LONG_NAME });
  await post("/api/channels", { name: "Trips and Travels Worldwide" });

  const contact = { guest_phone: "+49 30 1234 5678", guest_email: `${LONG_NAME.split(" ")[1]}@example.org` };
  const note = "Arrives by the night train with two bicycles, and asks for a quiet bed away from the street.";
  const channel = { source: "channel", channel_id: 1, channel_ref: "TTW-2026-000123456" };
  const group = { ...contact, ...channel, guest_name: LONG_NAME, guest_country: "DE", eta: "23:30", note };
  await hostel.book([line("r1", 0, 3), line("b1", 0, 2), line("b2", 0, 2)], group);
  await hostel.book([line("r1", -2, 0)], { guest_name: "김민준" });
  await hostel.book([line("r2", -1, 4)], { guest_name: "สมชาย ใจดี", vehicle: "B-VL 2026" });
  await hostel.book([line("b3", 1, 5)], { guest_name: "Анна Соколова", guest_gender: "female", status: "hold" });
  await hostel.book([line("r2", 6, 9)], { ...contact, guest_name: "Priya Nair" });
  await post("/api/bookings/2/checkin", { all: true });
  await post("/api/bookings/2/checkout", { all: true });
  await post("/api/bookings/3/checkin", { all: true });
  await post("/api/bookings/5/status", { status: "cancelled", reason: "Changed her plans" });
  await post("/api/cleaning/b1", { state: "dirty", repair: true, note: "The reading lamp flickers." });
  return hostel;
}

export const VISITOR_PAGES = ["/login", "/reset-owner", "/nowhere"];

export const OWNER_PAGES = [
  ...["/", "/connect", "/account", "/look", "/report", "/staff", "/settings", "/rooms", "/channels"],
  ...["/today", "/cleaning", "/calendar", "/bookings?status=all", "/bookings/new"],
  ...[1, 2, 3, 4, 5].map((id) => `/bookings/${id}`),
];

/** The pages that a cleaner uses, on a phone as a rule. */
export const CLEANER_PAGES = ["/", "/cleaning", "/calendar", "/account", "/look"];

/** Goes to a page, lets its script draw it, and opens its folds and hidden forms. */
export async function showAll(page, path) {
  await page.goto(path, { waitUntil: "networkidle" });
  await page.evaluate(() => {
    for (const fold of document.querySelectorAll("details")) fold.open = true;
    for (const form of document.querySelectorAll("form[hidden]")) form.hidden = false;
  });
}
