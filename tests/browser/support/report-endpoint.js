// Stands in for the outside service that takes bug reports: HTTPS on this machine, with a certificate made on the spot.
import { execFileSync } from "node:child_process";
import { once } from "node:events";
import { createServer } from "node:https";
import { json } from "node:stream/consumers";

/**
 * Resolves to {url, reports, answer} and ends with the test `t`. It adds each report to `reports` and replies with
 * whatever `answer` is then. A page needs the option `ignoreHTTPSErrors` to reach it.
 */
export async function startReportEndpoint(t) {
  const request = "req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -subj /CN=127.0.0.1 -keyout -";
  const pem = execFileSync("openssl", request.split(" "), { stdio: "pipe" });
  const endpoint = { reports: [], answer: { id: 42 } };

  const server = createServer({ key: pem, cert: pem }, async (incoming, reply) => {
    if (incoming.method === "POST") endpoint.reports.push(await json(incoming));
    reply.writeHead(200, { "Access-Control-Allow-Origin": "*", "Access-Control-Allow-Headers": "Content-Type" });
    reply.end(JSON.stringify(endpoint.answer));
  });
  await once(server.listen(0, "127.0.0.1"), "listening");
  t.after(() => {
    server.close();
    server.closeAllConnections();
  });
  return Object.assign(endpoint, { url: `https://127.0.0.1:${server.address().port}/reports` });
}
