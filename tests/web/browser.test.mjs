// The browser build in headless Chromium: the page, real key and touch events, sound, and
// traces identical to the native headless program's.
// Usage: node browser.test.mjs SITE_DIR NATIVE_VEXSHARD DATA_DIR
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { startBrowser, startServer } from './browser_support.mjs';

const [siteDir, nativeVexshard, dataDir] = process.argv.slice(2);
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'vexshard-web-'));
let server;
let browser;

before(async () => {
  server = await startServer(siteDir, { '/demos/': work });
  browser = await startBrowser(work);
});

after(async () => {
  await browser?.close();
  server?.close();
  fs.rmSync(work, { recursive: true, force: true });
});

// A page whose console errors and uncaught exceptions are collected.
async function openPage(query = '', options = {}) {
  const page = await browser.newPage();
  if (options.touch) await page.setViewport({ width: 900, height: 600, hasTouch: true, isMobile: true });
  else await page.setViewport({ width: 960, height: 720 });
  page.problems = [];
  page.on('console', (message) => {
    if (message.type() === 'error') page.problems.push(message.text());
  });
  page.on('pageerror', (error) => page.problems.push(String(error)));
  if (options.gamepads) await page.evaluateOnNewDocument(stubGamepads);
  await page.goto(server.url + 'index.html' + query);
  return page;
}

// navigator.getGamepads() gives window.testPads, which setPad fills.
function stubGamepads() {
  window.testPads = [];
  Object.defineProperty(navigator, 'getGamepads', { configurable: true, value: () => window.testPads });
}

// One pad in the standard mapping with the given buttons held ({ index: value }) and axes; null:
// none plugged in.
const setPad = (page, pad) => page.evaluate((p) => {
  window.testPads = p === null ? [] : [{
    id: 'test pad', index: 0, connected: true, mapping: 'standard',
    buttons: Array.from({ length: 17 }, (_, i) => {
      const value = (p.buttons || {})[i] || 0;
      return { pressed: value > 0.5, value };
    }),
    axes: p.axes || [0, 0, 0, 0],
  }];
}, pad);

const state = (page) => page.evaluate(() => window.vexshard.state);
const screenText = (page) => page.evaluate(() => window.vexshard.screenText());

