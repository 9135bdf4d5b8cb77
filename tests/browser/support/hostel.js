// A small property that takes bookings. Its units, in display order:
//
//   r1 r2   rooms "101" and "102" of the type "Double", for 2 guests and at most 3
//   r3      room "103" of the same type, not on sale
//   b1 b2   beds "1" and "2" of the mixed "Dorm A", of the type "Dorm"
//   b3 b4   beds "1" and "2" of the women's "Dorm B"
//
// The first booking gets the id 1 and the code "1001".

const started = new Date();

/** The time zone in which the tests began at noon, so that no test ever runs into another day. */
const hoursWest = started.getUTCHours() - 12;
const NOON_ZONE = `Etc/GMT${hoursWest < 0 ? "" : "+"}${hoursWest}`;

/** The date `offset` days from today. */
export const day = (offset) => new Date(started.getTime() + offset * 86_400_000).toISOString().slice(0, 10);

/** A line of a booking's body, with its dates as days from today. */
export const line = (unit, arrive = 1, depart = 3) => ({ unit, arrive: day(arrive), depart: day(depart) });

/** Sets the property up, with any further `settings`. */
export async function setUpHostel(app, settings = {}) {
  const owner = await app.setUp();
  await owner.api("PUT", "/api/settings", { hostel_mode: true, ...settings });
  await owner.api("POST", "/api/room-types", { name: "Double", base_guests: 2, max_guests: 3 });
  await owner.api("POST", "/api/room-types", { name: "Dorm", kind: "dorm", beds_per_room: 2 });
  await owner.api("POST", "/api/rooms", { type_id: 1, names: "101, 102" });
  await owner.api("POST", "/api/rooms", { type_id: 1, names: "103", sellable: false });
  await owner.api("POST", "/api/rooms", { type_id: 2, names: "Dorm A" });
  await owner.api("POST", "/api/rooms", { type_id: 2, names: "Dorm B", gender: "female" });

  return {
    owner,
    /** Resolves to the new booking's {id, code}. */
    book: (lines, fields = {}) => owner.api("POST", "/api/bookings", { guest_name: "Ada", ...fields, lines }),
    /** Resolves to the booking as it is stored. */
    stored: (id) => owner.api("GET", `/api/bookings/${id}`),
    /** Opens a page on a device whose today is `day(0)`. */
    open: (path, options = {}, person = owner) => person.open(path, { timezoneId: NOON_ZONE, ...options }),
  };
}
