-- Bookings

CREATE TABLE channels(
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL,
  active INTEGER NOT NULL DEFAULT 1,
  sort INTEGER NOT NULL,
  created_at INTEGER NOT NULL
);
CREATE UNIQUE INDEX channels_name ON channels(name COLLATE NOCASE);

CREATE TABLE bookings(
  id INTEGER PRIMARY KEY,
  code TEXT NOT NULL UNIQUE,
  status TEXT NOT NULL CHECK(status IN ('confirmed','hold','cancelled','noshow')),
  source TEXT NOT NULL CHECK(source IN ('phone','walkin','message','email','other','channel')),
  channel_id INTEGER REFERENCES channels(id),
  channel_ref TEXT NOT NULL DEFAULT '',
  guest_name TEXT NOT NULL,
  guest_phone TEXT NOT NULL DEFAULT '',
  guest_email TEXT NOT NULL DEFAULT '',
  guest_country TEXT NOT NULL DEFAULT '',
  guest_gender TEXT NOT NULL DEFAULT '' CHECK(guest_gender IN ('','female','male')),
  eta TEXT,
  note TEXT NOT NULL DEFAULT '',
  hold_until INTEGER,
  cancel_reason TEXT NOT NULL DEFAULT '',
  created_at INTEGER NOT NULL,
  created_by INTEGER REFERENCES users(id),
  updated_at INTEGER NOT NULL
);
CREATE INDEX bookings_channel ON bookings(channel_id, channel_ref);

CREATE TABLE booking_lines(
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  booking_id INTEGER NOT NULL REFERENCES bookings(id) ON DELETE CASCADE,
  room_id INTEGER NOT NULL REFERENCES rooms(id),
  bed_id INTEGER REFERENCES beds(id),
  arrive TEXT NOT NULL,
  depart TEXT NOT NULL,
  guests INTEGER NOT NULL
);
CREATE INDEX booking_lines_booking ON booking_lines(booking_id);
CREATE INDEX booking_lines_room ON booking_lines(room_id, arrive);

CREATE TABLE booking_log(
  id INTEGER PRIMARY KEY,
  booking_id INTEGER NOT NULL REFERENCES bookings(id) ON DELETE CASCADE,
  at INTEGER NOT NULL,
  user_id INTEGER,
  action TEXT NOT NULL,
  detail TEXT NOT NULL
);
CREATE INDEX booking_log_booking ON booking_log(booking_id);
