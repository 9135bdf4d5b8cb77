// Starting other programs, and being sure that they end.
import { execFile, spawn } from "node:child_process";
import { once } from "node:events";
import { readdir, readFile } from "node:fs/promises";
import { createInterface } from "node:readline";
import { promisify } from "node:util";

/** Runs a command that must succeed, and resolves to its output. */
export async function run(command, args, options = {}) {
  return (await promisify(execFile)(command, args, { timeout: 60_000, ...options })).stdout.trim();
}

const running = new Set();
process.on("exit", () => running.forEach((background) => background.kill()));
for (const signal of ["SIGINT", "SIGTERM"]) process.on(signal, () => process.exit(1));

/** A program in the background, in a process group of its own. */
export class Background {
  #child;

  /** All that it has written to standard error. */
  errors = "";
  /** Its exit code or the name of the signal that ended it; undefined while it runs. */
  status;

  constructor(command, args, options = {}) {
    this.#child = spawn(command, args, { detached: true, stdio: ["ignore", "pipe", "pipe"], ...options });
    this.pid = this.#child.pid;
    this.#child.stderr.setEncoding("utf8").on("data", (text) => (this.errors += text));
    this.ended = once(this.#child, "exit").then(([code, signal]) => (this.status = signal ?? code));
    running.add(this);
  }

  async firstLine() {
    const [line] = await Promise.race([
      once(createInterface({ input: this.#child.stdout }), "line"),
      this.ended.then((status) => Promise.reject(new Error(`ended with ${status}: ${this.errors}`))),
    ]);
    return line;
  }

  /** Signals it and all that it started. */
  kill(signal = "SIGKILL") {
    try {
      process.kill(-this.pid, signal);
    } catch (failure) {
      if (failure.code !== "ESRCH") throw failure;
    }
  }

  async stop(signal = "SIGKILL") {
    this.kill(signal);
    await this.ended;
    running.delete(this);
    // A daemon that left the group may hold the other end for a while.
    for (const stream of [this.#child.stdout, this.#child.stderr]) stream.destroy();
  }
}

/** Resolves to the ids of the processes that `pid` started and that have not been reaped. */
export async function childrenOf(pid) {
  const threads = await readdir(`/proc/${pid}/task`);
  const lists = await Promise.all(threads.map((thread) => readFile(`/proc/${pid}/task/${thread}/children`, "utf8")));
  return lists.flatMap((list) => list.split(" ").filter(Boolean).map(Number));
}
