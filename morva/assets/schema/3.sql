-- Room types, rooms and dorm beds

CREATE TABLE room_types(
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL,
  kind TEXT NOT NULL CHECK(kind IN ('room','dorm')),
  base_guests INTEGER NOT NULL,
  max_guests INTEGER NOT NULL,
  beds_per_room INTEGER NOT NULL DEFAULT 1,
  checkin_time TEXT,
  checkout_time TEXT,
  note TEXT NOT NULL DEFAULT '',
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL,
  extra_fee TEXT NOT NULL DEFAULT '0'
);
CREATE UNIQUE INDEX room_types_name ON room_types(name COLLATE NOCASE);

CREATE TABLE rooms(
  id INTEGER PRIMARY KEY,
  type_id INTEGER NOT NULL REFERENCES room_types(id),
  name TEXT NOT NULL,
  floor TEXT NOT NULL DEFAULT '',
  sellable INTEGER NOT NULL DEFAULT 1,
  gender TEXT NOT NULL DEFAULT 'mixed' CHECK(gender IN ('mixed','female','male')),
  note TEXT NOT NULL DEFAULT '',
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL
);
CREATE UNIQUE INDEX rooms_name ON rooms(name COLLATE NOCASE);

CREATE TABLE beds(
  id INTEGER PRIMARY KEY,
  room_id INTEGER NOT NULL REFERENCES rooms(id) ON DELETE CASCADE,
  label TEXT NOT NULL,
  sort INTEGER NOT NULL,
  UNIQUE(room_id, label)
);
