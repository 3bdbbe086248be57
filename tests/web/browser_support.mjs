// A static file server on 127.0.0.1 and Debian's Chromium, headless, for the browser tests and
// the measurements.
import fs from 'node:fs';
import http from 'node:http';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';

// puppeteer-core lives under the build folder, never in the sources: NODE_PATH names its
// node_modules (run_browser_tests.sh installs it), and only require() reads NODE_PATH.
const puppeteer = createRequire(import.meta.url)('puppeteer-core');

const types = {
  '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css',
  '.wasm': 'application/wasm', '.png': 'image/png', '.svg': 'image/svg+xml',
  '.webmanifest': 'application/manifest+json',
};

// Serves root, and each extra prefix from its own folder; a random free port.
export function startServer(root, extra = {}) {
  const server = http.createServer((request, response) => {
    const url = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    let folder = root;
    let rest = url;
    for (const [prefix, extraFolder] of Object.entries(extra)) {
      if (url.startsWith(prefix)) [folder, rest] = [extraFolder, url.slice(prefix.length)];
    }
    const file = path.resolve(folder, '.' + path.posix.normalize('/' + rest));
    const inside = file.startsWith(path.resolve(folder) + path.sep);
    if (!inside || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'text/plain' });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      server.url = `http://127.0.0.1:${server.address().port}/`;
      resolve(server);
    });
  });
}

export async function startBrowser(workDir) {
  const profile = fs.mkdtempSync(path.join(workDir || os.tmpdir(), 'profile-'));
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--autoplay-policy=user-gesture-required', `--user-data-dir=${profile}`];
  // Chromium refuses to run as root with its sandbox.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true, args });
}
