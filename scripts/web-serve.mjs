// Serves a folder on 127.0.0.1 (WebAssembly does not load from file://) and prints its address.
// Usage: node web-serve.mjs FOLDER [PORT] [--log]; port 0 or none takes a free one. With --log
// each answer is printed after the address, one a line: method, path, status, bytes sent.
import { createServer } from "node:http";
import { readFile, stat } from "node:fs/promises";
import { extname, join, normalize, resolve, sep } from "node:path";

const root = resolve(process.argv[2] || ".");
const port = Number(process.argv[3] || 0);
const logging = process.argv.includes("--log");
const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8", ".wasm": "application/wasm",
  ".json": "application/json", ".webmanifest": "application/manifest+json",
  ".png": "image/png", ".svg": "image/svg+xml", ".txt": "text/plain; charset=utf-8",
  ".data": "application/octet-stream",
};

const server = createServer(async (request, response) => {
  if (logging) {
    const sent = response.end.bind(response);
    response.end = (body, ...rest) => {
      const bytes = body ? Buffer.byteLength(body) : 0;
      console.log(`${request.method} ${request.url} ${response.statusCode} ${bytes}`);
      return sent(body, ...rest);
    };
  }
  let path = decodeURIComponent(new URL(request.url, "http://127.0.0.1").pathname);
  if (path.endsWith("/")) path += "index.html";
  // Only files inside the folder: a path that climbs out of it is not found.
  const file = normalize(join(root, path));
  if (file !== root && !file.startsWith(root + sep)) {
    response.writeHead(404).end();
    return;
  }
  try {
    const info = await stat(file);
    if (!info.isFile()) throw new Error("not a file");
    // As any static host does: a copy the browser holds is confirmed, not sent again (the
    // service worker's first store would otherwise fetch the whole site a second time).
    const tag = `"${info.size.toString(16)}-${Math.floor(info.mtimeMs).toString(16)}"`;
    const headers = {
      "Content-Type": types[extname(file)] || "application/octet-stream",
      "Cache-Control": "no-cache",
      ETag: tag,
    };
    if (request.headers["if-none-match"] === tag) {
      response.writeHead(304, headers).end();
      return;
    }
    const body = await readFile(file);
    response.writeHead(200, headers);
    response.end(body);
  } catch {
    response.writeHead(404, { "Content-Type": "text/plain" }).end("not found\n");
  }
});
server.listen(port, "127.0.0.1", () => {
  console.log(`http://127.0.0.1:${server.address().port}/`);
});
