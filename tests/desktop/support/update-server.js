// A publisher's update server on the loopback address, with a certificate authority made for the one test.
import { once } from "node:events";
import { mkdtemp, readFile } from "node:fs/promises";
import { createServer } from "node:https";
import path from "node:path";
import { run } from "./processes.js";

const NEW_CERTIFICATE = "req -x509 -noenc -days 2 -newkey rsa:2048".split(" ");

/** Makes NAME.pem and NAME.key in `folder`, and resolves to both as the options of a TLS server. */
async function newCertificate(folder, name, options = []) {
  const files = ["-subj", `/CN=${name}`, "-out", `${name}.pem`, "-keyout", `${name}.key`];
  await run("openssl", [...NEW_CERTIFICATE, ...files, ...options], { cwd: folder });
  const [cert, key] = await Promise.all(["pem", "key"].map((type) => readFile(path.join(folder, `${name}.${type}`))));
  return { cert, key };
}

export class UpdateServer {
  #folder;
  #server;

  /** What a path answers: its body, or a function of (request, response). Any other path is 404. */
  replies = new Map();
  /** The paths asked for so far. */
  requests = [];
  /** The PEM file of the authority that a client must trust. */
  authorityFile;

  /** Its files go below `parent`. Call `stop` afterwards. */
  async start(parent) {
    this.#folder = await mkdtemp(path.join(parent, "update-server-"));
    await newCertificate(this.#folder, "authority");
    this.authorityFile = path.join(this.#folder, "authority.pem");
    this.#server = createServer((request, response) => this.#answer(request, response));
    await this.useCertificate();
    await once(this.#server.listen(0, "127.0.0.1"), "listening");
  }

  stop() {
    this.#server?.close();
    this.#server?.closeAllConnections();
  }

  /** From now on shows a certificate for the address `ip`, issued by the authority if `trusted`, else by itself. */
  async useCertificate({ trusted = true, ip = "127.0.0.1" } = {}) {
    const issuer = trusted ? ["-CA", "authority.pem", "-CAkey", "authority.key"] : [];
    // Wine looks for an address among the DNS names.
    const extensions = ["-addext", `subjectAltName=IP:${ip},DNS:${ip}`, "-addext", "basicConstraints=CA:FALSE"];
    this.#server.setSecureContext(await newCertificate(this.#folder, ip, [...issuer, ...extensions]));
  }

  url(file = "/latest.json") {
    return `https://127.0.0.1:${this.#server.address().port}${file}`;
  }

  /** Serves `download` as /download, and a manifest that names it. Other fields go into the manifest as they are. */
  publish({ platform, download, signature, url = this.url("/download"), ...fields }) {
    this.replies.set("/download", download);
    this.replies.set("/latest.json", JSON.stringify({ ...fields, platforms: { [platform]: { url, signature } } }));
  }

  #answer(request, response) {
    this.requests.push(request.url);
    // A client that kept its connection would never see the next certificate.
    response.setHeader("connection", "close");
    const reply = this.replies.get(request.url);
    if (typeof reply === "function") reply(request, response);
    else response.writeHead(reply === undefined ? 404 : 200).end(reply);
  }
}
