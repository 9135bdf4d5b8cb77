// Keys and signatures as a publisher makes them, with minisign itself.
import { readFile } from "node:fs/promises";
import path from "node:path";
import { run } from "./processes.js";

/** Makes a key pair in `folder` and resolves to the file of its secret half. */
export async function newSecretKey(folder) {
  const secretKey = path.join(folder, "stranger.key");
  await run("minisign", ["-G", "-W", "-f", "-s", secretKey, "-p", `${secretKey}.pub`]);
  return secretKey;
}

/** Resolves to the file's signature in the form that a manifest carries. */
export async function sign(file, secretKey) {
  await run("minisign", ["-S", "-s", secretKey, "-m", file]);
  return readFile(`${file}.minisig`, "base64");
}
