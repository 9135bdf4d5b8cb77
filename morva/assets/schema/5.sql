-- The front desk

ALTER TABLE booking_lines ADD COLUMN checked_in_at INTEGER;
ALTER TABLE booking_lines ADD COLUMN checked_in_by INTEGER;
ALTER TABLE booking_lines ADD COLUMN checked_out_at INTEGER;
ALTER TABLE booking_lines ADD COLUMN checked_out_by INTEGER;

ALTER TABLE bookings ADD COLUMN vehicle TEXT NOT NULL DEFAULT '';

CREATE TABLE unit_state(
  unit TEXT PRIMARY KEY,
  state TEXT NOT NULL CHECK(state IN ('clean','dirty')) DEFAULT 'clean',
  note TEXT NOT NULL DEFAULT '',
  repair INTEGER NOT NULL DEFAULT 0,
  updated_at INTEGER NOT NULL,
  updated_by INTEGER
);

ALTER TABLE users ADD COLUMN seen_version TEXT NOT NULL DEFAULT '';
