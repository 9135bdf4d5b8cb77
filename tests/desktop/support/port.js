// The desktop program always asks for one port, so its tests take turns, across all checkouts on this machine.
import { once } from "node:events";
import { connect, createServer } from "node:net";
import { setTimeout } from "node:timers/promises";
import { eventually } from "../../browser/support/expect.js";

export const PORT = 52780;
export const BASE_URL = `http://127.0.0.1:${PORT}/`;

/** A name in the abstract socket namespace. Unlike a lock file, it goes with its process, however that ends. */
const LOCK = `\0vendalune-tests-port-${PORT}`;

/** Listens until the resolved function is called; fails when the address is taken. */
export async function occupy(...address) {
  const server = createServer((connection) => connection.destroy()).listen(...address);
  await once(server, "listening");
  return () => new Promise((resolve) => server.close(resolve));
}

/** Waits until it is this test's turn and the port is free. Resolves to the function that ends the turn. */
export async function reservePort() {
  let release;
  while (!(release = await occupy(LOCK).catch(() => undefined))) await setTimeout(50);
  try {
    // The number is also among those that the system lends to outgoing connections, which linger for a minute.
    await eventually(async () => (await occupy(PORT, "0.0.0.0"))(), 90_000);
  } catch (failure) {
    await release();
    throw new Error(`port ${PORT} stays in use; is Vendalune running on this machine?`, { cause: failure });
  }
  return release;
}

/**
 * Sends the head of a sign-in whose body never comes, which holds a stop of the server for its five seconds.
 * Resolves to the function that lets the connection go.
 */
export async function holdBody() {
  const connection = connect(PORT, "127.0.0.1");
  await once(connection, "connect");
  const head = ["POST /api/login HTTP/1.1", "Host: 127.0.0.1", "Content-Type: application/json", "X-VD: 1"];
  connection.on("error", () => {}).write([...head, "Content-Length: 20", "", ""].join("\r\n"));
  return () => connection.destroy();
}
