import assert from "node:assert/strict";
import { once } from "node:events";
import { chown, link, mkdir, readFile, rename, rm, stat, symlink } from "node:fs/promises";
import { createServer } from "node:net";
import path from "node:path";
import { line, setUpHostel } from "../browser/support/hostel.js";
import { BIN_DIR, expectExit, expectLogged, newRelease, soon, story, TITLE, WITH_TEST_KEY } from "./support/index.js";
import { BASE_URL } from "./support/port.js";
import { expectOffer, NEXT_VERSION } from "./support/releases.js";

const NOBODY = 65534;

/** Another account in the data folder: its socket answers every knock, and with "lock" it holds the folder's lock. */
const SQUATTER = `
import fcntl, os, socket, sys
os.chdir(sys.argv[1])
if "lock" in sys.argv:
    held = open("vendalune.lock", "w")
    fcntl.flock(held, fcntl.LOCK_EX)
if os.path.lexists("app-instance.sock"):
    os.unlink("app-instance.sock")
door = socket.socket(socket.AF_UNIX)
door.bind("app-instance.sock")
door.listen()
print("ready", flush=True)
while True:
    door.accept()[0].close()
`;

/** A socket of this user's, such as the display's, which never answers. */
async function usersSocket(file) {
  const connections = [];
  // Unreferenced, so that a failed story does not keep the test running.
  const server = createServer((connection) => connections.push(connection.unref())).listen(file);
  server.unref();
  await once(server, "listening");
  return { file, connections };
}

function serve(pc) {
  return pc.desktop.spawn(path.resolve(BIN_DIR, "vendalune-serve"), ["--listen", "127.0.0.1:0"], pc.env);
}

async function expectRefused(pc, program) {
  await expectExit(program, 1);
  assert.equal(program.errors, `server start failed: the data folder ${pc.dataFolder} is in use by another program\n`);
}

story("one program serves a data folder: the others say so and end, and the desktop program hands over", async (pc) => {
  const server = serve(pc);
  await server.firstLine();
  await expectRefused(pc, serve(pc));
  await expectRefused(pc, pc.launch());
  await pc.desktop.trayEmpty();
  await server.stop("SIGTERM");

  await pc.start("--minimized");
  await expectRefused(pc, serve(pc));
  await expectExit(pc.launch(), 0);
  await pc.desktop.frontWindow(TITLE);
});

story("what another account leaves in the data folder does not silence a start", async (pc) => {
  const { desktop } = pc;
  // The folder is the other account's, which root may use all the same.
  await mkdir(pc.dataFolder, { recursive: true });
  await chown(pc.dataFolder, NOBODY, NOBODY);
  await desktop.run("chmod", "711", desktop.home);
  const squat = async (...args) => {
    const as = ["--reuid=nobody", "--regid=nogroup", "--clear-groups"];
    const squatter = desktop.spawn("setpriv", [...as, "/usr/bin/python3", "-c", SQUATTER, pc.dataFolder, ...args]);
    await squatter.firstLine();
    return squatter;
  };

  // Its lock, and a socket that answers: a start may neither hand over to it nor end without a word.
  const holder = await squat("lock");
  assert.equal((await stat(path.join(pc.dataFolder, "vendalune.lock"))).uid, NOBODY);
  await expectRefused(pc, pc.launch());
  await expectRefused(pc, serve(pc));
  await desktop.trayEmpty();

  // In place of its socket, a link to one of this user's: the other account may make a symbolic one, and a hard one
  // where the system lets anyone link to another's file. A start may not even knock there.
  const display = await usersSocket(path.join(desktop.home, "display.sock"));
  const door = path.join(pc.dataFolder, "app-instance.sock");
  for (const makeLink of [symlink, link]) {
    await rm(door);
    await makeLink(display.file, door);
    await expectRefused(pc, pc.launch());
  }
  assert.equal(display.connections.length, 0, "knocked at the user's socket");
  await holder.stop();

  // Its socket, and its lock file that nobody holds: the program takes both over, and a second start finds it.
  await squat();
  await pc.start("--minimized");
  await expectExit(pc.launch(), 0);
  await desktop.frontWindow(TITLE);
  await expectRefused(pc, serve(pc));
});

/** Why this machine cannot show a read-only folder, or nothing when it can. */
async function cannotMount(pc) {
  try {
    await pc.desktop.run("unshare", "--mount", "--propagation", "private", "mount", "-t", "tmpfs", "none", "/mnt");
    return undefined;
  } catch (failure) {
    return `not tried: a read-only folder needs a mount namespace and mounts (root): ${failure.message}`;
  }
}

story("a read-only data folder with its file opens on the page that says why nothing can be changed", async (pc, t) => {
  const reason = await cannotMount(pc);
  if (reason) return t.skip(reason);
  const server = serve(pc);
  await server.firstLine();
  await server.stop("SIGTERM");

  // Only the program sees the folder read-only, in a mount namespace that ends with it.
  const readOnly = 'mount --bind "$1" "$1" && mount -o remount,bind,ro "$1" && exec "$0"';
  const args = ["--mount", "--propagation", "private", "sh", "-c", readOnly, pc.executable, pc.dataFolder];
  pc.desktop.spawn("unshare", args, pc.env);
  await pc.desktop.trayIcon();
  await pc.screen.see("The update could not finish");
  await pc.screen.see(/Error: read: unable to open database file/);
});