async function waitFor(page, predicate, what, timeoutMs = 20000, ...args) {
  const start = Date.now();
  for (;;) {
    const value = await page.evaluate(predicate, ...args);
    if (value) return value;
    if (Date.now() - start > timeoutMs) assert.fail('timed out waiting for ' + what);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

// Counts of the picture's pixels in each colour ("r,g,b" keys), inside a box of native pixels.
function colourCounts(page, box) {
  return page.evaluate((b) => {
    const { width, height, rgba } = window.vexshard.picture;
    const area = b || { x: 0, y: 0, w: width, h: height };
    const counts = {};
    for (let y = area.y; y < Math.min(height, area.y + area.h); ++y) {
      for (let x = area.x; x < Math.min(width, area.x + area.w); ++x) {
        const i = (y * width + x) * 4;
        const key = rgba[i] + ',' + rgba[i + 1] + ',' + rgba[i + 2];
        counts[key] = (counts[key] || 0) + 1;
      }
    }
    return counts;
  }, box);
}

const cyan = '0,170,170'; // colour 3: the title's text, the ship

// Where the ship's colour lies in the picture, as one string of pixel indices.
const shipPixels = (page) => page.evaluate(() => {
  const { rgba } = window.vexshard.picture;
  const found = [];
  for (let i = 0; i < rgba.length; i += 4) {
    if (rgba[i] === 0 && rgba[i + 1] === 170 && rgba[i + 2] === 170) found.push(i / 4);
  }
  return found.join(',');
});

// Lit pixels of the canvas on the page itself, after its scaling.
const litCanvasPixels = (page) => page.evaluate(() => {
  const canvas = document.getElementById('screen');
  const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
  let lit = 0;
  for (let i = 0; i < data.length; i += 4) if (data[i] + data[i + 1] + data[i + 2] > 0) ++lit;
  return lit;
});
// Pixels of the shots' colour (6, brown) appear.
const waitForShot = (page) => waitFor(page, () => {
  const { rgba } = window.vexshard.picture;
  for (let i = 0; i < rgba.length; i += 4) {
    if (rgba[i] === 170 && rgba[i + 1] === 85 && rgba[i + 2] === 0) return true;
  }
  return false;
}, 'pixels of the shot colour');
const waitForPlay = (page) =>
  waitFor(page, () => window.vexshard.picture?.width === 320, 'the play screen');

async function startByClick(page) {
  await waitFor(page, () => window.vexshard.state === 'card', 'the start card');
  assert.match(await page.$eval('#card-text', (e) => e.textContent), /Click or press any key/);
  await page.click('#card');
}

test('the page starts on a click, shows the title, then the play screen', async () => {
  const page = await openPage();
  await startByClick(page);
  await waitFor(page, () => window.vexshard.picture?.width === 640 &&
    window.vexshard.screenText().includes('by vexshard.example'), 'the title');
  const title = await screenText(page);
  assert.equal(title.split('\n')[22].slice(59, 78), 'by vexshard.example');
  // The credit line's cells, row 23 from column 60, are drawn in the title's cyan once the
  // picture that follows their printing is shown (the text is read live, the picture as shown).
  await waitFor(page, () => {
    const { width, rgba } = window.vexshard.picture;
    let lit = 0;
    for (let y = 22 * 8; y < 23 * 8; ++y) {
      for (let x = 59 * 8; x < 78 * 8; ++x) {
        const i = (y * width + x) * 4;
        if (rgba[i] === 0 && rgba[i + 1] === 170 && rgba[i + 2] === 170) ++lit;
      }
    }
    return lit > 100;
  }, 'the credit line drawn in cyan in the picture');
  const credit = await colourCounts(page, { x: 59 * 8, y: 22 * 8, w: 19 * 8, h: 8 });
  assert.ok(credit[cyan] > 100, 'credit line pixels: ' + JSON.stringify(credit));
  assert.ok(await litCanvasPixels(page) > 1000, 'the canvas shows the picture');
  await waitForPlay(page);
  const status = await screenText(page);
  assert.match(status.split('\n')[22], / 1\s*$/, 'the level in the status line');
  assert.match(status.split('\n')[1], /^\s*\S?\s*0/, 'the score in the status line');
  assert.ok((await colourCounts(page))[cyan] > 10, 'the ship is drawn');
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('held keys turn the ship and fire, nothing scrolls, Esc gives the farewell', async () => {
  const page = await openPage();
  await startByClick(page);
  await waitForPlay(page);
  const before = await shipPixels(page);
  await page.keyboard.down('ArrowLeft');
  await new Promise((resolve) => setTimeout(resolve, 300));
  await page.keyboard.down('Space');
  await waitForShot(page);
  assert.notEqual(await shipPixels(page), before, 'the ship turned');
  assert.deepEqual(await page.evaluate(() => [window.scrollX, window.scrollY]), [0, 0]);
  await page.keyboard.up('Space');
  await page.keyboard.up('ArrowLeft');
  // Held as a player would: a press and release within one frame leaves only the release.
  await page.keyboard.press('Escape', { delay: 100 });
  await waitFor(page, () => window.vexshard.state === 'farewell', 'the farewell');
  await waitFor(page, () => window.vexshard.screenText().includes('with a score of'), 'its text');
  assert.match(await screenText(page), /You ended at level\s+1\s+with a score of\s+\d+/);
  const finished = page.evaluate(() => window.vexshard.finished.then((r) => r.status));
  await page.keyboard.press('KeyA', { delay: 50 });
  assert.equal(await finished, 0);
  assert.match(await page.$eval('#card-text', (e) => e.textContent), /new game/);
  assert.equal(await page.$eval('#save', (e) => e.disabled), false);
  // The card starts the program afresh, as the original would be started again.
  await page.click('#card');
  await waitFor(page, () => window.vexshard.screenText().includes('by vexshard.example'),
    'the title of a second game');
  assert.deepEqual(page.problems, []);
  await page.close();
});

// The game hears only bound keys: an unbound key's make code would cover the held Esc's.
test('Esc held with an unbound key (A) pressed right after it still ends the game', async () => {
  const page = await openPage();
  await startByClick(page);
  await waitForPlay(page);
  await page.keyboard.down('Escape');
  await page.keyboard.down('KeyA');
  await new Promise((resolve) => setTimeout(resolve, 300));
  await page.keyboard.up('KeyA');
  await page.keyboard.up('Escape');
  await waitFor(page, () => window.vexshard.state === 'farewell', 'the farewell');
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('play runs 60 frames a second of real time, with no drift', async () => {
  const page = await openPage();
  await startByClick(page);
  await waitForPlay(page);
  const [framesBefore, msBefore] = await page.evaluate(() => [window.vexshard.framesRun(), performance.now()]);
  await new Promise((resolve) => setTimeout(resolve, 3000));
  const [framesAfter, msAfter] = await page.evaluate(() => [window.vexshard.framesRun(), performance.now()]);
  const expected = ((msAfter - msBefore) / 1000) * 60;
  assert.ok(Math.abs(framesAfter - framesBefore - expected) <= 3,
    `${framesAfter - framesBefore} frames in ${(msAfter - msBefore).toFixed(0)} ms`);
  await page.close();
});

test('timing() records each frame and a keydown to the present that showed it', async () => {
  const page = await openPage();
  await startByClick(page);
  await waitForPlay(page);
  // Each press is held until a frame has read it, as a player's would be.
  for (let i = 0; i < 5; ++i) {
    await page.keyboard.down('ArrowLeft');
    await waitFor(page, () => window.vexshard.timing().at(-1)?.scanCode === 75, 'Left read');
    await page.keyboard.up('ArrowLeft');
    await waitFor(page, () => window.vexshard.timing().at(-1)?.scanCode === 203, 'Left released');
  }
  const records = await page.evaluate(() => window.vexshard.timing());
  const frames = records.map((r) => r.frame);
  assert.deepEqual(frames, frames.map((_, i) => frames[0] + i), 'one record a frame, in order');
  for (const [a, b] of records.slice(0, -1).map((r, i) => [r, records[i + 1]])) {
    assert.ok(a.read <= (a.shown ?? a.read) && (a.shown ?? a.read) <= b.read, JSON.stringify([a, b]));
  }
  const keyed = records.filter((r) => r.keyDown !== undefined);
  assert.equal(keyed.length, 5, JSON.stringify(keyed));
  for (const r of keyed) {
    assert.equal(r.scanCode, 75, 'the frame given the keydown read its press');
    assert.ok(r.keyDown <= r.read && r.read <= r.shown, JSON.stringify(r));
  }
  const latencies = keyed.map((r) => r.shown - r.keyDown).sort((a, b) => a - b);
  console.log(`page latency over 5 presses: ${latencies.map((ms) => ms.toFixed(1)).join(', ')} ms`);
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('the sound path carries samples after the start gesture and a shot', async () => {
  const page = await openPage();
  await startByClick(page);
  await waitForPlay(page);
  await page.keyboard.down('Space');
  await new Promise((resolve) => setTimeout(resolve, 400));
  await page.keyboard.up('Space');
  const audio = await page.evaluate(() => window.vexshard.audio);
  assert.ok(audio.count > 48000 * 0.5, 'samples: ' + audio.count);
  assert.ok(audio.peak > 1000, 'peak: ' + audio.peak);
  await page.close();
});

test('a tap on the on-screen Fire button fires', async () => {
  const page = await openPage('', { touch: true });
  await waitFor(page, () => window.vexshard.state === 'card', 'the start card');
  assert.equal(await page.$eval('#touch', (e) => e.hidden), false, 'touch buttons shown');
  await page.tap('#card');
  await waitForPlay(page);
  await new Promise((resolve) => setTimeout(resolve, 200));
  await page.tap('#touch .fire');
  await waitForShot(page);
  assert.deepEqual(page.problems, []);
  await page.close();
});

// The browser's replay of a demo against the native headless program's trace, byte for byte.
async function checkSameTrace(demoName, frames) {
  const nativeTrace = path.join(work, demoName + '.trace');
  execFileSync(nativeVexshard, ['--headless', '--replay', path.join(work, demoName),
    '--frames', String(frames), '--trace', nativeTrace]);
  const page = await openPage(`?replay=demos/${demoName}&frames=${frames}&fps=0&trace=1&autostart=1`);
  const result = await page.evaluate(() => window.vexshard.finished);
  assert.equal(result.status, 0, result.message);
  const expected = fs.readFileSync(nativeTrace, 'utf8');
  if (result.trace !== expected) {
    const a = result.trace.split('\n');
    const b = expected.split('\n');
    const line = a.findIndex((text, i) => text !== b[i]);
    assert.fail(`${demoName}: traces differ first at line ${line + 1}:\n  web    ${a[line]?.slice(0, 300)}\n  native ${b[line]?.slice(0, 300)}`);
  }
  assert.deepEqual(page.problems, []);
  await page.close();
}

test('a random-key demo replays to the native trace', async () => {
  const demo = execFileSync('python3', [path.join(dataDir, '..', 'model', 'random_demo.py'), '7', '3000']);
  fs.writeFileSync(path.join(work, 'random.demo'), demo);
  await checkSameTrace('random.demo', 3000);
});

test('the long spin-and-fire demo replays to the native trace', async () => {
  fs.copyFileSync(path.join(dataDir, 'demos', 'spin.demo'), path.join(work, 'spin.demo'));
  await checkSameTrace('spin.demo', 6500);
});

test('a malformed demo stops with its one-line message on the page', async () => {
  fs.copyFileSync(path.join(dataDir, 'demos', 'malformed.demo'), path.join(work, 'malformed.demo'));
  const page = await openPage('?replay=demos/malformed.demo&fps=0&autostart=1');
  const result = await page.evaluate(() => window.vexshard.finished);
  assert.equal(result.status, 2);
  assert.match(result.message, /^demo:\d+: /);
  assert.equal(await page.$eval('#card-error', (e) => e.textContent), result.message);
  await page.close();
});

test('each way the page ends hands over a copy of the audio figures, not the live ones', async () => {
  // query, the status it ends with: a run (paced, so that it cannot end before it is awaited), a
  // replay that cannot be fetched, a bad parameter
  const cases = [['?autostart=1&frames=30', 0], ['?replay=demos/missing.demo&autostart=1', 1],
    ['?frames=many&autostart=1', 2]];
  for (const [query, status] of cases) {
    const page = await openPage(query);
    const seen = await page.evaluate(async () => {
      const result = await window.vexshard.finished;
      return { status: result.status, copied: result.audio !== window.vexshard.audio,
        count: typeof result.audio.count };
    });
    assert.deepEqual(seen, { status, copied: true, count: 'number' }, query);
    await page.close();
  }
});

test('the site works from a sub-path of another server', async () => {
  const parent = await startServer(path.dirname(path.resolve(siteDir)));
  const page = await browser.newPage();
  const problems = [];
  page.on('console', (message) => { if (message.type() === 'error') problems.push(message.text()); });
  await page.goto(`${parent.url}${path.basename(path.resolve(siteDir))}/index.html?autostart=1&frames=30&fps=0`);
  const result = await page.evaluate(() => window.vexshard.finished);
  assert.equal(result.status, 0, result.message);
  assert.deepEqual(problems, []);
  await page.close();
  parent.close();
});

test('the in-page benchmark times frames of a demo', async () => {
  const page = await openPage();
  await waitFor(page, () => window.vexshard.state === 'card', 'the start card');
  const demo = fs.readFileSync(path.join(dataDir, 'demos', 'spin.demo'), 'utf8');
  const seconds = await page.evaluate((text) => window.vexshard.frameSeconds(text, 600), demo);
  assert.ok(seconds > 0 && seconds < 0.01, 'seconds per frame: ' + seconds);
  await page.close();
});

// A run of the page's replay hook, to its result.
async function replayResult(query) {
  const page = await openPage(query);
  const result = await page.evaluate(() => window.vexshard.finished);
  const problems = page.problems;
  await page.close();
  return { result, problems };
}

// The native program's one-line verdict on a demo file, without the program's and file's names.
function nativeVerdict(file) {
  try {
    execFileSync(nativeVexshard, ['--headless', '--replay', file, '--frames', '1'], { stdio: 'pipe' });
    return { status: 0, message: '' };
  } catch (error) {
    const prefix = 'vexshard: ' + file;
    const line = error.stderr.toString().trim();
    assert.ok(line.startsWith(prefix), line);
    return { status: error.status, message: line.slice(prefix.length) };
  }
}

test('demos get the native verdicts, with a trace asked for or not', async () => {
  const header = 'vexshard-demo 1\nclock 1\n';
  const cases = [
    ['nul.demo', Buffer.from(header + '1 4b\0 4b\n', 'latin1')],
    ['nul-comment.demo', Buffer.from(header + '# a NUL \0 in a comment\n2 4b\n', 'latin1')],
    ['bom.demo', Buffer.concat([Buffer.from([0xef, 0xbb, 0xbf]), Buffer.from(header)])],
    ['not-utf8.demo', Buffer.from(header + '1 4\xff\n', 'latin1')],
    ['empty.demo', Buffer.alloc(0)],
    ['malformed.demo', fs.readFileSync(path.join(dataDir, 'demos', 'malformed.demo'))],
    ['huge.demo', Buffer.concat([Buffer.from(header), Buffer.alloc(64 * 1024 * 1024, '#')])],
  ];
  for (const [name, bytes] of cases) {
    const file = path.join(work, name);
    fs.writeFileSync(file, bytes);
    const native = nativeVerdict(file);
    for (const trace of ['0', '1']) {
      const { result, problems } =
        await replayResult(`?replay=demos/${name}&frames=1&fps=0&trace=${trace}&autostart=1`);
      assert.equal(result.status, native.status, `${name}, trace=${trace}: ${result.message}`);
      assert.equal(result.message.replace(/^demo/, ''), native.message, `${name}, trace=${trace}`);
      assert.deepEqual(problems, [], name);
    }
    fs.rmSync(file);
  }
});

test('a 2 MB demo replays to the native trace', async () => {
  const demo = execFileSync('python3', [path.join(dataDir, '..', 'model', 'random_demo.py'), '11', '1200000'],
    { maxBuffer: 64 * 1024 * 1024 });
  assert.ok(demo.length > 2 * 1000 * 1000, 'demo bytes: ' + demo.length);
  fs.writeFileSync(path.join(work, 'large.demo'), demo);
  await checkSameTrace('large.demo', 2000);
});

test('?replay= takes only a relative path on the page\'s own site', async () => {
  fs.writeFileSync(path.join(work, 'ok.demo'), 'vexshard-demo 1\nclock 1\n');
  const refused = ['data:text/plain,vexshard-demo%201%0Aclock%201%0A', '//127.0.0.1:1/demos/ok.demo',
    'http://127.0.0.1:1/demos/ok.demo', server.url + 'demos/ok.demo', '/demos/ok.demo',
    '\\\\127.0.0.1:1\\demos\\ok.demo', '/\\127.0.0.1:1/demos/ok.demo', 'javascript:1', 'blob:x'];
  for (const value of refused) {
    const { result } = await replayResult(`?replay=${encodeURIComponent(value)}&fps=0&autostart=1`);
    assert.equal(result.status, 2, value);
    assert.equal(result.message, 'bad value for replay: ' + JSON.stringify(value));
  }
  const { result } = await replayResult('?replay=demos/ok.demo&frames=1&fps=0&autostart=1');
  assert.equal(result.status, 0, result.message);
});

test('a dropped non-demo is refused at once, by name, and the last demo stays saveable', async () => {
  const page = await openPage('?frames=20&fps=0&autostart=1');
  const first = await page.evaluate(() => window.vexshard.finished);
  assert.equal(first.status, 0, first.message);
  assert.equal(await page.$eval('#save', (e) => e.disabled), false);
  const picture = path.join(work, 'holiday.png');
  fs.writeFileSync(picture, Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0, 0]));
  await (await page.$('#load-file')).uploadFile(picture);
  await waitFor(page, () => !document.getElementById('card-error').hidden, 'the refusal');
  assert.match(await page.$eval('#card-error', (e) => e.textContent), /^holiday\.png:1: expected "vexshard-demo 1"/);
  assert.match(await page.$eval('#card-text', (e) => e.textContent), /new game/);
  assert.equal(await page.$eval('#save', (e) => e.disabled), false);
  assert.equal(await state(page), 'card');
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('the hook keeps the last result, and finished the first run\'s', async () => {
  const page = await openPage('?frames=20&fps=0&autostart=1');
  const first = await page.evaluate(() => window.vexshard.finished);
  assert.equal(first.status, 0);
  assert.deepEqual(await page.evaluate(() => window.vexshard.result), first);
  await page.click('#card');
  await waitFor(page, async () => window.vexshard.state === 'card' &&
    (await window.vexshard.finished) !== window.vexshard.result, 'a second result beside the first');
  assert.equal(await page.evaluate(() => window.vexshard.result.status), 0);
  assert.deepEqual(await page.evaluate(() => window.vexshard.finished), first);
  const rect = await page.evaluate(() => window.vexshard.pictureRect());
  assert.deepEqual(rect, { left: 0, top: 0, width: 960, height: 720, right: 960, bottom: 720 });
  await page.close();
});

test('the manifest, its icons and a real favicon make the page installable', async () => {
  const page = await openPage();
  await waitFor(page, () => window.vexshard.state === 'card', 'the start card');
  const found = await page.evaluate(async () => {
    const manifestUrl = document.querySelector('link[rel=manifest]').href;
    const manifest = await (await fetch(manifestUrl)).json();
    const icons = [];
    for (const icon of manifest.icons) {
      const response = await fetch(new URL(icon.src, manifestUrl));
      const bitmap = await createImageBitmap(await response.blob());
      icons.push({ ...icon, width: bitmap.width, height: bitmap.height });
    }
    const favicons = [];
    for (const link of document.querySelectorAll('link[rel=icon]')) {
      const response = await fetch(link.href);
      favicons.push({ href: link.getAttribute('href'), ok: response.ok,
        type: response.headers.get('content-type'), bytes: (await response.arrayBuffer()).byteLength });
    }
    return { manifest, icons, favicons };
  });
  const { manifest, icons, favicons } = found;
  assert.equal(manifest.name, 'VEXSHARD');
  assert.ok(manifest.short_name);
  assert.ok(['fullscreen', 'standalone'].includes(manifest.display));
  assert.match(manifest.theme_color, /^#[0-9a-f]{6}$/i);
  assert.equal(new URL(manifest.start_url, server.url).href, server.url + 'index.html');
  for (const size of [192, 512]) {
    assert.ok(icons.some((icon) => icon.sizes === `${size}x${size}` && icon.width === size &&
      icon.height === size), `a ${size} px icon: ${JSON.stringify(icons)}`);
  }
  assert.ok(icons.some((icon) => icon.purpose === 'maskable' && icon.width >= 192), 'a maskable icon');
  assert.ok(favicons.length > 0);
  for (const icon of favicons) {
    assert.ok(!icon.href.startsWith('data:') && icon.ok && icon.bytes > 100, JSON.stringify(icon));
    assert.match(icon.type, /^image\//);
  }
  await page.close();
});

// A copy of the site on a server of its own, so the network can really go away.
async function siteCopy() {
  const folder = fs.mkdtempSync(path.join(work, 'site-'));
  fs.cpSync(siteDir, folder, { recursive: true });
  return { folder, server: await startServer(folder) };
}

async function workerInControl(page) {
  await page.evaluate(() => navigator.serviceWorker.ready);
  await waitFor(page, () => navigator.serviceWorker.controller !== null, 'the worker in control');
}

test('with the server gone, a reload boots from the worker\'s cache and plays', async () => {
  const { server: own } = await siteCopy();
  const page = await browser.newPage();
  await page.goto(own.url + 'index.html');
  await workerInControl(page);
  const worker = await page.evaluate(async () => (await fetch('service-worker.js')).text());
  const files = [...worker.matchAll(/'\.\/([^']+)'/g)].map((m) => m[1]).sort();
  const shipped = fs.readdirSync(siteDir).filter((name) => name !== 'service-worker.js').sort();
  assert.deepEqual(files, shipped, 'the worker caches every file of the site');
  own.close();
  own.closeAllConnections();
  await page.goto(own.url + 'index.html?autostart=1&frames=30&fps=0');
  const result = await page.evaluate(() => window.vexshard.finished);
  assert.equal(result.status, 0, result.message);
  assert.ok(result.demo.startsWith('vexshard-demo 1'));
  await page.close();
});

test('a new build\'s worker replaces the old one\'s cache', async () => {
  const { folder, server: own } = await siteCopy();
  const page = await browser.newPage();
  await page.goto(own.url + 'index.html');
  await workerInControl(page);
  const cachesBefore = await page.evaluate(() => caches.keys());
  assert.equal(cachesBefore.length, 1);
  // A new build: a page file changes, and with it the worker's version.
  const workerFile = path.join(folder, 'service-worker.js');
  const old = fs.readFileSync(workerFile, 'utf8');
  const version = old.match(/const version = '([0-9a-f]+)'/)[1];
  assert.ok(cachesBefore[0].endsWith('@' + version));
  fs.appendFileSync(path.join(folder, 'page.css'), '\n/* a new build */\n');
  fs.writeFileSync(workerFile, old.replace(version, 'feedfacefeedface'));
  await page.evaluate(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    await registration.update();
  });
  await waitFor(page, async () => {
    const names = await caches.keys();
    return names.length === 1 && names[0].endsWith('@feedfacefeedface');
  }, 'the new cache alone');
  await page.reload();
  const css = await page.evaluate(async () => (await fetch('page.css')).text());
  assert.match(css, /a new build/);
  await page.close();
  own.close();
});

test('a shared run\'s link replays to the native trace, byte for byte', async () => {
  const demo = execFileSync('python3', [path.join(dataDir, '..', 'model', 'random_demo.py'), '23', '2500']);
  fs.writeFileSync(path.join(work, 'shared.demo'), demo);
  const page = await openPage('?replay=demos/shared.demo&frames=2500&fps=0&autostart=1');
  const played = await page.evaluate(() => window.vexshard.finished);
  assert.equal(played.status, 0, played.message);
  assert.equal(await page.$eval('#share', (e) => e.disabled), false, 'Share run offered');
  const link = await page.evaluate(() => window.vexshard.shareLink());
  assert.ok(link.startsWith(server.url + 'index.html#demo=z1.'), link.slice(0, 80));
  assert.ok(link.length < demo.length, 'the link is packed');
  await page.close();

  fs.writeFileSync(path.join(work, 'recorded.demo'), played.demo);
  const nativeTrace = path.join(work, 'recorded.trace');
  execFileSync(nativeVexshard, ['--headless', '--replay', path.join(work, 'recorded.demo'),
    '--frames', '2500', '--trace', nativeTrace]);
  const watcher = await openPage('?frames=2500&fps=0&trace=1' + link.slice(link.indexOf('#')));
  await waitFor(watcher, () => window.vexshard.state === 'card', 'the card');
  assert.match(await watcher.$eval('#card-text', (e) => e.textContent), /watch this run/i);
  assert.equal(await watcher.$eval('#card-error', (e) => e.hidden), true);
  await watcher.click('#card');
  const result = await watcher.evaluate(() => window.vexshard.finished);
  assert.equal(result.status, 0, result.message);
  assert.ok(result.trace === fs.readFileSync(nativeTrace, 'utf8'), 'the traces differ');
  assert.deepEqual(watcher.problems, []);
  await watcher.close();
});

// Text packed in a page as a shared link packs its demo: deflate-raw, then base64url.
const packedText = async (page, text) => page.evaluate(async (t) => {
  const stream = new Blob([t]).stream().pipeThrough(new CompressionStream('deflate-raw'));
  const bytes = new Uint8Array(await new Response(stream).arrayBuffer());
  return btoa(String.fromCharCode(...bytes)).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}, text);

test('a link whose run does not decode says so on the card', async () => {
  const helper = await openPage();
  const cases = [
    ['nonsense', /not a link this page makes/],
    ['z1.@@@@', /cut or changed/],
    ['z1.AAAAAAAA', /cut or changed/],
    ['z1.' + await packedText(helper, 'hello'), /link:1: expected "vexshard-demo 1"/],
    ['z1.' + await packedText(helper, 'vexshard-demo 1\nclock 1\n1 zz\n'), /link:3: "zz" is not a hex byte/],
  ];
  await helper.close();
  for (const [value, message] of cases) {
    const page = await openPage('#demo=' + value);
    await waitFor(page, () => window.vexshard.state === 'card' &&
      !document.getElementById('card-error').hidden, 'the card with the problem: ' + value);
    const error = await page.$eval('#card-error', (e) => e.textContent);
    assert.match(error, /^This link's run cannot be replayed: /, value);
    assert.match(error, message, value);
    assert.match(await page.$eval('#card-text', (e) => e.textContent), /to start\./, value);
    assert.deepEqual(page.problems, [], value);
    await page.close();
  }
});

const overlaps = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;

// The page's controls as rectangles in CSS pixels, those shown only.
const controlRects = (page, selector) => page.evaluate((s) => [...document.querySelectorAll(s)]
  .filter((e) => e.offsetParent !== null || getComputedStyle(e).position === 'fixed')
  .map((e) => {
    const r = e.getBoundingClientRect();
    return { name: e.textContent.trim(), left: r.left, top: r.top, right: r.right, bottom: r.bottom };
  }), selector);

async function openPhone(width, height) {
  const page = await browser.newPage();
  await page.setViewport({ width, height, hasTouch: true, isMobile: true, deviceScaleFactor: 3 });
  page.problems = [];
  page.on('pageerror', (error) => page.problems.push(String(error)));
  await page.goto(server.url + 'index.html');
  await waitFor(page, () => window.vexshard.state === 'card', 'the start card');
  return page;
}

test('phone layouts keep the status line and each control clear', async () => {
  const layouts = [
    { name: 'portrait', width: 390, height: 844, padsInMargins: false },
    { name: 'landscape', width: 844, height: 390, padsInMargins: true },
  ];
  for (const layout of layouts) {
    const page = await openPhone(layout.width, layout.height);
    assert.match(await page.$eval('#card-text', (e) => e.textContent), /^Tap to start\.$/, layout.name);
    assert.doesNotMatch(await page.$eval('#card', (e) => e.textContent), /Alt\+Enter|press any key/);
    const pads = await controlRects(page, '#touch button');
    const tools = await controlRects(page, '#toolbar > *');
    const [cardRect] = await controlRects(page, '#card');
    for (const control of [...pads, ...tools]) {
      assert.ok(!overlaps(cardRect, control), `${layout.name}: the card covers ${control.name}`);
    }
    await page.tap('#card');
    await waitForPlay(page);
    const picture = await page.evaluate(() => window.vexshard.pictureRect());
    const row = picture.height / 25;
    // The status line: the score and lives in the top rows, the level in the bottom ones.
    const statusRows = [
      { left: picture.left, right: picture.right, top: picture.top, bottom: picture.top + 2 * row },
      { left: picture.left, right: picture.right, top: picture.bottom - 3 * row, bottom: picture.bottom },
    ];
    const controls = [...await controlRects(page, '#touch button'), ...await controlRects(page, '#toolbar > *')];
    assert.equal(controls.length, 13, layout.name);
    for (const control of controls) {
      for (const band of statusRows) {
        assert.ok(!overlaps(control, band), `${layout.name}: ${control.name} covers the status line`);
      }
      assert.ok(control.left >= 0 && control.right <= layout.width && control.top >= 0 &&
        control.bottom <= layout.height, `${layout.name}: ${control.name} is on the screen`);
    }
    for (let i = 0; i < controls.length; ++i) {
      for (let j = i + 1; j < controls.length; ++j) {
        assert.ok(!overlaps(controls[i], controls[j]),
          `${layout.name}: ${controls[i].name} and ${controls[j].name} overlap`);
      }
    }
    if (layout.padsInMargins) {
      for (const pad of await controlRects(page, '#touch button')) {
        assert.ok(pad.right <= picture.left || pad.left >= picture.right, `${pad.name} in a margin`);
      }
    }
    const esc = controls.find((c) => c.name === 'Esc');
    const thrust = controls.find((c) => c.name === 'Thrust');
    assert.ok(Math.abs((esc.left + esc.right) / 2 - (thrust.left + thrust.right) / 2) > layout.width / 2,
      `${layout.name}: Esc is across the screen from Thrust`);
    assert.deepEqual(page.problems, []);
    await page.close();
  }
});

test('the touch Esc ends a game only when held', async () => {
  const page = await openPhone(844, 390);
  await page.tap('#card');
  await waitForPlay(page);
  const box = await (await page.$('#touch .esc')).boundingBox();
  const [x, y] = [box.x + box.width / 2, box.y + box.height / 2];
  await page.tap('#touch .esc');
  await new Promise((resolve) => setTimeout(resolve, 1200));
  assert.equal(await state(page), 'running', 'a tap on Esc leaves the game running');
  await page.touchscreen.touchStart(x, y);
  await new Promise((resolve) => setTimeout(resolve, 1000));
  await page.touchscreen.touchEnd();
  await waitFor(page, () => window.vexshard.state === 'farewell', 'the farewell after a held Esc');
  await page.close();
});

test('during play the toolbar fades without pointer moves and comes back on one', async () => {
  const page = await openPage();
  await startByClick(page);
  const opacity = () => page.$eval('#toolbar', (e) => Number(getComputedStyle(e).opacity));
  await waitFor(page, () => Number(getComputedStyle(document.getElementById('toolbar')).opacity) === 0,
    'the toolbar faded', 8000);
  assert.equal(await page.$eval('#toolbar', (e) => getComputedStyle(e).pointerEvents), 'none');
  await page.mouse.move(100, 100);
  await page.mouse.move(120, 110);
  await waitFor(page, () => Number(getComputedStyle(document.getElementById('toolbar')).opacity) > 0.5,
    'the toolbar back');
  assert.ok(await opacity() > 0.5);
  await page.close();
});

// White pixels of the notice's letters in the picture's lower left, where "PAUSED" is drawn.
const noticeInk = (page) => page.evaluate(() => {
  const { width, height, rgba } = window.vexshard.picture;
  let ink = 0;
  for (let y = height - 12; y < height - 2; ++y) {
    for (let x = 2; x < 2 + 6 * 8 + 4; ++x) {
      const i = (y * width + x) * 4;
      if (rgba[i] === 255 && rgba[i + 1] === 255 && rgba[i + 2] === 255) ++ink;
    }
  }
  return ink;
});
const framesRun = (page) => page.evaluate(() => window.vexshard.framesRun());
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The page as a hidden tab, or shown again, as the browser would tell it.
const setHidden = (page, hidden) => page.evaluate((h) => {
  Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
  Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
  document.dispatchEvent(new Event('visibilitychange'));
}, hidden);

test('P, Pause and the button pause and resume play, with a notice over the picture', async () => {
  const page = await openPage();
  await startByClick(page);
  await waitForPlay(page);
  assert.equal(await page.evaluate(() => window.vexshard.paused), false);
  await page.keyboard.press('KeyP', { delay: 50 });
  await waitFor(page, () => window.vexshard.paused, 'paused by P');
  await sleep(100);
  const held = await framesRun(page);
  await sleep(700);
  assert.equal(await framesRun(page), held, 'no frame runs while paused');
  assert.ok(await noticeInk(page) > 20, 'the notice is drawn');
  assert.equal(await page.$eval('#pause', (e) => e.textContent), 'Resume');
  await page.keyboard.press('Pause', { delay: 50 });
  await waitFor(page, () => !window.vexshard.paused, 'resumed by Pause');
  const resumed = await framesRun(page);
  await sleep(1000);
  const ran = (await framesRun(page)) - resumed;
  // The frames missed while paused are not run: about a second's worth, not more.
  assert.ok(ran >= 30 && ran <= 70, `${ran} frames in the second after resuming`);
  await page.click('#pause');
  await waitFor(page, () => window.vexshard.paused, 'paused by the button');
  await page.click('#pause');
  await waitFor(page, () => !window.vexshard.paused, 'resumed by the button');
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('a hidden page pauses, comes back paused and runs no missed frames', async () => {
  const page = await openPage();
  await startByClick(page);
  await waitForPlay(page);
  assert.equal(await page.$eval('#pause-hidden', (e) => e.checked), true, 'on by default');
  await setHidden(page, true);
  await waitFor(page, () => window.vexshard.paused, 'paused when hidden');
  await sleep(100);
  const held = await framesRun(page);
  await sleep(2000);
  await setHidden(page, false);
  await sleep(200);
  assert.equal(await page.evaluate(() => window.vexshard.paused), true, 'still paused when shown');
  assert.equal(await framesRun(page), held, 'no frame ran while hidden');
  assert.ok(await noticeInk(page) > 20, 'the notice is shown on coming back');
  await page.keyboard.press('KeyP', { delay: 50 });
  await waitFor(page, () => !window.vexshard.paused, 'resumed');
  const resumed = await framesRun(page);
  await sleep(250);
  const ran = (await framesRun(page)) - resumed;
  assert.ok(ran <= 30, `${ran} frames in a quarter second after resuming: the missed ones ran`);
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('"pause when hidden" is kept across a reload; off, a hidden page plays on', async () => {
  const page = await openPage();
  await waitFor(page, () => window.vexshard.state === 'card', 'the start card');
  await page.click('#settings');
  await page.click('#pause-hidden');
  await page.keyboard.press('Escape');
  assert.equal(await page.$eval('#pause-hidden', (e) => e.checked), false);
  await page.reload();
  await waitFor(page, () => window.vexshard.state === 'card', 'the start card again');
  assert.equal(await page.$eval('#pause-hidden', (e) => e.checked), false, 'kept');
  await page.click('#card');
  await waitForPlay(page);
  await setHidden(page, true);
  const before = await framesRun(page);
  await sleep(500);
  assert.equal(await page.evaluate(() => window.vexshard.paused), false);
  assert.ok((await framesRun(page)) > before, 'play went on');
  await setHidden(page, false);
  await page.click('#settings');
  await page.click('#pause-hidden');
  await page.evaluate(() => localStorage.clear());
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('the volume keys and the slider step by 10 from 0 to 100, kept across a reload', async () => {
  const page = await openPage();
  await startByClick(page);
  await waitForPlay(page);
  const volume = () => page.evaluate(() => [window.vexshard.volume, Number(document.getElementById('volume').value)]);
  assert.deepEqual(await volume(), [100, 100]);
  await page.keyboard.press('Equal', { delay: 50 });
  await sleep(100);
  assert.deepEqual(await volume(), [100, 100], 'no higher than 100');
  await page.keyboard.press('Minus', { delay: 50 });
  await waitFor(page, () => window.vexshard.volume === 90, 'Minus: 90');
  await page.keyboard.press('NumpadSubtract', { delay: 50 });
  await waitFor(page, () => window.vexshard.volume === 80, 'keypad -: 80');
  await page.keyboard.press('NumpadAdd', { delay: 50 });
  await waitFor(page, () => window.vexshard.volume === 90, 'keypad +: 90');
  for (let i = 0; i < 4; ++i) await page.keyboard.press('Minus', { delay: 50 });
  await waitFor(page, () => window.vexshard.volume === 50, 'four steps down: 50');
  assert.deepEqual(await volume(), [50, 50], 'the slider follows');
  // Ctrl+F8 mutes through the bindings during play.
  await page.keyboard.down('Control');
  await page.keyboard.press('F8', { delay: 50 });
  await page.keyboard.up('Control');
  await waitFor(page, () => document.getElementById('mute').textContent === 'Unmute', 'muted by Ctrl+F8');
  await page.reload();
  await waitFor(page, () => window.vexshard.state === 'card', 'the start card');
  assert.deepEqual(await volume(), [50, 50], 'kept');
  await page.$eval('#volume', (e) => {
    e.value = '0';
    e.dispatchEvent(new Event('input'));
  });
  assert.deepEqual(await volume(), [0, 0]);
  await page.reload();
  await waitFor(page, () => window.vexshard.state === 'card', 'the start card again');
  assert.deepEqual(await volume(), [0, 0], 'the slider\'s setting kept');
  await page.evaluate(() => localStorage.clear());
  assert.deepEqual(page.problems, []);
  await page.close();
});

// A page at the play screen, after the card's click.
async function playingPage(options = {}) {
  const page = await openPage('', options);
  await startByClick(page);
  await waitForPlay(page);
  return page;
}

// The page leaves no kept settings behind, and had no problems.
async function closeClean(page) {
  await page.evaluate(() => localStorage.clear());
  assert.deepEqual(page.problems, []);
  await page.close();
}

// The scan code the game's port holds at each frame of play since a moment (performance.now()).
const scanCodesSince = (page, since) =>
  page.evaluate((t) => window.vexshard.timing().filter((r) => r.read > t).map((r) => r.scanCode), since);
const pageNow = (page) => page.evaluate(() => performance.now());

test('a gamepad in the standard mapping plays through the bindings, with a dead zone', async () => {
  // Set-1 codes the port then holds: Space's, Left's, Up's make and Space's break.
  const cases = [
    { what: 'A held fires', pad: { buttons: { 0: 1 } }, code: 0x39, shot: true },
    { what: 'the d-pad\'s left turns', pad: { buttons: { 14: 1 } }, code: 0x4b },
    { what: 'the left stick past the dead zone turns', pad: { axes: [-0.9, 0, 0, 0] }, code: 0x4b },
    { what: 'the right trigger thrusts', pad: { buttons: { 7: 0.8 } }, code: 0x48 },
    { what: 'the left stick inside the dead zone does nothing', pad: { axes: [-0.2, -0.2, 0, 0] } },
    { what: 'the right trigger inside it does nothing', pad: { buttons: { 7: 0.2 } } },
    { what: 'A pulled out mid-press lets go', pad: { buttons: { 0: 1 } }, code: 0x39, then: null, thenCode: 0xb9 },
  ];
  const page = await playingPage({ gamepads: true });
  for (const c of cases) {
    const since = await pageNow(page);
    await setPad(page, c.pad);
    if (c.code === undefined) {
      await sleep(500);
      const codes = await scanCodesSince(page, since);
      assert.ok(codes.length > 10, c.what + ': frames ran');
      assert.ok(codes.every((code) => code === codes[0]), c.what + ': ' + codes);
    } else {
      await waitFor(page, (code) => window.vexshard.timing().at(-1)?.scanCode === code, c.what, 5000, c.code);
      if (c.shot) await waitForShot(page);
    }
    if (c.then !== undefined) {
      await setPad(page, c.then);
      await waitFor(page, (code) => window.vexshard.timing().at(-1)?.scanCode === code, c.what + ': released',
        5000, c.thenCode);
    }
    await setPad(page, {});
    await sleep(100);
  }
  await closeClean(page);
});

// The panel's binding buttons of one action's keys or gamepad cell, by their names.
const boundNames = (page, action, table = 'keys') => page.$$eval(
  `#bindings tr[data-action="${action}"] td[data-table="${table}"] button:not(.add)`,
  (buttons) => buttons.map((b) => b.textContent));
const clickIn = (page, action, table, which) => page.click(
  `#bindings tr[data-action="${action}"] td[data-table="${table}"] button${which}`);

test('the panel rebinds a key by the native rules, kept across a reload until reset', async () => {
  const page = await openPage();
  await waitFor(page, () => window.vexshard.state === 'card', 'the start card');
  await page.click('#settings');
  assert.deepEqual(await boundNames(page, 'fire'), ['Space']);
  assert.deepEqual(await boundNames(page, 'thrust', 'gamepad'), ['dpup', 'lefty-', 'righttrigger+']);
  await clickIn(page, 'fire', 'keys', ':not(.add)'); // Space taken away
  await clickIn(page, 'fire', 'keys', '.add');
  await page.keyboard.press('KeyF');
  assert.deepEqual(await boundNames(page, 'fire'), ['F']);
  // A key bound twice is refused with the settings file's message, and nothing changes.
  const refusals = [
    { action: 'thrust', key: 'KeyF', message: 'keys.thrust: "F" is bound to fire too; bind it to one of them' },
    { action: 'fire', key: 'ArrowUp', message: 'keys.fire: "Up" is bound to thrust too (by default); bind it to one of them' },
    { action: 'fire', key: 'KeyF', message: 'keys.fire: "F" is listed twice' },
  ];
  for (const r of refusals) {
    await clickIn(page, r.action, 'keys', '.add');
    await page.keyboard.press(r.key);
    assert.equal(await page.$eval('#panel-message', (e) => e.textContent), r.message);
  }
  assert.deepEqual(await boundNames(page, 'thrust'), ['Up', 'Keypad 8']);
  assert.deepEqual(await boundNames(page, 'fire'), ['F']);
  await page.click('#panel-close');
  // Play hears the new key, and the old one no more.
  await page.click('#card');
  await waitForPlay(page);
  const since = await pageNow(page);
  await page.keyboard.down('Space');
  await sleep(400);
  await page.keyboard.up('Space');
  assert.ok(!(await scanCodesSince(page, since)).includes(0x39), 'Space fires no more');
  await page.keyboard.down('KeyF');
  await waitFor(page, () => window.vexshard.timing().at(-1)?.scanCode === 0x39, 'F sends the fire key');
  await waitForShot(page);
  await page.keyboard.up('KeyF');
  await page.reload();
  await waitFor(page, () => window.vexshard.state === 'card', 'the start card again');
  await page.click('#settings');
  assert.deepEqual(await boundNames(page, 'fire'), ['F'], 'kept');
  await page.click('#reset');
  assert.deepEqual(await boundNames(page, 'fire'), ['Space'], 'reset');
  await page.reload();
  await waitFor(page, () => window.vexshard.state === 'card', 'the start card once more');
  await page.click('#settings');
  assert.deepEqual(await boundNames(page, 'fire'), ['Space'], 'the reset kept');
  await closeClean(page);
});

test('the panel binds a gamepad button by pressing it', async () => {
  const page = await openPage('', { gamepads: true });
  await waitFor(page, () => window.vexshard.state === 'card', 'the start card');
  await page.click('#settings');
  await clickIn(page, 'pause', 'gamepad', '.add');
  await setPad(page, { buttons: { 3: 1 } }); // Y
  await waitFor(page, () => document.querySelector('#bindings tr[data-action="pause"] td[data-table="gamepad"] button:not(.add)'),
    'the captured button');
  assert.deepEqual(await boundNames(page, 'pause', 'gamepad'), ['y']);
  await page.keyboard.press('Escape');
  await page.click('#card');
  await waitForPlay(page);
  await setPad(page, {});
  await sleep(100);
  await setPad(page, { buttons: { 3: 1 } });
  await waitFor(page, () => window.vexshard.paused, 'Y pauses');
  await setPad(page, {});
  await sleep(100);
  await setPad(page, { buttons: { 3: 1 } });
  await waitFor(page, () => !window.vexshard.paused, 'Y resumes');
  // A pad's buttons, as keys, never reach the game from a dialog: A there fires nothing.
  await setPad(page, {});
  const since = await pageNow(page);
  await page.click('#help');
  await setPad(page, { buttons: { 0: 1 } });
  await sleep(300);
  await setPad(page, {});
  await page.click('#help-close');
  await sleep(300);
  assert.ok(!(await scanCodesSince(page, since)).includes(0x39), 'A pressed in the help fired');
  await closeClean(page);
});

test('a corrupt or stale kept setting leaves the defaults, and the page boots', async () => {
  const cases = [
    { what: 'not JSON', bindings: '{bad', fire: ['Space'] },
    { what: 'a name of no key', bindings: '{"keys":{"fire":["Nonsense"]}}', fire: ['Space'] },
    { what: 'a list that is no list', bindings: '{"keys":{"fire":"Space"}}', fire: ['Space'] },
    { what: 'an action of no name', bindings: '{"keys":{"jump":["J"]}}', fire: ['Space'] },
    { what: 'a clash', bindings: '{"keys":{"fire":["Up"]}}', fire: ['Space'] },
    { what: 'two lists that swap keys', bindings: '{"keys":{"fire":["Up"],"thrust":["Space"]}}', fire: ['Up'] },
  ];
  const page = await openPage();
  for (const c of cases) {
    await page.evaluate((value) => {
      localStorage.setItem('vexshard.bindings', value);
      localStorage.setItem('vexshard.filter', 'blurry');
    }, c.bindings);
    await page.reload();
    await waitFor(page, () => window.vexshard.state === 'card', c.what + ': the start card');
    await page.click('#settings');
    assert.deepEqual(await boundNames(page, 'fire'), c.fire, c.what);
    assert.equal(await page.$eval('#filter', (e) => e.value), 'sharp', c.what);
  }
  await closeClean(page);
});

test('F1, ? and Settings pause play if it ran, take every key, and resume it on closing', async () => {
  const cases = [
    { what: 'F1 opens the help', open: (page) => page.keyboard.press('F1'), dialog: '#help-box',
      close: (page) => page.keyboard.press('F1') },
    { what: '? opens the help', open: (page) => page.click('#help'), dialog: '#help-box',
      close: (page) => page.keyboard.press('Escape') },
    { what: 'Settings opens the panel', open: (page) => page.click('#settings'), dialog: '#panel',
      close: (page) => page.click('#panel-close') },
    { what: 'the help over a paused game', pausedBefore: true, open: (page) => page.keyboard.press('F1'),
      dialog: '#help-box', close: (page) => page.keyboard.press('Escape') },
  ];
  const page = await playingPage();
  const shown = (selector) => page.$eval(selector, (e) => !e.hidden);
  for (const c of cases) {
    if (c.pausedBefore) {
      await page.keyboard.press('KeyP', { delay: 50 });
      await waitFor(page, () => window.vexshard.paused, c.what + ': paused first');
    }
    await c.open(page);
    assert.ok(await shown(c.dialog), c.what + ': shown');
    // The engine takes the pause between frames, as it takes the P key.
    await waitFor(page, () => window.vexshard.paused, c.what + ': paused');
    if (c.dialog === '#help-box') {
      assert.match(await page.$eval('#help-keys', (e) => e.textContent), /fireSpacea/, c.what);
    }
    // Neither the pause key, the volume key, nor Esc reaches the game from a dialog.
    await page.keyboard.press('KeyP', { delay: 50 });
    await page.keyboard.press('Minus', { delay: 50 });
    await page.keyboard.press('ArrowLeft', { delay: 50 });
    assert.equal(await page.evaluate(() => window.vexshard.paused), true, c.what + ': P unheard');
    assert.equal(await page.evaluate(() => window.vexshard.volume), 100, c.what + ': Minus unheard');
    await c.close(page);
    assert.equal(await shown(c.dialog), false, c.what + ': closed');
    await sleep(100);
    assert.equal(await state(page), 'running', c.what + ': still running');
    assert.equal(await page.evaluate(() => window.vexshard.paused), Boolean(c.pausedBefore), c.what + ': after');
    if (c.pausedBefore) {
      await page.keyboard.press('KeyP', { delay: 50 });
      await waitFor(page, () => !window.vexshard.paused, c.what + ': resumed');
    }
  }
  await closeClean(page);
});

test('a volume key shows "volume N" over the picture for a moment, as the window does', async () => {
  const page = await playingPage();
  assert.equal(await noticeInk(page), 0, 'no notice before');
  await page.keyboard.press('Minus', { delay: 50 });
  await waitFor(page, () => window.vexshard.volume === 90, 'Minus: 90');
  await sleep(100);
  assert.ok(await noticeInk(page) > 20, 'the notice is drawn');
  await sleep(2500);
  assert.equal(await noticeInk(page), 0, 'gone after its moment');
  await closeClean(page);
});

test('the picture filter: sharp blends at a fractional scale, nearest keeps the palette; kept', async () => {
  // 960x720 holds the 640x480 title at 1.5 times: a smooth final scale makes in-between colours.
  const cases = [{ filter: 'nearest', blended: false }, { filter: 'sharp', blended: true }];
  const page = await openPage();
  for (const c of cases) {
    await waitFor(page, () => window.vexshard.state === 'card', 'the start card');
    await page.click('#settings');
    await page.select('#filter', c.filter);
    await page.click('#panel-close');
    await page.reload();
    await waitFor(page, () => window.vexshard.state === 'card', 'the start card again');
    assert.equal(await page.$eval('#filter', (e) => e.value), c.filter, c.filter + ' kept');
    await page.click('#card');
    await waitFor(page, () => window.vexshard.picture?.width === 640, 'the title');
    await sleep(300);
    // Colours on the canvas that the picture itself does not hold.
    const blends = await page.evaluate(() => {
      const key = (data, i) => (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
      const own = new Set();
      const { rgba } = window.vexshard.picture;
      for (let i = 0; i < rgba.length; i += 4) own.add(key(rgba, i));
      const canvas = document.getElementById('screen');
      const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
      const seen = new Set();
      for (let i = 0; i < data.length; i += 4) if (!own.has(key(data, i))) seen.add(key(data, i));
      return seen.size;
    });
    assert.equal(blends > 0, c.blended, `${c.filter}: ${blends} colours the picture does not hold`);
    await page.reload();
  }
  await closeClean(page);
});

test('the panel works from the keyboard alone, and Tab stays inside it', async () => {
  const page = await openPage();
  await waitFor(page, () => window.vexshard.state === 'card', 'the start card');
  await page.focus('#settings');
  await page.keyboard.press('Enter');
  assert.equal(await page.$eval('#panel', (e) => e.hidden), false, 'Enter on Settings opens it');
  assert.equal(await state(page), 'card', 'and starts no game');
  const focused = () => page.evaluate(() => document.activeElement.id || document.activeElement.textContent);
  await page.focus('#panel-close');
  await page.keyboard.press('Tab');
  assert.equal(await focused(), 'volume', 'Tab from the last control goes round to the first');
  await page.keyboard.down('Shift');
  await page.keyboard.press('Tab');
  await page.keyboard.up('Shift');
  assert.equal(await focused(), 'panel-close', 'Shift+Tab from the first goes to the last');
  await page.focus('#bindings tr[data-action="fire"] td[data-table="keys"] button.add');
  await page.keyboard.press('Enter');
  await page.keyboard.down('Shift');
  await page.keyboard.press('KeyG');
  await page.keyboard.up('Shift');
  assert.deepEqual(await boundNames(page, 'fire'), ['Space', 'Shift+G']);
  await page.keyboard.press('Escape');
  assert.equal(await page.$eval('#panel', (e) => e.hidden), true, 'Esc closes it');
  assert.equal(await state(page), 'card');
  await closeClean(page);
});

// A trace without its clock readings, which real time makes differ from run to run.
const withoutClock = (trace) => trace.replace(/"clock":[^,]*,/g, '');

// The native headless trace of a demo in the work folder, up to a frame if given.
function nativeTrace(demoName, frames) {
  const tracePath = path.join(work, demoName + '.native.trace');
  const limit = frames === undefined ? [] : ['--frames', String(frames)];
  execFileSync(nativeVexshard, ['--headless', '--replay', path.join(work, demoName), ...limit,
    '--trace', tracePath]);
  return fs.readFileSync(tracePath, 'utf8');
}

test('in a replay, P pauses, Right steps one frame, Tab fast-forwards silently, Esc ends it', async () => {
  fs.copyFileSync(path.join(dataDir, 'demos', 'spin.demo'), path.join(work, 'viewer.demo'));
  const page = await openPage('?replay=demos/viewer.demo&trace=1&autostart=1');
  const lines = [];
  page.on('console', (message) => lines.push(message.text()));
  await waitFor(page, () => window.vexshard.state === 'running' && window.vexshard.framesRun() > 10,
    'the replay playing');
  await page.keyboard.press('KeyP', { delay: 50 });
  await waitFor(page, () => window.vexshard.paused, 'paused by P');
  await sleep(100);
  const held = await framesRun(page);
  for (const step of [1, 2]) {
    await page.keyboard.press('ArrowRight', { delay: 50 });
    await waitFor(page, `window.vexshard.framesRun() === ${held + step}`, `step ${step}`);
  }
  await sleep(300);
  assert.equal(await framesRun(page), held + 2, 'one frame a step, no more');
  assert.ok(await noticeInk(page) > 20, 'the notice is drawn');
  await page.keyboard.press('KeyP', { delay: 50 });
  await waitFor(page, () => !window.vexshard.paused, 'resumed');
  assert.equal(await page.evaluate(() => window.vexshard.silent), false);
  await page.keyboard.down('Tab');
  await waitFor(page, () => window.vexshard.silent, 'the sound off while fast-forwarding');
  const rushedFrom = await framesRun(page);
  await sleep(500);
  const rushed = (await framesRun(page)) - rushedFrom;
  console.log(`fast-forward: ${rushed} frames in 0.5 s`);
  assert.ok(rushed > 40, `${rushed} frames in half a second of fast-forward, not above 60 a second`);
  assert.equal(await page.evaluate(() => document.activeElement === document.body), true,
    'Tab left the focus where it was');
  await page.keyboard.up('Tab');
  await waitFor(page, () => !window.vexshard.silent, 'the sound back after fast-forward');
  assert.ok(lines.some((line) => /^vexshard: fast-forwarded to frame \d+$/.test(line)), lines.join('\n'));
  assert.equal(await page.$eval('#mute', (e) => e.textContent), 'Mute', 'not left muted');
  await page.keyboard.press('Escape', { delay: 100 });
  const result = await page.evaluate(() => window.vexshard.finished);
  assert.equal(result.status, 0, result.message);
  const frames = result.trace.split('\n').length - 2; // a line a frame from frame 0, and the last newline
  assert.ok(frames > held + 2 + rushed && frames < 21580, `Esc ended the replay at frame ${frames}`);

  assert.ok(withoutClock(result.trace) === withoutClock(nativeTrace('viewer.demo', frames)),
    'the viewed replay\'s states are the native ones');
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('Esc ends a loaded demo\'s replay at its farewell', async () => {
  const page = await openPage();
  await waitFor(page, () => window.vexshard.state === 'card', 'the start card');
  await (await page.$('#load-file')).uploadFile(path.join(dataDir, 'demos', 'spin.demo'));
  await waitFor(page, () => /watch the demo spin\.demo/.test(document.getElementById('card-text').textContent),
    'the demo offered');
  await page.click('#card');
  await waitFor(page, () => window.vexshard.framesRun() > 30, 'the replay playing');
  await page.keyboard.press('Escape', { delay: 100 });
  await waitFor(page, () => window.vexshard.state === 'farewell', 'the farewell');
  assert.match(await screenText(page), /You ended at level\s+\d+\s+with a score of\s+\d+/);
  assert.ok(await framesRun(page) < 21580, 'the replay ended early');
  const finished = page.evaluate(() => window.vexshard.finished.then((r) => r.status));
  await page.keyboard.press('KeyA', { delay: 50 });
  assert.equal(await finished, 0);
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('start=N runs a replay unseen up to frame N, to the native trace; bad values are refused', async () => {
  fs.writeFileSync(path.join(work, 'start.demo'),
    execFileSync('python3', [path.join(dataDir, '..', 'model', 'random_demo.py'), '7', '3000']));
  const expected = nativeTrace('start.demo');
  // From within the demo and from beyond its end, where the last frame is shown, as natively.
  for (const start of [300, 99999]) {
    const { result, problems } =
      await replayResult(`?replay=demos/start.demo&fps=0&trace=1&autostart=1&start=${start}`);
    assert.equal(result.status, 0, result.message);
    assert.ok(result.trace === expected, `start=${start}: the trace differs`);
    assert.deepEqual(problems, []);
  }
  // Paced, nothing is shown before frame N.
  fs.copyFileSync(path.join(dataDir, 'demos', 'spin.demo'), path.join(work, 'start-spin.demo'));
  const page = await openPage('?replay=demos/start-spin.demo&autostart=1&start=3000');
  assert.equal(await page.evaluate(() => window.vexshard.startFrame), 3000);
  await waitFor(page, () => window.vexshard.picture !== null, 'the first picture');
  assert.ok(await framesRun(page) >= 3000, 'the first picture is of frame 3000 or later');
  assert.equal(await page.evaluate(() => window.vexshard.silent), false, 'the sound back');
  await page.close();
  for (const value of ['0', '-1', '1.5', 'x', '2147483648', '']) {
    const { result } = await replayResult(`?replay=demos/start.demo&fps=0&autostart=1&start=${value}`);
    assert.equal(result.status, 2, value);
    assert.equal(result.message, 'bad value for start: expected a whole number from 1 to 2147483647, not ' +
      JSON.stringify(value));
  }
});

test('the panel\'s start frame field does what start= does, and refuses what start= refuses', async () => {
  const page = await openPage('?start=250');
  await waitFor(page, () => window.vexshard.state === 'card', 'the start card');
  await page.click('#settings');
  const field = () => page.$eval('#start-frame', (e) => e.value);
  const startFrame = () => page.evaluate(() => window.vexshard.startFrame);
  assert.equal(await field(), '250', 'the query\'s value shown');
  const enter = async (text) => {
    await page.$eval('#start-frame', (e, t) => {
      e.value = t;
      e.dispatchEvent(new Event('change'));
    }, text);
    return [await startFrame(), await field(), await page.$eval('#panel-message', (e) => e.textContent)];
  };
  const cases = [
    ['300', 300, '300', ''],
    ['0', 300, '300', 'Replays start at frame: expected a whole number from 1 to 2147483647, not "0"'],
    ['x', 300, '300', 'Replays start at frame: expected a whole number from 1 to 2147483647, not "x"'],
    ['', null, '', ''],
  ];
  for (const [text, frame, shown, message] of cases) {
    assert.deepEqual(await enter(text), [frame, shown, message], JSON.stringify(text));
  }
  await enter('3000');
  await page.keyboard.press('Escape');
  await (await page.$('#load-file')).uploadFile(path.join(dataDir, 'demos', 'spin.demo'));
  await waitFor(page, () => /watch the demo spin\.demo/.test(document.getElementById('card-text').textContent),
    'the demo offered');
  await page.click('#card');
  await waitFor(page, () => window.vexshard.picture !== null, 'the first picture');
  assert.ok(await framesRun(page) >= 3000, 'the first picture is of frame 3000 or later');
  await closeClean(page);
});

test('an unfocused page pauses with "pause when hidden" on, and plays on with it off', async () => {
  for (const pauses of [true, false]) {
    const page = await openPage();
    await waitFor(page, () => window.vexshard.state === 'card', 'the start card');
    if (!pauses) {
      await page.click('#settings');
      await page.click('#pause-hidden');
      await page.keyboard.press('Escape');
    }
    await page.click('#card');
    await waitForPlay(page);
    await page.evaluate(() => window.dispatchEvent(new Event('blur')));
    if (pauses) await waitFor(page, () => window.vexshard.paused, 'paused on blur');
    await sleep(100);
    const before = await framesRun(page);
    await sleep(400);
    assert.equal(await page.evaluate(() => window.vexshard.paused), pauses, `pauses: ${pauses}`);
    assert.equal((await framesRun(page)) > before, !pauses, `frames ran: ${!pauses}`);
    await page.evaluate(() => localStorage.clear());
    assert.deepEqual(page.problems, []);
    await page.close();
  }
});

test('an unpaced run (fps=0) is not paused by a hidden or unfocused page', async () => {
  fs.copyFileSync(path.join(dataDir, 'demos', 'spin.demo'), path.join(work, 'unpaced.demo'));
  const page = await openPage('?replay=demos/unpaced.demo&fps=0&autostart=1');
  await waitFor(page, () => window.vexshard.state === 'running' && window.vexshard.framesRun() > 0,
    'the run going');
  await setHidden(page, true);
  const during = await page.evaluate(() => {
    window.dispatchEvent(new Event('blur'));
    return [window.vexshard.state, window.vexshard.framesRun()];
  });
  assert.equal(during[0], 'running', 'hidden and unfocused during the run');
  assert.ok(during[1] < 21580, `at frame ${during[1]}`);
  // A paused run would hold here.
  await waitFor(page, () => window.vexshard.state === 'card', 'the run to its end');
  assert.equal(await page.evaluate(() => window.vexshard.paused), false);
  assert.equal((await page.evaluate(() => window.vexshard.finished)).status, 0);
  assert.deepEqual(page.problems, []);
  await page.close();
});

// The best runs start empty: other tests' games are kept too.
async function withoutBestRuns(page) {
  await page.evaluate(() => localStorage.removeItem('vexshard.bestRuns'));
  await page.reload();
  await waitFor(page, () => window.vexshard.state === 'card', 'the start card');
}

const bestNote = (page) => page.$eval('#best-note', (e) => e.textContent);

// The picture's pixels, copied out: { width, height, rgba } with rgba an array.
const pictureBytes = (page) => page.evaluate(() => {
  const { width, height, rgba } = window.vexshard.picture;
  return { width, height, rgba: [...rgba] };
});
// Where two pictures differ, as rows and columns from first to last: a notice in the lower left.
function noticeSpan(a, b) {
  let [top, bottom, left, right] = [Infinity, -1, Infinity, -1];
  for (let i = 0; i < a.rgba.length; i += 4) {
    if (a.rgba[i] === b.rgba[i] && a.rgba[i + 1] === b.rgba[i + 1] && a.rgba[i + 2] === b.rgba[i + 2]) continue;
    const [x, y] = [(i / 4) % a.width, Math.floor(i / 4 / a.width)];
    [top, bottom, left, right] = [Math.min(top, y), Math.max(bottom, y), Math.min(left, x), Math.max(right, x)];
  }
  return { rows: top >= a.height - 14 && bottom <= a.height - 3, columns: [left >= 2, Math.floor((right - 4) / 8) + 1] };
}
// The same for a notice of this text: 8 pixels a character and a border of 2, at the lower left.
const noticeSpanOf = (text) => ({ rows: true, columns: [true, text.length] });

test('after a game on the page, best() holds the run, also after a reload, and Watch replays it', async () => {
  const page = await openPage();
  await withoutBestRuns(page);
  assert.deepEqual(await page.evaluate(() => window.vexshard.best()), []);
  await page.click('#card');
  await waitForPlay(page);
  // Fire, then Left a few frames later: the ship spins and fires, and hits rocks.
  await page.keyboard.down('Space');
  await sleep(100);
  await page.keyboard.down('ArrowLeft');
  await sleep(4000);
  await page.keyboard.up('ArrowLeft');
  await page.keyboard.up('Space');
  // Held until the farewell, so it is read whatever the game is doing when it comes.
  await page.keyboard.down('Escape');
  await waitFor(page, () => window.vexshard.state === 'farewell', 'the farewell');
  await page.keyboard.up('Escape');
  const farewellText = await screenText(page);
  const [, level, score] = farewellText.match(/You ended at level\s+(\d+)\s+with a score of\s+(\d+)/);
  // Kept while the farewell is held, the line shows over it, as in the window.
  await waitFor(page, () => document.getElementById('best-note').textContent === 'A best run: #1 of 1',
    'the run kept at its farewell');
  await sleep(300);
  const withNotice = await pictureBytes(page);
  assert.equal(await state(page), 'farewell', 'still held');
  assert.equal(await screenText(page), farewellText, 'the game\'s own screen untouched');
  await page.keyboard.press('KeyA', { delay: 50 });
  const result = await page.evaluate(() => window.vexshard.finished);
  assert.deepEqual(noticeSpan(withNotice, await pictureBytes(page)), noticeSpanOf('A best run: #1 of 1'),
    'the notice over the farewell, then gone');
  const frames = Number(result.demo.match(/^end (\d+)$/m)[1]);
  await waitFor(page, async () => (await window.vexshard.best()).length === 1, 'the run kept');
  const [kept] = await page.evaluate(() => window.vexshard.best());
  assert.deepEqual({ ...kept, date: undefined },
    { rank: 1, score: Number(score), level: Number(level), frames, date: undefined });
  assert.ok(Number(score) > 0, 'the game scored');
  assert.match(kept.date, /^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d$/);
  assert.equal(await bestNote(page), 'A best run: #1 of 1');
  await page.reload();
  await waitFor(page, () => window.vexshard.state === 'card', 'the start card again');
  assert.deepEqual(await page.evaluate(() => window.vexshard.best()), [kept], 'kept across a reload');
  await page.click('#best-open');
  assert.equal(await state(page), 'card', 'the button starts no game');
  await page.keyboard.press('Space', { delay: 50 });
  assert.equal(await state(page), 'card', 'nor a key while the best runs show');
  await page.keyboard.press('Escape', { delay: 50 });
  assert.equal(await page.$eval('#best', (e) => e.hidden), true, 'Esc closes them');
  await page.click('#best-open');
  await waitFor(page, () => document.querySelectorAll('#best-table tbody tr').length > 0, 'the runs listed');
  const rows = await page.$$eval('#best-table tbody tr', (trs) => trs.map((tr) =>
    [...tr.cells].map((cell) => cell.textContent)));
  assert.deepEqual(rows, [['1', score, level, String(frames), kept.date.replace('T', ' '), 'WatchShareSave demo']]);
  const [watch, share, save] = await page.$$('#best-table tbody button');
  // Save demo downloads the kept demo, the game's own, through a link to a blob.
  await page.evaluate(() => {
    window.savedDemos = [];
    HTMLAnchorElement.prototype.click = function keep() {
      if (this.download) window.savedDemos.push(fetch(this.href).then((r) => r.text()));
    };
  });
  await save.click();
  await waitFor(page, () => window.savedDemos.length === 1, 'the download');
  assert.equal(await page.evaluate(() => window.savedDemos[0]), result.demo);
  await share.click();
  const link = await page.$eval('#best-share-link', (e) => e.href);
  assert.ok(link.startsWith(server.url + 'index.html#demo=z1.'), link.slice(0, 80));
  const watcher = await openPage(link.slice(link.indexOf('#')));
  await waitFor(watcher, () => window.vexshard.state === 'card', 'the shared link\'s card');
  assert.match(await watcher.$eval('#card-text', (e) => e.textContent), /watch this run/i);
  assert.equal(await watcher.$eval('#card-error', (e) => e.hidden), true);
  await watcher.close();
  await watch.click();
  await waitFor(page, () => window.vexshard.state === 'running' && window.vexshard.framesRun() > 30,
    'the kept run replaying');
  await page.keyboard.press('Escape', { delay: 100 });
  await waitFor(page, () => window.vexshard.state === 'farewell', 'the replay\'s farewell');
  await page.evaluate(() => localStorage.clear());
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('a shared run joins the best runs when watched to its end; one whose demo does not prove its farewell does not', async () => {
  const helper = await openPage();
  await withoutBestRuns(helper);
  const spin = fs.readFileSync(path.join(dataDir, 'demos', 'spin.demo'), 'utf8');
  const link = '#demo=z1.' + await packedText(helper, spin);
  await helper.close();
  fs.writeFileSync(path.join(work, 'shared-best.demo'), spin);
  const spinTrace = nativeTrace('shared-best.demo');
  const last = JSON.parse(spinTrace.trimEnd().split('\n').at(-1));
  // Watched in part, the farewell's score is not the one its demo replays to.
  const cut = await openPage(link);
  await waitFor(cut, () => window.vexshard.state === 'card', 'the card');
  await cut.click('#card');
  await waitFor(cut, () => window.vexshard.framesRun() > 30, 'the shared run playing');
  await cut.keyboard.press('Escape', { delay: 100 });
  await waitFor(cut, () => window.vexshard.state === 'farewell', 'the farewell');
  await cut.keyboard.press('KeyA', { delay: 50 });
  await waitFor(cut, () => document.getElementById('best-note').textContent !== '', 'the verdict');
  assert.match(await bestNote(cut), new RegExp(`^This run was not kept: its demo replays to a score of ${last.score} at level ${last.level} in ${last.frame} frames, not \\d+ at level \\d+ in \\d+$`));
  assert.deepEqual(await cut.evaluate(() => window.vexshard.best()), []);
  await cut.close();
  // Watched to its end (unpaced), it enters with the native score, level and frames.
  const whole = await openPage('?fps=0' + link);
  await waitFor(whole, () => window.vexshard.state === 'card', 'the card');
  await whole.click('#card');
  await waitFor(whole, () => window.vexshard.state === 'farewell', 'the farewell', 60000);
  await whole.keyboard.press('KeyA', { delay: 50 });
  await waitFor(whole, async () => (await window.vexshard.best()).length === 1, 'the run kept');
  const [kept] = await whole.evaluate(() => window.vexshard.best());
  assert.deepEqual([kept.score, kept.level, kept.frames], [last.score, last.level, last.frame]);
  // The same proof, for anyone checking a claimed score; text that is no demo proves nothing.
  assert.deepEqual(await whole.evaluate((text) => window.vexshard.proveRun(text), spin),
    { score: last.score, level: last.level, frames: last.frame });
  assert.match((await whole.evaluate(() => window.vexshard.proveRun('hello'))).problem,
    /^demo:1: expected "vexshard-demo 1"/);
  await whole.evaluate(() => localStorage.clear());
  assert.deepEqual(whole.problems, []);
  await whole.close();
});

test('best runs rank by score, then fewer frames, then the earlier run, and ten are kept', async () => {
  const page = await openPage();
  await waitFor(page, () => window.vexshard.state === 'card', 'the start card');
  const kept = (runs) => page.evaluate((r) => {
    localStorage.setItem('vexshard.bestRuns', JSON.stringify(r.map((run, i) =>
      ({ level: 1, date: '2027-01-01T00:00:00', name: 'run-' + i, demo: 'z1.', ...run }))));
    // Stored as they stand: these runs' demos prove nothing.
    return window.vexshard.best({ recheck: false }).then((b) => b.map((run) => run.score + '/' + run.frames + '/' + run.date.slice(-2)));
  }, runs);
  // The same second goes by the name, the moment it was kept; what is no kept run is left out.
  assert.deepEqual(await kept([{ score: 500, frames: 900 }, { score: 500, frames: 800, date: '2027-01-01T00:00:05' },
    { score: 500, frames: 800, date: '2027-01-01T00:00:04' }, { score: 900, frames: 999 },
    { score: 'x', frames: 1 }, { score: 500, frames: 800, date: '2027-01-01T00:00:04', name: 'run-9' },
    { score: 500, frames: 800, date: 'yesterday' }, { score: 700, frames: 1, name: 'run-0' }]),
  ['900/999/00', '500/800/04', '500/800/04', '500/800/05', '500/900/00']);
  assert.deepEqual(await page.evaluate(async () => (await window.vexshard.best({ recheck: false })).map((run) => run.rank)), [1, 2, 3, 4, 5]);
  // A game scoring nothing enters below nine better runs, but not below ten.
  for (const [better, entered] of [[10, false], [9, true]]) {
    const runs = Array.from({ length: better }, (_, i) => ({ score: 1000 + i, frames: 100 }));
    await kept(runs);
    await page.goto(server.url + 'index.html?fps=0&frames=200&autostart=1');
    const result = await page.evaluate(() => window.vexshard.finished);
    assert.equal(result.status, 0, result.message);
    const unchecked = () => window.vexshard.best({ recheck: false });
    if (entered) {
      await waitFor(page, async () => (await window.vexshard.best({ recheck: false })).length === 10, 'the game kept as tenth');
    } else {
      await sleep(500);
    }
    const best = await page.evaluate(unchecked);
    assert.equal(best.length, 10);
    assert.equal(best.at(-1).score === 0, entered, `with ${better} better runs`);
    assert.equal(await bestNote(page), entered ? 'A best run: #10 of 10' : '');
  }
  await page.evaluate(() => localStorage.clear());
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('the best runs are proved again as they are listed; one that no longer proves is left out, named once, and dropped', async () => {
  const page = await openPage();
  await waitFor(page, () => window.vexshard.state === 'card', 'the start card');
  const warnings = [];
  page.on('console', (message) => {
    if (['warn', 'warning'].includes(message.type())) warnings.push(message.text());
  });
  const spin = fs.readFileSync(path.join(dataDir, 'demos', 'spin.demo'), 'utf8');
  fs.writeFileSync(path.join(work, 'listed-best.demo'), spin);
  const last = JSON.parse(nativeTrace('listed-best.demo').trimEnd().split('\n').at(-1));
  const proved = { score: last.score, level: last.level, frames: last.frame };
  const cases = [
    { name: 'run-1', what: 'its own demo', demo: spin, kept: true },
    { name: 'run-2', what: 'its demo edited', demo: spin.replace('2 4b', '2 4d'), why: /^its demo replays to a score of \d+ at level \d+ in \d+ frames, not /u },
    { name: 'run-3', what: 'its score edited', demo: spin, score: last.score + 100, why: /, not \d+ at level \d+ in \d+$/u },
    { name: 'run-4', what: 'its packing damaged', packed: 'z1.@@', why: /^its demo cannot be unpacked: the link is cut or changed$/u },
  ];
  const stored = [];
  for (const c of cases) {
    const demo = c.packed || 'z1.' + await packedText(page, c.demo);
    stored.push({ ...proved, score: c.score ?? proved.score, date: '2027-01-01T00:00:00', name: c.name, demo });
  }
  await page.evaluate((runs) => localStorage.setItem('vexshard.bestRuns', JSON.stringify(runs)), stored);
  const listed = await page.evaluate(() => window.vexshard.best());
  assert.deepEqual(listed, [{ rank: 1, ...proved, date: '2027-01-01T00:00:00' }]);
  // The console's lines reach the test a moment later.
  for (let waited = 0; warnings.length < cases.length - 1 && waited < 5000; waited += 50) await sleep(50);
  for (const c of cases.filter((k) => !k.kept)) {
    const named = warnings.filter((line) => line.includes('(' + c.name + ','));
    assert.equal(named.length, 1, c.what + ': ' + warnings.join('\n'));
    assert.match(named[0].replace(/^.* left out: /u, ''), c.why, c.what);
  }
  const names = () => JSON.parse(localStorage.getItem('vexshard.bestRuns')).map((run) => run.name);
  assert.deepEqual(await page.evaluate(names), ['run-1'], 'the others leave the storage');
  // The dialog lists the same, and nothing is named twice.
  await page.click('#best-open');
  await waitFor(page, () => document.querySelectorAll('#best-table tbody tr').length > 0, 'the runs listed');
  assert.equal(await page.$$eval('#best-table tbody tr', (rows) => rows.length), 1);
  await sleep(200);
  assert.equal(warnings.length, cases.length - 1);
  await closeClean(page);
});

test('a best run the storage refuses is not kept, the card says why, and the page goes on', async () => {
  const page = await openPage();
  await withoutBestRuns(page);
  const cases = [
    { what: 'its quota', error: ['The quota has been exceeded.', 'QuotaExceededError'],
      why: 'QuotaExceededError: The quota has been exceeded.' },
    { what: 'a policy', error: ['', 'SecurityError'], why: 'SecurityError' },
  ];
  for (const c of cases) {
    await page.evaluate((e) => {
      Storage.prototype.setItem = () => { throw new DOMException(...e); };
    }, c.error);
    await page.click('#card');
    await waitForPlay(page);
    await page.keyboard.press('Escape', { delay: 100 });
    await waitFor(page, () => window.vexshard.state === 'farewell', c.what + ': the farewell');
    await waitFor(page, () => document.getElementById('best-note').textContent !== '', c.what + ': the verdict');
    assert.equal(await bestNote(page), 'This run was not kept: the browser\'s storage refused it (' + c.why + ')', c.what);
    await page.keyboard.press('KeyA', { delay: 50 });
    await waitFor(page, () => window.vexshard.state === 'card', c.what + ': the card');
    assert.equal(await page.$eval('#card-text', (e) => e.textContent), 'Click or press any key to start a new game.');
    assert.equal(await page.$eval('#save', (e) => e.disabled), false, c.what + ': the demo still saveable');
    assert.deepEqual(await page.evaluate(() => window.vexshard.best()), [], c.what);
  }
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('a gamepad starts a game from the card and leaves the farewell, each on a fresh press', async () => {
  const page = await openPage('', { gamepads: true });
  await waitFor(page, () => window.vexshard.state === 'card', 'the start card');
  const cardLine = () => page.$eval('#card-text', (e) => e.textContent);
  assert.equal(await cardLine(), 'Click or press any key to start.', 'no pad');
  await setPad(page, {});
  await waitFor(page, () => document.getElementById('card-text').textContent === 'Press A or Start to begin.', 'the pad\'s offer');
  const start = 9;
  const cases = [{ what: 'A', button: 0 }, { what: 'Start', button: start }];
  for (const c of cases) {
    await setPad(page, { buttons: { [c.button]: 1 } });
    await sleep(200);
    assert.equal(await state(page), 'card', c.what + ': a game starts as the button is let go');
    await setPad(page, {});
    await waitFor(page, () => window.vexshard.state === 'running', c.what + ': running');
    await waitForPlay(page);
    const held = await framesRun(page);
    await sleep(300);
    assert.equal(await state(page), 'running', c.what + ': the game plays on');
    assert.ok(await framesRun(page) > held, c.what + ': frames run');
    // Start ends the game; held, then let go, it does not leave the farewell.
    await setPad(page, { buttons: { [start]: 1 } });
    await waitFor(page, () => window.vexshard.state === 'farewell', c.what + ': the farewell');
    await setPad(page, {});
    await sleep(300);
    assert.equal(await state(page), 'farewell', c.what + ': the press that ended the game stays there');
    await setPad(page, { buttons: { 1: 1 } });
    await sleep(100);
    await setPad(page, {});
    await waitFor(page, () => window.vexshard.state === 'card', c.what + ': B leaves the farewell');
    assert.equal(await cardLine(), 'Press A or Start to start a new game.', c.what);
  }
  await setPad(page, null);
  await waitFor(page, () => document.getElementById('card-text').textContent === 'Click or press any key to start a new game.',
    'the keys\' offer once the pad is gone');
  await closeClean(page);
});

test('the card\'s key hint is built from the bindings, today\'s text by default', async () => {
  const page = await openPage();
  const hint = async (kept) => {
    await page.evaluate((k) => localStorage.setItem('vexshard.bindings', JSON.stringify({ keys: k, gamepad: {} })), kept);
    await page.reload();
    await waitFor(page, () => window.vexshard.state === 'card', 'the start card');
    return page.$eval('#card-keys', (e) => e.innerHTML);
  };
  const own = 'Alt+Enter or F11: fullscreen. Ctrl+F8: sound off and on. F1: the keys.';
  const cases = [
    { what: 'the defaults', kept: {}, play: 'Arrows turn and thrust, Space fires, Esc ends the game.' },
    { what: 'fire rebound', kept: { fire: ['F'] }, play: 'Arrows turn and thrust, F fires, Esc ends the game.' },
    { what: 'steering rebound', kept: { left: ['A'], right: ['D'], thrust: ['W', 'Up'] },
      play: 'A and D turn, W thrusts, Space fires, Esc ends the game.' },
    { what: 'end rebound, fire unbound', kept: { end: ['Q'], fire: [] }, play: 'Arrows turn and thrust, Q ends the game.' },
    { what: 'the page\'s own keys', kept: { fullscreen: ['F11'], mute: ['M', 'Ctrl+F8'] },
      play: 'Arrows turn and thrust, Space fires, Esc ends the game.', own: 'F11: fullscreen. M or Ctrl+F8: sound off and on. F1: the keys.' },
  ];
  for (const c of cases) assert.equal(await hint(c.kept), c.play + '<br>' + (c.own || own), c.what);
  // A change in the panel shows at once; Reset to defaults brings today's text back.
  await hint({ mute: ['M'] });
  await page.click('#settings');
  await page.click('#bindings tr[data-action="fire"] td[data-table="keys"] button:not(.add)');
  assert.equal(await page.$eval('#card-keys', (e) => e.innerHTML),
    'Arrows turn and thrust, Esc ends the game.<br>Alt+Enter or F11: fullscreen. M: sound off and on. F1: the keys.');
  await page.click('#reset');
  assert.equal(await page.$eval('#card-keys', (e) => e.innerHTML), cases[0].play + '<br>' + own);
  await closeClean(page);
});
