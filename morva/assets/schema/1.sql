-- Accounts

CREATE TABLE users(
  id INTEGER PRIMARY KEY,
  login TEXT NOT NULL UNIQUE,
  name TEXT NOT NULL,
  role TEXT NOT NULL CHECK(role IN ('owner','staff','cleaner')),
  pw TEXT NOT NULL,
  active INTEGER NOT NULL DEFAULT 1,
  created_at INTEGER NOT NULL
);

CREATE TABLE sessions(
  token_hash TEXT PRIMARY KEY,
  user_id INTEGER NOT NULL REFERENCES users(id),
  created_at INTEGER NOT NULL,
  last_seen INTEGER NOT NULL
);

CREATE TABLE login_fail(
  key TEXT NOT NULL,
  at INTEGER NOT NULL
);
CREATE INDEX login_fail_key ON login_fail(key);

INSERT OR IGNORE INTO meta(name,val) VALUES('property_name','');
