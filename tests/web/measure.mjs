// The browser build's figures for docs/performance.md: the site's transfer size (gzip), the
// time from page load to the title's first picture, and seconds per frame of the spin demo's
// replay (compare with vexshard-bench's BM_SpinReplayFrame), and the demo's whole replay on the page
// with and without a trace. With --screenshot FILE, also a picture
// of the page in play for the README.
// Usage: node measure.mjs SITE_DIR DATA_DIR [--screenshot FILE]
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { startBrowser, startServer } from './browser_support.mjs';

const [siteDir, dataDir, flag, screenshotPath] = process.argv.slice(2);
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'vexshard-measure-'));
fs.copyFileSync(path.join(dataDir, 'demos', 'spin.demo'), path.join(work, 'spin.demo'));
fs.copyFileSync(path.join(dataDir, 'demos', 'short.demo'), path.join(work, 'short.demo'));

let total = 0;
for (const name of fs.readdirSync(siteDir).sort()) {
  const bytes = zlib.gzipSync(fs.readFileSync(path.join(siteDir, name)), { level: 9 }).length;
  total += bytes;
  console.log(`gzip ${name}: ${bytes} bytes`);
}
console.log(`gzip total: ${total} bytes (${(total / 1024).toFixed(1)} KiB)`);

const server = await startServer(siteDir, { '/demos/': work });
const browser = await startBrowser(work);
const median = (values) => values.sort((a, b) => a - b)[Math.floor(values.length / 2)];

const firstPictures = [];
for (let i = 0; i < 5; ++i) {
  const page = await browser.newPage();
  await page.goto(server.url + 'index.html?autostart=1');
  firstPictures.push(await page.evaluate(async () => {
    while (window.vexshard.firstPictureMs === null) await new Promise((r) => setTimeout(r, 5));
    return window.vexshard.firstPictureMs;
  }));
  await page.close();
}
console.log(`page load to the title's first picture: median ${median(firstPictures).toFixed(0)} ms of ${firstPictures.map((t) => t.toFixed(0)).join(', ')}`);

const page = await browser.newPage();
await page.goto(server.url + 'index.html');
const demo = fs.readFileSync(path.join(work, 'spin.demo'), 'utf8');
const frames = [];
for (let i = 0; i < 9; ++i) {
  frames.push(await page.evaluate(async (text) => {
    while (window.vexshard.state !== 'card') await new Promise((r) => setTimeout(r, 5));
    return window.vexshard.frameSeconds(text, 600);
  }, demo));
}
console.log(`one frame of the spin demo: median ${(median(frames) * 1e6).toFixed(1)} us`);
await page.close();

// Whole replays of the spin demo on virtual time (fps=0), as a player's page runs them: the
// frames, the pictures shown between yields, and with trace=1 the trace written and handed back.
// Compare with `vexshard --headless --replay spin.demo [--trace FILE]` natively.
for (const trace of ['0', '1']) {
  const runs = [];
  for (let i = 0; i < 3; ++i) {
    const replay = await browser.newPage();
    await replay.goto(server.url + `index.html?replay=demos/spin.demo&fps=0&trace=${trace}`);
    runs.push(await replay.evaluate(async () => {
      while (window.vexshard.state !== 'card') await new Promise((r) => setTimeout(r, 5));
      const start = performance.now();
      document.getElementById('card').click();
      const result = await window.vexshard.finished;
      if (result.status !== 0) throw new Error(result.message);
      return (performance.now() - start) / 1000;
    }));
    await replay.close();
  }
  console.log(`the spin demo's whole replay, trace=${trace}: median ${median(runs).toFixed(2)} s of ${runs.map((t) => t.toFixed(2)).join(', ')}`);
}

if (flag === '--screenshot') {
  const shot = await browser.newPage();
  await shot.setViewport({ width: 800, height: 600 });
  await shot.goto(server.url + 'index.html?replay=demos/short.demo&autostart=1');
  await shot.evaluate(async () => {
    while (!window.vexshard.picture || window.vexshard.picture.width !== 320) {
      await new Promise((r) => setTimeout(r, 20));
    }
    await new Promise((r) => setTimeout(r, 1200));
  });
  await shot.screenshot({ path: screenshotPath });
  console.log(`screenshot: ${screenshotPath}`);
}
await browser.close();
server.close();
fs.rmSync(work, { recursive: true, force: true });
