// The browser build's figures for docs/performance.md: the site's transfer size (gzip), the
// time from page load to the title's first picture, and seconds per frame of the spin demo's
// replay (compare with vexshard-bench's BM_SpinReplayFrame), and a frame of a whole replay with
// and without a trace, against the native program's with --native (met or MISSED against 2×).
// With --screenshot FILE, also a picture of the page in play for the README.
// Usage: node measure.mjs SITE_DIR DATA_DIR [--native VEXSHARD] [--screenshot FILE]
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { startBrowser, startServer } from './browser_support.mjs';

const [siteDir, dataDir, ...rest] = process.argv.slice(2);
const option = (name) => (rest.includes(name) ? rest[rest.indexOf(name) + 1] : null);
const native = option('--native');
const screenshotPath = option('--screenshot');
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

// A frame of a whole replay on virtual time (fps=0), as the page runs one: the frames, the
// pictures shown between yields, and with trace=1 the trace written and handed back. The cost of
// a frame is the difference between replays of 20500 and 500 frames of the spin demo, over the
// 20000 frames between (the fastest of the rounds' runs of each), so the start of a page or a
// process counts in neither. With --native VEXSHARD (a release build, for a fair figure), the
// same for `vexshard --headless --replay` (with --trace FILE for trace=1), run in the same rounds
// so both meet the machine's load alike, and the page's figure against twice the native one.
// A figure, not a test: the exit status never depends on it.
const shortFrames = 500;
const longFrames = 20500;
const rounds = 7;
const pageToNativeGoal = 2;

// readsTrace: the timing also takes in the trace's text, which the page decodes when first read.
async function pageReplaySeconds(frames, trace, readsTrace = false) {
  const replay = await browser.newPage();
  await replay.goto(server.url + `index.html?replay=demos/spin.demo&fps=0&frames=${frames}&trace=${trace}`);
  const seconds = await replay.evaluate(async (readsTrace) => {
    while (window.vexshard.state !== 'card') await new Promise((r) => setTimeout(r, 5));
    const start = performance.now();
    document.getElementById('card').click();
    const result = await window.vexshard.finished;
    if (result.status !== 0) throw new Error(result.message);
    if (readsTrace && !result.trace) throw new Error('no trace');
    return (performance.now() - start) / 1000;
  }, readsTrace);
  await replay.close();
  return seconds;
}
const pageReplayReadSeconds = (frames, trace) => pageReplaySeconds(frames, trace, true);

async function nativeReplaySeconds(frames, trace) {
  const args = ['--headless', '--replay', path.join(work, 'spin.demo'), '--frames', String(frames)];
  if (trace === '1') args.push('--trace', path.join(work, 'native.trace'));
  const start = process.hrtime.bigint();
  execFileSync(native, args);
  return Number(process.hrtime.bigint() - start) / 1e9;
}

// Seconds per frame for each way of running, its runs taken in turn within each round.
async function frameCosts(ways, trace) {
  const runs = ways.map(() => ({ short: [], long: [] }));
  for (let round = 0; round < rounds; ++round) {
    for (const [i, replaySeconds] of ways.entries()) {
      runs[i].short.push(await replaySeconds(shortFrames, trace));
      runs[i].long.push(await replaySeconds(longFrames, trace));
    }
  }
  // The fastest of each: on a shared machine the others' load only ever adds.
  return runs.map(({ short, long }) => (Math.min(...long) - Math.min(...short)) / (longFrames - shortFrames));
}

const pageWays = { '0': pageReplaySeconds, '1': pageReplaySeconds, '1, its text read': pageReplayReadSeconds };
for (const [name, pageWay] of Object.entries(pageWays)) {
  const trace = name[0];
  const ways = native ? [pageWay, nativeReplaySeconds] : [pageWay];
  const [page, nativeCost] = await frameCosts(ways, trace);
  let line = `a frame of a whole replay, trace=${name}: page ${(page * 1e6).toFixed(2)} us`;
  if (native) {
    const ratio = page / nativeCost;
    const verdict = ratio <= pageToNativeGoal ? 'met' : 'MISSED';
    line += `, native ${(nativeCost * 1e6).toFixed(2)} us, page to native ${ratio.toFixed(2)}` +
      ` (goal at most ${pageToNativeGoal}: ${verdict})`;
  }
  console.log(line);
}

if (screenshotPath) {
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