story(
  "a file put in place of the database while the program runs is shown at once, and mixed with nothing",
  async (pc) => {
    const program = await pc.start("--minimized");
    const home = () => fetch(BASE_URL, { redirect: "manual" });
    assert.equal((await home()).headers.get("location"), "/setup");
    const database = path.join(pc.dataFolder, "vendalune.db");
    const copy = path.join(pc.dataFolder, "restored.db");
    await pc.desktop.run("sqlite3", database, `.backup '${copy}'`);
    await pc.desktop.run(
      "sqlite3",
      copy,
      "INSERT INTO users(login, name, role, pw, created_at) VALUES('olivia', 'Olivia', 'owner', '-', 0)",
    );

    await rename(copy, database);
    assert.equal((await home()).status, 500);
    const line = `server stopped: ${database} was replaced by another file while it was served; it is served no more, so that nothing of the two files mixes`;
    await expectLogged(program, line);
    await pc.desktop.frontWindow(TITLE);
    assert.equal((await home()).headers.get("location"), "/login");
    assert.equal(await pc.desktop.run("sqlite3", database, "PRAGMA integrity_check"), "ok");
  },
);

function signalled(signal) {
  return {
    way: signal,
    async ready({ program }) {
      return () => program.kill(signal);
    },
  };
}

/**
 * The ways out of the program, each ready before a file is renamed over its database and taken at once after, before
 * any request. `ready` resolves to the step that takes it. The watch sees a rename within a fraction of a second, which
 * may be sooner than a click or an install gets through, so the program may instead start again on the new file first
 * and be quit from there: both must leave the same files, so the story asserts those and not the path taken.
 */
const WAYS_OUT = [
  signalled("SIGTERM"),
  signalled("SIGINT"),
  // The menu is open before the rename, so that the click comes right after it.
  { way: "tray Quit", ready: ({ pc }) => pc.screen.pointInTray("Quit") },
  {
    way: "the update's restart",
    options: WITH_TEST_KEY,
    restarts: true,
    // The download is held until the rename, so that the install stops the server after it.
    async before(pc) {
      pc.updates.publish(await newRelease(pc));
      const download = pc.updates.replies.get("/download");
      const asked = new Promise((resolve) =>
        pc.updates.replies.set("/download", (_, response) => resolve(() => response.end(download))),
      );
      return { asked };
    },
    async ready({ owner, held }) {
      await expectOffer(owner, NEXT_VERSION);
      await owner.api("POST", "/api/update/install", {});
      return held.asked;
    },
  },
];

for (const { way, options, restarts = false, before, ready } of WAYS_OUT) {
  story(
    `a file renamed over the database just before ${way} is left as it came`,
    async (pc) => {
      const held = await before?.(pc);
      const program = await pc.start("--minimized");
      const { owner, book } = await setUpHostel(pc.app);
      await pc.app.addUser("staff");
      await book([line("r1")]);
      const leave = await ready({ pc, program, owner, held });
      const database = path.join(pc.dataFolder, "vendalune.db");
      const kept = path.join(pc.dataFolder, "kept.db");
      await link(database, kept);
      const fresh = path.join(pc.dataFolder, "new.db");
      await pc.desktop.run("sqlite3", database, `.backup '${fresh}'`);
      await pc.desktop.run(
        "sqlite3",
        fresh,
        "DELETE FROM sessions; DELETE FROM users; INSERT INTO users(login, name, role, pw, created_at) VALUES('nina', 'Nina', 'owner', '-', 0)",
      );

      // Sold after the copy was made, so only the old file may hold it.
      await book([line("r2")]);

      await rename(fresh, database);
      await leave();
      await expectLogged(
        program,
        `server stopped: ${database} was replaced by another file while it was served; it is served no more, so that nothing of the two files mixes`,
      );
      // A program that starts again does so without "--minimized", and is quit in turn: the files show what it served.
      const startedAgain = async () => {
        const line = await readFile(`/proc/${program.pid}/cmdline`, "utf8").catch(() => "");
        return line !== "" && !line.includes("--minimized");
      };
      await soon(async () => assert.ok(program.status !== undefined || (await startedAgain())));
      if (restarts) assert.equal(program.status, undefined, "started again");
      if (program.status === undefined) {
        await pc.screen.chooseInTray("Quit");
      }
      await expectExit(program, 0);
      await assert.rejects(fetch(BASE_URL), "nothing serves afterwards");

      for (const suffix of ["-wal", "-shm"]) {
        await assert.rejects(stat(database + suffix), { code: "ENOENT" }, `${suffix} stayed beside the new file`);
      }
      const listed = (file, table, column) =>
        pc.desktop.run(
          "sqlite3",
          file,
          `SELECT group_concat(${column}) FROM (SELECT ${column} FROM ${table} ORDER BY id)`,
        );
      const contents = async (file) => ({
        users: await listed(file, "users", "login"),
        bookings: await listed(file, "bookings", "code"),
      });
      assert.deepEqual(await contents(database), { users: "nina", bookings: "1001" });
      assert.deepEqual(await contents(kept), { users: "olivia,staff", bookings: "1001,1002" });
      for (const file of [database, kept]) {
        assert.equal(await pc.desktop.run("sqlite3", file, "PRAGMA integrity_check"), "ok");
      }
    },
    options,
  );
}
