// The page around the game: the start card, the canvas, keys and touch buttons, the audio
// path, demos, and the replay hook (query parameters and window.vexshard) that tests use.
'use strict';

(() => {
  const speakerRate = 48000;
  const gameKeys = new Set(['ArrowLeft', 'ArrowRight', 'ArrowUp', 'Space', 'Escape']);
  const shortestTouchSeconds = 0.05; // a tap is held until the game has read it
  const escHoldSeconds = 0.7; // the touch Esc ends a game only when held, never by a stray tap
  const toolbarIdleSeconds = 3; // the toolbar leaves the picture after this long without a pointer

  const $ = (id) => document.getElementById(id);
  const canvas = $('screen');
  const card = $('card');
  const cardText = $('card-text');
  const cardError = $('card-error');
  const saveButton = $('save');
  const muteButton = $('mute');
  const pauseButton = $('pause');
  const pauseHiddenBox = $('pause-hidden');
  const volumeSlider = $('volume');
  const loadLabel = $('load');
  const shareButton = $('share');

  // The replay hook.
  const params = new URLSearchParams(location.search);
  const hook = {
    replay: params.get('replay'),
    frames: params.get('frames'),
    fps: params.get('fps'),
    trace: params.get('trace') === '1',
    start: params.get('start'),
    autostart: params.get('autostart') === '1',
  };

  let resolveFinished;
  const vexshard = {
    // The first run's result; `result` holds the last finished run's.
    finished: new Promise((resolve) => { resolveFinished = resolve; }),
    result: null,
    audio: { count: 0, peak: 0 },
    // performance.now() when a run first showed a picture (the title).
    firstPictureMs: null,
    state: 'loading',
    // True while play is held between frames (P, Pause, the button, a hidden page).
    paused: false,
    // True while the engine keeps the sound off: muted, fast-forwarding a replay, or running
    // the frames before its start frame unseen.
    silent: false,
    // A replay is shown from this frame on, as --start-frame does (null: from the start);
    // set it with setStartFrame().
    get startFrame() { return startFrame; },
    setStartFrame: (value) => setStartFrame(value),
    // The listener's volume, 0 to 100 percent in steps of 10 (kept in localStorage).
    volume: 100,
    // The last picture shown, at native size: { width, height, rgba }.
    picture: null,
    // The visible page's text cells, 25 lines (during a run).
    screenText: () => engine.UTF8ToString(engine._vexScreenText()),
    // Frames of play run so far in this program start.
    framesRun: () => engine._vexFramesRun(),
    frameSeconds: (demoText, frames) => withText(demoText, (text) => engine._vexFrameSeconds(text, frames)),
    // The timing record of play in real time, as --timing writes it but on performance.now()
    // in milliseconds: { frame, scanCode, read, shown } a frame (shown null for a frame not
    // drawn), and keyDown, the timeStamp of the first keydown that frame was the first to
    // read, so shown - keyDown is the key's latency. The last frames of this run or the last.
    timing: () => timingRecords.map((record) => ({ ...record })),
    // A promise of the best runs kept on this page, best first: [{ rank, score, level, frames,
    // date }], the date local, in ISO 8601. Each is proved again, as --best does natively;
    // { recheck: false } gives the stored list as it stands, unproved.
    best: async ({ recheck = true } = {}) => (recheck ? await checkedBestRuns() : storedBestRuns())
      .map((run, i) => ({ rank: i + 1, score: run.score, level: run.level, frames: run.frames, date: run.date })),
    // A demo's proof, as a best run gets it: { score, level, frames } of the farewell its
    // replay reaches, unpaced and undrawn, or { problem }; anyone can check a claimed score.
    proveRun: (demoText) => proveRun(demoText),
    // The picture's rectangle in CSS pixels (null before the first picture).
    pictureRect,
    // A promise of a link to this page that replays the last run (null before one).
    shareLink: () => (lastDemo ? shareLinkFor(new TextEncoder().encode(lastDemo)) : Promise.resolve(null)),
  };
  window.vexshard = vexshard;

  let engine = null;

  // Calls into the engine go straight to its exports: while a run waits, ccall would hand back
  // a promise tied to that run's wait.
  function withText(text, use) {
    const size = engine.lengthBytesUTF8(text) + 1;
    const pointer = engine._malloc(size);
    try {
      engine.stringToUTF8(text, pointer, size);
      return use(pointer);
    } finally {
      engine._free(pointer);
    }
  }
  // Bytes copied into the engine's memory for as long as use() runs (no NUL is added).
  function withBytes(bytes, use) {
    const pointer = engine._malloc(Math.max(1, bytes.length));
    try {
      engine.HEAPU8.set(bytes, pointer);
      return use(pointer);
    } finally {
      engine._free(pointer);
    }
  }

  // A demo's bytes as the engine would take them: a file beyond the cap is cut one byte past
  // it, which is enough for the native message.
  const demoCut = (bytes) => bytes.subarray(0, engine._vexDemoByteLimit() + 1);

  // The native reader's verdict: '' when the demo would replay, else its message.
  function demoVerdict(bytes, name) {
    return withBytes(bytes, (pointer) => withText(name, (text) =>
      engine.UTF8ToString(engine._vexDemoVerdict(pointer, bytes.length, text))));
  }

  let demoBytes = null; // the demo the card offers (a Uint8Array), or null to play
  let demoName = '';
  let demoFile = ''; // the demo's name in the engine's messages
  let lastDemo = '';
  let muted = false;
  let started = false;

  // ---- The canvas: the engine sends native pixels and where to put them.
  const pageCanvas = document.createElement('canvas');
  const enlarged = document.createElement('canvas');
  const pageContext = pageCanvas.getContext('2d');
  const enlargedContext = enlarged.getContext('2d');
  const screenContext = canvas.getContext('2d', { alpha: false });
  let pageImage = null;
  let lastLayout = null;
  // 'sharp': whole factors, then a smooth final scale; 'nearest': plain (a setting).
  let pictureFilter = 'sharp';

  function fitCanvas() {
    const ratio = window.devicePixelRatio || 1;
    canvas.width = Math.max(1, Math.round(canvas.clientWidth * ratio));
    canvas.height = Math.max(1, Math.round(canvas.clientHeight * ratio));
    if (pageImage) drawPicture(lastLayout);
  }

  function drawPicture(layout) {
    if (!layout) return;
    const [ew, eh, x, y, w, h] = layout;
    if (enlarged.width !== ew || enlarged.height !== eh) {
      enlarged.width = ew;
      enlarged.height = eh;
    }
    enlargedContext.imageSmoothingEnabled = false;
    enlargedContext.drawImage(pageCanvas, 0, 0, ew, eh);
    screenContext.fillStyle = '#000';
    screenContext.fillRect(0, 0, canvas.width, canvas.height);
    screenContext.imageSmoothingEnabled = pictureFilter === 'sharp';
    screenContext.imageSmoothingQuality = 'high';
    screenContext.drawImage(enlarged, x, y, w, h);
  }

  function present(rgba, width, height, ew, eh, x, y, w, h) {
    if (!pageImage || pageImage.width !== width || pageImage.height !== height) {
      pageCanvas.width = width;
      pageCanvas.height = height;
      pageImage = pageContext.createImageData(width, height);
    }
    pageImage.data.set(rgba);
    pageContext.putImageData(pageImage, 0, 0);
    lastLayout = [ew, eh, x, y, w, h];
    drawPicture(lastLayout);
    vexshard.picture = { width, height, rgba: pageImage.data };
    if (vexshard.firstPictureMs === null) vexshard.firstPictureMs = performance.now();
  }

  // ---- The replay viewer: the engine's play control, as in the window. P pauses, Right steps
  // while paused, Tab held fast-forwards, Esc ends the replay's play; start= runs the frames
  // before it unseen.
  const largestFrame = 2147483647;
  let startFrame = null;

  // A frame number as --start-frame takes it (a whole number from 1), or null for none; ''
  // when taken, else why not.
  function setStartFrame(value) {
    if (value === null || value === undefined) {
      startFrame = null;
      return '';
    }
    const text = String(value);
    if (!/^[1-9][0-9]{0,9}$/.test(text) || Number(text) > largestFrame) {
      return 'expected a whole number from 1 to ' + largestFrame + ', not ' + JSON.stringify(text);
    }
    startFrame = Number(text);
    return '';
  }

  // The panel's field does what start= does; empty is none.
  const startFrameField = $('start-frame');
  startFrameField.addEventListener('change', () => {
    const text = startFrameField.value.trim();
    const problem = setStartFrame(text === '' ? null : text);
    panelMessage.textContent = problem ? 'Replays start at frame: ' + problem : '';
    if (problem) startFrameField.value = startFrame === null ? '' : String(startFrame);
  });

  const soundOff = (off) => { vexshard.silent = off; };
  const report = (line) => console.info('vexshard: ' + line);

  // ---- The timing record.
  const mostTimingRecords = 36000; // ten minutes of play
  let timingRecords = [];
  // Keydowns handed to the engine and not yet read: the first frame whose read follows the
  // handler's moment reads them (the engine takes keys before each frame it runs).
  let unreadKeyDowns = [];

  function frameTiming(frame, scanCode, read, shown) {
    const record = { frame, scanCode, read, shown };
    const readNow = unreadKeyDowns.filter((key) => key.handled <= read);
    if (readNow.length > 0) {
      record.keyDown = readNow[0].timeStamp;
      unreadKeyDowns = unreadKeyDowns.slice(readNow.length);
    }
    timingRecords.push(record);
    const over = timingRecords.length - mostTimingRecords;
    if (over > 0) timingRecords.splice(0, over);
  }

  // Where the last picture lies on the page, in CSS pixels.
  function pictureRect() {
    if (!lastLayout) return null;
    const [, , x, y, w, h] = lastLayout;
    const box = canvas.getBoundingClientRect();
    const scale = box.width / canvas.width;
    const left = box.left + x * scale;
    const top = box.top + y * scale;
    return { left, top, width: w * scale, height: h * scale, right: left + w * scale, bottom: top + h * scale };
  }

  // ---- The audio path.
  // speaker-worklet.js, loaded before this script, hands the page its queue.
  const { SampleQueue } = window;
  let audioContext = null;
  let speakerNode = null;
  let fallbackQueue = null;
  let volumeNode = null; // the listener's volume, after the speaker
  const waitingChunks = [];

  function openAudio() {
    if (audioContext) {
      audioContext.resume();
      return;
    }
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    try {
      audioContext = new Context({ sampleRate: speakerRate });
    } catch (error) {
      audioContext = new Context();
    }
    if (audioContext.audioWorklet) {
      audioContext.audioWorklet.addModule('speaker-worklet.js').then(() => {
        speakerNode = new AudioWorkletNode(audioContext, 'vexshard-speaker');
        speakerNode.connect(audioOutput());
        for (const chunk of waitingChunks.splice(0)) speakerNode.port.postMessage(chunk);
      }, (error) => showError('No sound: ' + error));
    } else {
      fallbackQueue = new SampleQueue(audioContext.sampleRate);
      const processor = audioContext.createScriptProcessor(2048, 0, 1);
      processor.onaudioprocess = (event) => fallbackQueue.fill(event.outputBuffer.getChannelData(0));
      processor.connect(audioOutput());
    }
    audioContext.resume();
  }

  // The path's last step, so the samples (and their figures) stay as the engine made them.
  function audioOutput() {
    volumeNode = audioContext.createGain();
    volumeNode.gain.value = vexshard.volume / 100;
    volumeNode.connect(audioContext.destination);
    return volumeNode;
  }

  // 48 kHz samples to the context's rate (most browsers grant 48 kHz, so this is a copy).
  function toContextRate(samples) {
    const step = speakerRate / audioContext.sampleRate;
    const out = new Float32Array(Math.floor(samples.length / step));
    for (let i = 0; i < out.length; ++i) out[i] = samples[Math.floor(i * step)] / 32768;
    return out;
  }

  function pushAudio(samples) {
    if (!audioContext) return;
    let peak = vexshard.audio.peak;
    for (let i = 0; i < samples.length; ++i) {
      const magnitude = Math.abs(samples[i]);
      if (magnitude > peak) peak = magnitude;
    }
    vexshard.audio.peak = peak;
    vexshard.audio.count += samples.length;
    const chunk = toContextRate(samples);
    if (speakerNode) speakerNode.port.postMessage(chunk, [chunk.buffer]);
    else if (fallbackQueue) fallbackQueue.push(chunk);
    else if (waitingChunks.length < 100) waitingChunks.push(chunk);
  }

  // ---- The card and the buttons.
  function showCard(text, error) {
    cardText.textContent = text;
    cardError.hidden = !error;
    cardError.textContent = error || '';
    card.hidden = false;
  }

  function showError(message) {
    cardError.hidden = false;
    cardError.textContent = message;
    card.hidden = false;
  }

  // The card's offer, in the words of the player's input: a gamepad, touch, or keys and mouse.
  let offered = 'start';
  function startLine() {
    if (padConnected()) return 'Press A or Start to ' + (offered === 'start' ? 'begin' : offered) + '.';
    return (touchMode ? 'Tap to ' : 'Click or press any key to ') + offered + '.';
  }

  function offerStart(error) {
    vexshard.state = 'card';
    offered = started ? 'start a new game' : 'start';
    if (demoBytes) offered = demoName === 'this run' ? 'watch this run' : 'watch the demo ' + demoName;
    showCard(startLine(), error);
  }

  function toggleFullscreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else if (document.documentElement.requestFullscreen) {
      document.documentElement.requestFullscreen().catch(() => {});
    }
  }

  function toggleMute() {
    if (vexshard.state === 'running' || vexshard.state === 'farewell') {
      engine._vexToggleMute();
    } else {
      muteChanged(!muted);
    }
  }

  function muteChanged(isMuted) {
    muted = isMuted;
    muteButton.textContent = muted ? 'Unmute' : 'Mute';
  }

  // ---- Pause: the engine holds play between frames; the pause key reaches it through the
  // bindings, and it tells the page of every change.
  const pauseHiddenKey = 'vexshard.pauseWhenHidden';
  function storedSetting(key) {
    try {
      return localStorage.getItem(key);
    } catch (error) {
      return null; // storage refused (a private window's policy): the default holds
    }
  }
  function storeSetting(key, value) {
    try {
      localStorage.setItem(key, value);
    } catch (error) {
      // not kept, as above
    }
  }
  pauseHiddenBox.checked = storedSetting(pauseHiddenKey) !== '0';
  pauseHiddenBox.addEventListener('change', () => {
    storeSetting(pauseHiddenKey, pauseHiddenBox.checked ? '1' : '0');
  });

  // ---- Volume: the engine's volume keys (through the bindings) and the slider.
  const volumeKey = 'vexshard.volume';
  const volumeStep = 10;
  function setVolume(percent) {
    const volume = Math.min(100, Math.max(0, Math.round(percent / volumeStep) * volumeStep));
    vexshard.volume = volume;
    volumeSlider.value = String(volume);
    if (volumeNode) volumeNode.gain.value = volume / 100;
    storeSetting(volumeKey, String(volume));
  }
  const storedVolume = storedSetting(volumeKey);
  setVolume(storedVolume !== null && /^[0-9]+$/.test(storedVolume) ? Number(storedVolume) : 100);
  volumeSlider.addEventListener('input', () => setVolume(Number(volumeSlider.value)));
  // The engine shows the volume it is now in a notice.
  const changeVolume = (delta) => {
    setVolume(vexshard.volume + delta);
    return vexshard.volume;
  };

  function setPaused(paused) {
    if (vexshard.state === 'running') engine._vexSetPaused(paused ? 1 : 0);
  }

  function pausedChanged(paused) {
    vexshard.paused = paused;
    pauseButton.textContent = paused ? 'Resume' : 'Pause';
  }

  // A hidden or unfocused page pauses a paced run; an unpaced one (fps=0) has no real time to
  // lose.
  function pauseWhenAway() {
    if (pauseHiddenBox.checked && hook.fps !== '0') setPaused(true);
  }

  // A download named by the moment: vexshard-YYYYMMDD-HHMMSS.ending.
  function download(blob, ending) {
    const stamp = new Date().toISOString().replace(/[-:]/g, '').replace('T', '-').slice(0, 15);
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = 'vexshard-' + stamp + '.' + ending;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 1000);
  }
  const downloadDemo = (text) => download(new Blob([text], { type: 'text/plain' }), 'demo');
  const saveDemo = () => downloadDemo(lastDemo);
  // The picture as the page shows it.
  const saveScreenshot = () => canvas.toBlob((blob) => blob && download(blob, 'png'));

  // A file that is no demo is refused at once; the card's offer and the last game's demo stay.
  function takeDemo(file) {
    if (!file || vexshard.state !== 'card') return;
    file.slice(0, engine._vexDemoByteLimit() + 1).arrayBuffer().then((buffer) => {
      if (vexshard.state !== 'card') return;
      const bytes = new Uint8Array(buffer);
      const verdict = demoVerdict(bytes, file.name);
      if (verdict) {
        showError(verdict);
        return;
      }
      demoBytes = bytes;
      demoName = file.name;
      demoFile = file.name;
      offerStart();
    });
  }

  // ---- Shared runs: the demo in the link's fragment, which no request carries to a server.
  // The format tag names the packing: deflate-raw, then base64url.
  const shareTag = 'z1.';

  async function packed(bytes, format, compress) {
    const stream = new Blob([bytes]).stream()
      .pipeThrough(compress ? new CompressionStream(format) : new DecompressionStream(format));
    // Unpacking stops one byte past the demo cap, which is enough for the native message.
    const limit = compress ? Infinity : engine._vexDemoByteLimit() + 1;
    const chunks = [];
    let size = 0;
    const reader = stream.getReader();
    while (size < limit) {
      const { done, value } = await reader.read();
      if (done) break;
      chunks.push(value);
      size += value.length;
    }
    reader.cancel().catch(() => {});
    const out = new Uint8Array(size);
    let at = 0;
    for (const chunk of chunks) {
      out.set(chunk, at);
      at += chunk.length;
    }
    return out.subarray(0, Math.min(size, limit));
  }

  async function shareLinkFor(bytes) {
    const deflated = await packed(bytes, 'deflate-raw', true);
    let binary = '';
    for (let i = 0; i < deflated.length; i += 0x8000) {
      binary += String.fromCharCode.apply(null, deflated.subarray(i, i + 0x8000));
    }
    const text = btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
    return location.origin + location.pathname + '#demo=' + shareTag + text;
  }

  // The demo of a #demo= fragment; throws with what is wrong with the link.
  async function sharedDemo(value) {
    if (!value.startsWith(shareTag)) throw new Error('not a link this page makes');
    const text = value.slice(shareTag.length);
    if (!/^[A-Za-z0-9_-]*$/.test(text) || text.length % 4 === 1) throw new Error('the link is cut or changed');
    const binary = atob(text.replace(/-/g, '+').replace(/_/g, '/'));
    const bytes = Uint8Array.from(binary, (c) => c.charCodeAt(0));
    try {
      return await packed(bytes, 'deflate-raw', false);
    } catch (error) {
      throw new Error('the link is cut or changed');
    }
  }

  // Offers the run of the page's #demo= fragment, or says on the card why it cannot.
  async function takeSharedRun() {
    const value = new URLSearchParams(location.hash.slice(1)).get('demo');
    shareProblem = '';
    if (value === null || hook.replay) return;
    let verdict;
    try {
      const bytes = await sharedDemo(value);
      verdict = demoVerdict(bytes, 'link');
      if (!verdict) {
        demoBytes = bytes;
        demoName = 'this run';
        demoFile = 'link';
        return;
      }
    } catch (error) {
      verdict = error.message;
    }
    demoBytes = null;
    shareProblem = 'This link\'s run cannot be replayed: ' + verdict;
  }
  let shareProblem = '';
  window.addEventListener('hashchange', () => {
    if (vexshard.state !== 'card') return;
    takeSharedRun().then(() => {
      offerStart();
      if (shareProblem) showError(shareProblem);
    });
  });

  function shareRun() {
    shareLinkFor(new TextEncoder().encode(lastDemo)).then((link) => offerLink($('card-share'), link));
  }

  // A run's link in the paragraph's anchor, and on the clipboard where the browser lets it.
  function offerLink(paragraph, link) {
    const anchor = paragraph.querySelector('a');
    anchor.href = link;
    anchor.textContent = 'Link to this run' + (navigator.clipboard ? ' (copied)' : '');
    paragraph.hidden = false;
    if (navigator.clipboard) navigator.clipboard.writeText(link).catch(() => {});
  }

  // ---- Best runs: the ten best games played on this page (and shared runs watched to their
  // end), each kept only once the engine has replayed its demo, unpaced and undrawn, to the
  // score, level and frames of its farewell. The demos are kept packed as in a shared link.
  const bestKey = 'vexshard.bestRuns';
  const mostBestRuns = 10;
  const bestDialog = $('best');
  let bestCandidate = null; // what this run may enter as: 'game', a shared demo's text, or null

  // The kept runs, best first; anything that is not a kept run is left out.
  function storedBestRuns() {
    let runs;
    try {
      runs = JSON.parse(storedSetting(bestKey) || '[]');
    } catch (error) {
      return [];
    }
    if (!Array.isArray(runs)) return [];
    const kept = new Map(); // by name: the first run of each
    for (const run of runs.filter(isKeptRun)) if (!kept.has(run.name)) kept.set(run.name, run);
    return engine ? ranked([...kept.values()]) : [...kept.values()].slice(0, mostBestRuns);
  }

  function isKeptRun(run) {
    const whole = (n) => Number.isSafeInteger(n) && n >= 0 && n <= 0x7fffffff;
    return Boolean(run) && whole(run.score) && whole(run.level) && whole(run.frames) &&
      /^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d$/.test(run.date) && /^run-[0-9]+$/.test(run.name) &&
      typeof run.demo === 'string' && run.demo.startsWith(shareTag);
  }

  // The ten best in the window's order, from the engine's ranking: by score; on a tie, fewer
  // frames first, then the earlier run.
  function ranked(runs) {
    const lines = runs.map((run) => [run.score, run.level, run.frames, run.date, run.name].join(' '));
    const order = withText(lines.join('\n'), (text) => engine.UTF8ToString(engine._vexRankRuns(text)));
    const byName = new Map(runs.map((run) => [run.name, run]));
    return order.split('\n').filter((name) => name).map((name) => byName.get(name));
  }

  // The engine's proof of a demo: { score, level, frames } of its farewell, or { problem }.
  function proveRun(text) {
    const bytes = new TextEncoder().encode(text);
    const proof = withBytes(bytes, (pointer) =>
      engine.UTF8ToString(engine._vexProveRun(pointer, bytes.length)));
    if (proof.startsWith('!')) return { problem: proof.slice(1) };
    const [score, level, frames] = proof.split(' ').map(Number);
    return { score, level, frames };
  }

  function localIsoDate(time) {
    const date = new Date(time);
    const two = (n) => String(n).padStart(2, '0');
    return date.getFullYear() + '-' + two(date.getMonth() + 1) + '-' + two(date.getDate()) + 'T' +
      two(date.getHours()) + ':' + two(date.getMinutes()) + ':' + two(date.getSeconds());
  }

  // Why a proof does not match the farewell's claim, as the native best runs word it; '' when it
  // does.
  function proofMismatch(proof, claim) {
    if (proof.problem) return proof.problem;
    if (proof.score === claim.score && proof.level === claim.level && proof.frames === claim.frames) return '';
    return 'its demo replays to a score of ' + proof.score + ' at level ' + proof.level + ' in ' +
      proof.frames + ' frames, not ' + claim.score + ' at level ' + claim.level + ' in ' + claim.frames;
  }

  // A proven run enters if it ranks among the ten; the line to show, '' when it does not rank.
  async function enterBestRun(text, proof) {
    const link = await shareLinkFor(new TextEncoder().encode(text));
    const time = Date.now();
    // Named by the moment it was kept, so the earlier of two runs kept in one second ranks first.
    const entry = { score: proof.score, level: proof.level, frames: proof.frames,
      date: localIsoDate(time), name: 'run-' + String(time).padStart(16, '0'),
      demo: link.slice(link.indexOf('#demo=') + '#demo='.length) };
    // Read again, so a run another tab kept meanwhile stays.
    const runs = ranked([...storedBestRuns(), entry]);
    const rank = runs.indexOf(entry) + 1;
    if (rank === 0) return '';
    provedDemos.add(entry.demo); // proved at its farewell: listing it need not prove it again
    try {
      localStorage.setItem(bestKey, JSON.stringify(runs));
    } catch (error) {
      // A full storage (its quota), or one a private window's policy keeps shut.
      return 'This run was not kept: the browser\'s storage refused it (' + (error.name || 'Error') +
        (error.message ? ': ' + error.message : '') + ')';
    }
    return 'A best run: #' + rank + ' of ' + runs.length; // its rank, and how many are kept
  }

  // At the farewell, while the run's call into the engine is still going: the proof is a call
  // back into the engine, which waits on nothing. A kept run's line goes to the engine too, to
  // show over the farewell if it is still held.
  let runCount = 0;
  function farewellReached(score, level, frames, demo) {
    const candidate = bestCandidate === 'game' ? demo : bestCandidate;
    bestCandidate = null;
    if (!candidate) return;
    const claim = { score, level, frames };
    const mismatch = proofMismatch(proveRun(candidate), claim);
    if (mismatch) {
      $('best-note').textContent = 'This run was not kept: ' + mismatch;
      return;
    }
    const run = runCount;
    enterBestRun(candidate, claim).then((line) => {
      if (!line) return;
      $('best-note').textContent = line;
      if (!bestDialog.hidden) showBestRuns();
      if (run === runCount && vexshard.state === 'farewell') {
        withText(line, (text) => engine._vexBestNotice(text));
      } else {
        report(line);
      }
    });
  }

  // The kept runs, each proved again as it is listed: one whose demo no longer replays to its
  // score, level and frames is left out with a warning, and leaves the storage. A proof of a
  // whole game costs tens of milliseconds, so a demo proved once is not proved again while the
  // page is open; one checking at a time, so a run left out is named once.
  const provedDemos = new Set();
  let checking = Promise.resolve();
  function checkedBestRuns() {
    checking = checking.then(async () => {
      const runs = storedBestRuns();
      const kept = [];
      for (const [i, run] of runs.entries()) {
        const problem = provedDemos.has(run.demo) ? '' : await storedRunProblem(run);
        if (!problem) {
          provedDemos.add(run.demo);
          kept.push(run);
        } else {
          console.warn('vexshard: best run #' + (i + 1) + ' (' + run.name + ', kept ' + run.date + ') left out: ' + problem);
        }
      }
      if (kept.length < runs.length) dropBestRuns(runs.filter((run) => !kept.includes(run)));
      return kept;
    });
    return checking;
  }

  async function storedRunProblem(run) {
    try {
      return proofMismatch(proveRun(new TextDecoder().decode(await sharedDemo(run.demo))), run);
    } catch (error) {
      return 'its demo cannot be unpacked: ' + error.message;
    }
  }

  // Read again, so a run another tab kept meanwhile stays.
  function dropBestRuns(dropped) {
    const names = new Set(dropped.map((run) => run.name));
    storeSetting(bestKey, JSON.stringify(storedBestRuns().filter((run) => !names.has(run.name))));
  }

  // Shown at once, so no key starts a game behind it; the runs follow once proved.
  async function showBestRuns() {
    bestDialog.hidden = false;
    $('best-share').hidden = true;
    const runs = await checkedBestRuns();
    $('best-table').tBodies[0].replaceChildren(...runs.map((run, i) => bestRow(run, i + 1)));
    $('best-table').hidden = runs.length === 0;
    $('best-empty').hidden = runs.length > 0;
  }

  function bestRow(run, rank) {
    const row = document.createElement('tr');
    for (const value of [rank, run.score, run.level, run.frames, run.date.replace('T', ' ')]) {
      row.insertCell().textContent = value;
    }
    const actions = row.insertCell();
    const buttons = [['Watch', watchBestRun], ['Share', shareBestRun], ['Save demo', saveBestRun]];
    for (const [label, act] of buttons) {
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = label;
      button.addEventListener('click', () => act(run, rank));
      actions.append(button);
    }
    return row;
  }

  async function watchBestRun(run, rank) {
    const bytes = await sharedDemo(run.demo);
    const verdict = demoVerdict(bytes, 'best run ' + rank);
    bestDialog.hidden = true;
    if (verdict) {
      showError(verdict);
      return;
    }
    demoBytes = bytes;
    demoName = 'best run #' + rank;
    demoFile = 'best run ' + rank;
    startRun(true);
  }

  const shareBestRun = (run) =>
    offerLink($('best-share'), location.origin + location.pathname + '#demo=' + run.demo);

  async function saveBestRun(run) {
    downloadDemo(new TextDecoder().decode(await sharedDemo(run.demo)));
  }

  $('best-open').addEventListener('click', (event) => {
    event.stopPropagation(); // the card's click would start a game
    event.currentTarget.blur(); // Space and Enter go on to start one
    showBestRuns();
  });
  $('best-close').addEventListener('click', () => { bestDialog.hidden = true; });

  // ---- A run.
  function startRun(withSound) {
    if (vexshard.state !== 'card' || dialogOpen() || !bestDialog.hidden) return;
    if (withSound) openAudio();
    vexshard.state = 'running';
    pausedChanged(false);
    pauseButton.disabled = false;
    timingRecords = [];
    unreadKeyDowns = [];
    started = true;
    wakeToolbar();
    card.hidden = true;
    saveButton.disabled = true;
    shareButton.disabled = true;
    $('card-share').hidden = true;
    loadLabel.classList.add('disabled');
    const frames = hook.frames === null ? -1 : Number(hook.frames);
    const fps = hook.fps === null ? 60 : Number(hook.fps);
    const holdsFarewell = !(hook.replay || hook.frames !== null);
    ++runCount;
    bestCandidate = demoBytes === null ? 'game' : null;
    if (demoBytes && demoName === 'this run') bestCandidate = new TextDecoder().decode(demoBytes);
    $('best-note').textContent = '';
    // The demo and its name stay in the engine's memory until the run is over.
    const bytes = demoBytes ? demoCut(demoBytes) : new Uint8Array(0);
    const demoPointer = engine._malloc(Math.max(1, bytes.length));
    engine.HEAPU8.set(bytes, demoPointer);
    const nameSize = engine.lengthBytesUTF8(demoFile) + 1;
    const namePointer = engine._malloc(nameSize);
    engine.stringToUTF8(demoFile, namePointer, nameSize);
    const release = () => {
      engine._free(demoPointer);
      engine._free(namePointer);
    };
    let running;
    try {
      running = Promise.resolve(engine.ccall('vexRun', 'number',
        ['number', 'number', 'number', 'number', 'number', 'number', 'number', 'number', 'number'],
        [demoPointer, demoBytes ? bytes.length : -1, namePointer, frames, startFrame || 0, fps,
          hook.trace ? 1 : 0, muted ? 1 : 0, holdsFarewell ? 1 : 0],
        { async: true }));
    } catch (error) {
      running = Promise.reject(error);
    }
    running.then(release, (error) => {
      release();
      // A trap ends the run without its farewell: the page says so rather than stay running.
      if (vexshard.state === 'running' || vexshard.state === 'farewell') {
        runEnded(1, 'the engine stopped: ' + String(error.message || error), '', '');
      }
    });
  }

  function farewellHeld() {
    vexshard.state = 'farewell';
    pauseButton.disabled = true;
  }

  function runEnded(status, message, demo, tracePath) {
    releaseHeldKeys();
    pausedChanged(false);
    pauseButton.disabled = true;
    const readTrace = tracePath ? traceReader(tracePath) : () => null;
    if (tracePath) engine.FS.unlink(tracePath);
    if (demo !== '') lastDemo = demo;
    saveButton.disabled = lastDemo === '';
    shareButton.disabled = lastDemo === '';
    loadLabel.classList.remove('disabled');
    demoBytes = null;
    const result = { status, message, trace: null, demo, audio: { ...vexshard.audio } };
    Object.defineProperty(result, 'trace', { get: readTrace, enumerable: true });
    vexshard.result = result;
    toolbar.classList.remove('faded');
    resolveFinished(result); // only the first run's settles it
    offerStart(message);
  }

  // ---- Keys.
  const heldKeys = new Set();
  const touches = new Map(); // touch identifier -> { button, since }

  // The engine's bindings decide what the game hears; the modifiers pick bindings such as Ctrl+F8.
  function sendKey(code, pressed, event) {
    const modifiers = event ? (event.ctrlKey ? 1 : 0) | (event.altKey ? 2 : 0) | (event.shiftKey ? 4 : 0) : 0;
    withText(code, (text) => engine._vexKey(text, pressed ? 1 : 0, modifiers));
  }

  function releaseHeldKeys() {
    for (const code of heldKeys) sendKey(code, false);
    heldKeys.clear();
    for (const button of document.querySelectorAll('#touch button.held')) {
      button.classList.remove('held');
    }
    touches.clear();
  }

  // A command for the page rather than a key for the game, by the bindings; true when it was one.
  function pageCommand(event) {
    if (boundTo(event, 'fullscreen')) {
      if (!event.repeat) toggleFullscreen();
    } else if (boundTo(event, 'screenshot')) {
      if (!event.repeat && pageImage) saveScreenshot();
    } else if (boundTo(event, 'mute') && vexshard.state !== 'running') {
      // During play, mute reaches the engine through its bindings, as the volume keys do.
      if (!event.repeat) toggleMute();
    } else {
      return false;
    }
    event.preventDefault();
    return true;
  }

  window.addEventListener('keydown', (event) => {
    if (dialogKey(event)) return;
    // The best runs' dialog keeps the keys from starting a game; Esc closes it.
    if (!bestDialog.hidden) {
      if (event.code === 'Escape') bestDialog.hidden = true;
      return;
    }
    // Tab fast-forwards a replay: during play it never moves the focus.
    if (gameKeys.has(event.code) || (event.code === 'Tab' && vexshard.state === 'running')) {
      event.preventDefault();
    }
    if (pageCommand(event)) return;
    if (vexshard.state === 'card') {
      if (!event.repeat) startRun(true);
    } else if (vexshard.state === 'farewell') {
      if (!event.repeat) engine._vexProceed();
    } else if (vexshard.state === 'running' && !event.repeat && !heldKeys.has(event.code)) {
      heldKeys.add(event.code);
      sendKey(event.code, true, event);
      if (gameKeys.has(event.code)) {
        unreadKeyDowns.push({ timeStamp: event.timeStamp, handled: performance.now() });
      }
    }
  });

  window.addEventListener('keyup', (event) => {
    if (gameKeys.has(event.code)) event.preventDefault();
    if (heldKeys.delete(event.code)) sendKey(event.code, false);
  });

  window.addEventListener('blur', () => {
    releaseHeldKeys();
    pauseWhenAway();
  });
  document.addEventListener('visibilitychange', () => {
    if (!document.hidden) return;
    releaseHeldKeys();
    pauseWhenAway();
  });

  // ---- Touch: each finger holds its own button, so turning and firing go together.
  const touchPad = $('touch');

  // A touch player gets the pads, and a card that speaks of taps.
  let touchMode = false;
  function showTouchPad() {
    if (touchMode) return;
    touchMode = true;
    touchPad.hidden = false;
    document.documentElement.classList.add('touch');
    $('card-keys').textContent = '\u25c0 \u25b6 turn, Thrust and Fire. Hold Esc to end a game.';
    if (vexshard.state === 'card') cardText.textContent = startLine();
  }
  if (window.matchMedia('(pointer: coarse)').matches || navigator.maxTouchPoints > 0) showTouchPad();
  window.addEventListener('touchstart', showTouchPad, { passive: true });

  function pressTouch(event) {
    event.preventDefault();
    if (dialogOpen()) return; // the game hears nothing while a dialog is open
    const button = event.currentTarget;
    for (const touch of event.changedTouches) {
      const held = { button, since: performance.now(), timer: null };
      touches.set(touch.identifier, held);
      button.classList.add('held');
      if (vexshard.state === 'running' && button.dataset.hold !== undefined) {
        button.classList.add('arming');
        held.timer = setTimeout(() => {
          held.timer = null;
          button.classList.remove('arming');
          if (touches.get(touch.identifier) !== held || heldKeys.has(button.dataset.code)) return;
          held.since = performance.now();
          heldKeys.add(button.dataset.code);
          sendKey(button.dataset.code, true);
        }, escHoldSeconds * 1000);
      } else if (vexshard.state === 'running' && !heldKeys.has(button.dataset.code)) {
        heldKeys.add(button.dataset.code);
        sendKey(button.dataset.code, true);
      } else if (vexshard.state === 'card') {
        startRun(true);
      } else if (vexshard.state === 'farewell') {
        engine._vexProceed();
      }
    }
  }

  function releaseTouch(event) {
    event.preventDefault();
    for (const touch of event.changedTouches) {
      const held = touches.get(touch.identifier);
      if (!held) continue;
      touches.delete(touch.identifier);
      if (held.timer !== null) clearTimeout(held.timer);
      held.button.classList.remove('arming');
      const code = held.button.dataset.code;
      const stillHeld = [...touches.values()].some((t) => t.button === held.button);
      if (stillHeld) continue;
      const wait = Math.max(0, shortestTouchSeconds * 1000 - (performance.now() - held.since));
      setTimeout(() => {
        held.button.classList.remove('held');
        if (heldKeys.delete(code)) sendKey(code, false);
      }, wait);
    }
  }

  for (const button of touchPad.querySelectorAll('button')) {
    button.addEventListener('touchstart', pressTouch);
    button.addEventListener('touchend', releaseTouch);
    button.addEventListener('touchcancel', releaseTouch);
  }

  // ---- The toolbar leaves the picture during play until the pointer moves or a finger taps.
  const toolbar = $('toolbar');
  let toolbarTimer = null;
  function wakeToolbar() {
    toolbar.classList.remove('faded');
    clearTimeout(toolbarTimer);
    toolbarTimer = setTimeout(() => {
      if (vexshard.state === 'running') toolbar.classList.add('faded');
    }, toolbarIdleSeconds * 1000);
  }
  for (const type of ['pointermove', 'pointerdown', 'touchstart']) {
    window.addEventListener(type, wakeToolbar, { passive: true });
  }

  // ---- Clicks, buttons, files.
  card.addEventListener('click', () => startRun(true));
  canvas.addEventListener('click', () => {
    if (vexshard.state === 'card') startRun(true);
    else if (vexshard.state === 'farewell') engine._vexProceed();
  });
  $('fullscreen').addEventListener('click', toggleFullscreen);
  muteButton.addEventListener('click', toggleMute);
  pauseButton.addEventListener('click', () => setPaused(!vexshard.paused));
  saveButton.addEventListener('click', saveDemo);
  shareButton.addEventListener('click', shareRun);
  $('load-file').addEventListener('change', (event) => {
    takeDemo(event.target.files[0]);
    event.target.value = '';
  });
  window.addEventListener('dragover', (event) => event.preventDefault());
  window.addEventListener('drop', (event) => {
    event.preventDefault();
    takeDemo(event.dataTransfer.files[0]);
  });
  for (const button of document.querySelectorAll('#toolbar button')) {
    // The toolbar keeps no focus, so Space and Enter reach the game rather than the button.
    button.addEventListener('mouseup', () => button.blur());
  }
  window.addEventListener('resize', fitCanvas);
  fitCanvas();

  // ---- The settings panel and the keys' help. The actions, their defaults and their names
  // are the engine's (its input layer's one table); bindings go back to it by the names of the
  // settings file, with its clash rules and messages.
  const bindingsKey = 'vexshard.bindings';
  const filterKey = 'vexshard.filter';
  const panel = $('panel');
  const helpBox = $('help-box');
  const panelMessage = $('panel-message');
  const filterSelect = $('filter');
  const captureSeconds = 6; // a capture no key or button answers ends by itself
  let pausedByDialog = false;
  let capture = null; // { table, action, button, timer, padBaseline }

  const engineText = (pointer) => engine.UTF8ToString(pointer);
  let boundInputs = null; // the engine's, as last read
  const bindings = () => (boundInputs = boundInputs || JSON.parse(engineText(engine._vexBindingsJson())));
  function rebind(table, action, names) {
    boundInputs = null;
    return withText(table, (t) => withText(action, (a) => withText(names.join('\n'), (n) =>
      engineText(engine._vexRebind(t, a, n)))));
  }
  function resetBindings() {
    boundInputs = null;
    engine._vexResetBindings();
    storeSetting(bindingsKey, '{}');
  }

  // The key's name with each set of the modifiers held, as a binding with fewer modifiers than
  // are held still matches natively.
  function keyNames(event) {
    const held = (event.ctrlKey ? 1 : 0) | (event.altKey ? 2 : 0) | (event.shiftKey ? 4 : 0);
    const names = [];
    for (let modifiers = held; ; modifiers = (modifiers - 1) & held) {
      names.push(withText(event.code, (code) => engineText(engine._vexKeyName(code, modifiers))));
      if (modifiers === 0) return names;
    }
  }

  // Whether the key of a keydown is bound to one of the port's actions the page takes up itself.
  function boundTo(event, actionName) {
    if (!engine) return false;
    const action = bindings().actions.find((a) => a.name === actionName);
    return keyNames(event).some((name) => name !== '' && action.keys.includes(name));
  }

  // Kept as the lists that differ from their defaults: { keys: { fire: ['F'] }, gamepad: {} }.
  function storeBindings() {
    const kept = { keys: {}, gamepad: {} };
    for (const action of bindings().actions) {
      if (String(action.keys) !== String(action.defaultKeys)) kept.keys[action.name] = action.keys;
      if (String(action.pad) !== String(action.defaultPad)) kept.gamepad[action.name] = action.pad;
    }
    storeSetting(bindingsKey, JSON.stringify(kept));
  }

  // A kept value that no longer reads (corrupt, or from another build) leaves the defaults.
  // Every kept list is emptied first, so lists that swap inputs never meet half-changed.
  function takeStoredBindings() {
    const stored = storedSetting(bindingsKey);
    if (stored === null) return;
    try {
      const kept = JSON.parse(stored);
      const lists = [];
      for (const table of ['keys', 'gamepad']) {
        for (const [action, names] of Object.entries(kept[table] || {})) {
          if (!Array.isArray(names) || !names.every((name) => typeof name === 'string')) throw new Error(action);
          lists.push([table, action, names]);
        }
      }
      for (const [table, action] of lists) if (rebind(table, action, [])) throw new Error(action);
      for (const [table, action, names] of lists) if (rebind(table, action, names)) throw new Error(action);
    } catch (error) {
      resetBindings();
    }
  }

  filterSelect.value = storedSetting(filterKey) === 'nearest' ? 'nearest' : 'sharp';
  pictureFilter = filterSelect.value;
  filterSelect.addEventListener('change', () => {
    pictureFilter = filterSelect.value;
    storeSetting(filterKey, pictureFilter);
    drawPicture(lastLayout);
  });

  const dialogOpen = () => !panel.hidden || !helpBox.hidden;

  // Play holds while a dialog is open, and goes on when the last one closes if it held it.
  function openDialog(dialog) {
    if (!engine) return;
    releaseHeldKeys();
    if (vexshard.state === 'running' && !vexshard.paused) {
      setPaused(true);  // taken by the engine between frames
      pausedByDialog = true;
    }
    panel.hidden = dialog !== panel;
    helpBox.hidden = dialog !== helpBox;
    if (dialog === panel) showBindings();
    else showHelp();
    toolbar.classList.remove('faded');
    dialog.querySelector('button').focus({ preventScroll: true });
  }

  function closeDialogs() {
    endCapture();
    panel.hidden = true;
    helpBox.hidden = true;
    panelMessage.textContent = '';
    if (document.activeElement) document.activeElement.blur();
    if (pausedByDialog && vexshard.state === 'running') setPaused(false);
    pausedByDialog = false;
  }

  // A key while a dialog is open is the dialog's, never the game's; F1 opens the help. True
  // when the key was taken here.
  function dialogKey(event) {
    if (event.code === 'F1') {
      event.preventDefault();
      if (!event.repeat) {
        if (helpBox.hidden) openDialog(helpBox);
        else closeDialogs();
      }
      return true;
    }
    // Enter or Space on a focused toolbar control works it, rather than starting a game.
    const onToolbar = event.target instanceof Element && event.target.closest('#toolbar');
    if (onToolbar && (event.code === 'Enter' || event.code === 'Space')) return true;
    if (!dialogOpen()) return false;
    if (capture && capture.table === 'keys') {
      event.preventDefault();
      if (!event.repeat) captureKey(event);
    } else if (event.code === 'Escape') {
      event.preventDefault();
      closeDialogs();
    } else if (event.code === 'Tab') {
      keepFocusIn(event);
    }
    return true;
  }

  // Tab goes round the open dialog's controls rather than out to the page behind it.
  function keepFocusIn(event) {
    const dialog = panel.hidden ? helpBox : panel;
    const controls = [...dialog.querySelectorAll('button, input, select')];
    const at = controls.indexOf(document.activeElement);
    const step = event.shiftKey ? -1 : 1;
    const next = at < 0 ? (step > 0 ? 0 : controls.length - 1) : at + step;
    if (at >= 0 && next >= 0 && next < controls.length) return;
    event.preventDefault();
    controls[(next + controls.length) % controls.length].focus();
  }

  function captureKey(event) {
    const name = keyNames(event)[0];
    // A modifier alone waits for the key it goes with.
    if (/^(Left|Right) (Ctrl|Shift|Alt)$/.test(name)) return;
    if (name === '') {
      panelMessage.textContent = 'That key cannot be bound.';
      endCapture();
      return;
    }
    addBinding(name);
  }

  function addBinding(name) {
    const { table, action } = capture;
    endCapture();
    const entry = bindings().actions.find((a) => a.name === action);
    const current = table === 'keys' ? entry.keys : entry.pad;
    setList(table, action, [...current, name]);
  }

  function setList(table, action, names) {
    const problem = rebind(table, action, names);
    panelMessage.textContent = problem;
    if (!problem) storeBindings();
    showBindings();
  }

  function startCapture(table, action, button) {
    endCapture();
    panelMessage.textContent = '';
    button.classList.add('capturing');
    button.textContent = table === 'keys' ? 'press a key\u2026' : 'press a button\u2026';
    capture = { table, action, button, timer: setTimeout(endCapture, captureSeconds * 1000) };
    if (table === 'gamepad') {
      capture.padBaseline = padSnapshots();
      requestAnimationFrame(watchPadCapture);
    }
  }

  function endCapture() {
    if (!capture) return;
    clearTimeout(capture.timer);
    capture.button.classList.remove('capturing');
    capture.button.textContent = '+';
    capture = null;
  }

  // The first button pressed or stick moved past the dead zone since the capture began.
  function watchPadCapture() {
    if (!capture || capture.table !== 'gamepad') return;
    const moved = Math.max(0.5, bindings().deadZone);
    for (const [i, pad] of padSnapshots().entries()) {
      const before = capture.padBaseline[i];
      if (!pad) continue;
      const button = pad.pressed.findIndex((held, b) => held && !(before && before.pressed[b]));
      if (button >= 0) return addBinding(engineText(engine._vexPadName(button, 0, 0)));
      const axis = pad.axes.findIndex((v, a) => Math.abs(v) > moved && !(before && Math.abs(before.axes[a]) > moved));
      if (axis >= 0) return addBinding(engineText(engine._vexPadName(axis, 1, Math.sign(pad.axes[axis]))));
    }
    requestAnimationFrame(watchPadCapture);
  }

  function bindingButton(text, title, onClick) {
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = text;
    button.title = title;
    button.addEventListener('click', onClick);
    return button;
  }

  // One cell of the panel: a button a binding (a press takes it away), then + for one more.
  function bindingCell(table, action, names) {
    const cell = document.createElement('td');
    cell.dataset.table = table;
    for (const name of names) {
      cell.append(bindingButton(name, 'Unbind ' + name, () =>
        setList(table, action, names.filter((other) => other !== name))));
    }
    const add = bindingButton('+', table === 'keys' ? 'Bind a key' : 'Bind a gamepad button or stick',
      (event) => startCapture(table, action, event.currentTarget));
    add.className = 'add';
    cell.append(add);
    return cell;
  }

  function showBindings() {
    const body = panel.querySelector('#bindings tbody');
    body.replaceChildren();
    for (const action of bindings().actions) {
      if (!action.game && body.querySelector('tr.page-actions') === null) {
        const heading = document.createElement('tr');
        heading.className = 'page-actions';
        heading.innerHTML = '<th colspan="3" scope="rowgroup">The page\'s own (not the game\'s)</th>';
        body.append(heading);
      }
      const row = document.createElement('tr');
      row.dataset.action = action.name;
      const name = document.createElement('th');
      name.scope = 'row';
      name.textContent = action.name;
      row.append(name, bindingCell('keys', action.name, action.keys), bindingCell('gamepad', action.name, action.pad));
      body.append(row);
    }
    showGamepadStatus();
    showCardKeys();
  }

  // The card's key hint, from the bindings as they are now (the first key of each of the game's
  // actions, every key of the page's own), in the words the card has always used.
  const keyWords = (name) => name.replace(/\bEscape\b/, 'Esc').replace(/\bReturn\b/, 'Enter');
  function cardKeysLines() {
    const keysOf = (name) => bindings().actions.find((a) => a.name === name).keys.map(keyWords);
    const [left, right, thrust, fire, end] = ['left', 'right', 'thrust', 'fire', 'end'].map((name) => keysOf(name)[0]);
    let steering = left && right && thrust ? left + ' and ' + right + ' turn, ' + thrust + ' thrusts' : '';
    if (left === 'Left' && right === 'Right' && thrust === 'Up') steering = 'Arrows turn and thrust';
    const play = [steering, fire && fire + ' fires', end && end + ' ends the game'].filter(Boolean);
    const own = [['fullscreen', 'fullscreen'], ['mute', 'sound off and on']]
      .filter(([name]) => keysOf(name).length > 0)
      .map(([name, what]) => keysOf(name).join(' or ') + ': ' + what + '.');
    return [play.length > 0 ? play.join(', ') + '.' : '', [...own, 'F1: the keys.'].join(' ')];
  }

  function showCardKeys() {
    if (touchMode) return; // the touch pads' own words
    const [play, own] = cardKeysLines();
    $('card-keys').replaceChildren(...(play ? [play, document.createElement('br')] : []), own);
  }

  function showHelp() {
    const body = helpBox.querySelector('tbody');
    body.replaceChildren();
    for (const action of bindings().actions) {
      const row = document.createElement('tr');
      for (const text of [action.name, action.keys.join(', ') || '\u2014', action.pad.join(', ')]) {
        const cell = document.createElement('td');
        cell.textContent = text;
        row.append(cell);
      }
      body.append(row);
    }
  }

  $('reset').addEventListener('click', () => {
    resetBindings();
    setVolume(100);
    pauseHiddenBox.checked = true;
    storeSetting(pauseHiddenKey, '1');
    filterSelect.value = 'sharp';
    filterSelect.dispatchEvent(new Event('change'));
    panelMessage.textContent = '';
    showBindings();
  });
  $('settings').addEventListener('click', () => (panel.hidden ? openDialog(panel) : closeDialogs()));
  $('help').addEventListener('click', () => (helpBox.hidden ? openDialog(helpBox) : closeDialogs()));
  $('panel-close').addEventListener('click', closeDialogs);
  $('help-close').addEventListener('click', closeDialogs);

  // ---- Gamepads, through the Gamepad API's standard mapping: the engine reads them once a
  // frame of play, before the frame reads its keys; what they do is the bindings'.
  const standardPads = () => [...(navigator.getGamepads ? navigator.getGamepads() : [])];
  const isStandard = (pad) => pad && pad.connected && pad.mapping === 'standard';

  function padSnapshots() {
    return standardPads().map((pad) => (isStandard(pad)
      ? { pressed: pad.buttons.map((button) => button.pressed), axes: [...pad.axes] } : null));
  }

  // Into the engine's figures: each pad connected, every button pressed, every button's value,
  // the axes; a pad not in the standard mapping is none, and while a dialog is open there are
  // none, so the game hears nothing and what they held is let go.
  function readGamepads(figures, buttons, axes) {
    if (dialogOpen()) return 0;
    const pads = standardPads();
    const perPad = 1 + 2 * buttons + axes;
    const count = Math.min(pads.length, Math.floor(figures.length / perPad));
    figures.fill(0, 0, count * perPad);
    for (let i = 0; i < count; ++i) {
      const pad = pads[i];
      if (!isStandard(pad)) continue;
      const at = i * perPad;
      figures[at] = 1;
      for (let b = 0; b < buttons && b < pad.buttons.length; ++b) {
        figures[at + 1 + b] = pad.buttons[b].pressed ? 1 : 0;
        figures[at + 1 + buttons + b] = pad.buttons[b].value;
      }
      for (let a = 0; a < axes && a < pad.axes.length; ++a) figures[at + 1 + 2 * buttons + a] = pad.axes[a];
    }
    return count;
  }

  function showGamepadStatus() {
    const pads = standardPads().filter((pad) => pad && pad.connected);
    $('gamepad-status').textContent = pads.length === 0
      ? 'No gamepad: press a button on one to connect it.'
      : pads.map((pad) => 'Gamepad: ' + pad.id + (isStandard(pad) ? '' : ' (not in the standard mapping: not used)')).join('\n');
  }
  window.addEventListener('gamepadconnected', showGamepadStatus);
  window.addEventListener('gamepaddisconnected', showGamepadStatus);

  function padConnected() {
    return [...(navigator.getGamepads ? navigator.getGamepads() : [])].some(isStandard);
  }

  // On the card and at a held farewell no run reads the pads, so the page does: A or Start on
  // the card starts a game, any button at the farewell goes on, as a key does. Each acts when it
  // is let go after a press begun there, so the game never starts with the button held (Start
  // would end it) and the press that ended a game does not leave its farewell.
  const padA = 0;
  const padStart = 9;
  let padsHeld = [];
  let armed = { state: null, buttons: new Set() };
  function watchPadPresses() {
    const now = padSnapshots();
    if (armed.state !== vexshard.state || dialogOpen() || !bestDialog.hidden) {
      armed = { state: vexshard.state, buttons: new Set() };
    }
    now.forEach((pad, i) => pad && pad.pressed.forEach((held, b) => {
      const before = Boolean(padsHeld[i] && padsHeld[i].pressed[b]);
      if (held && !before) armed.buttons.add(b);
      else if (!held && before && armed.buttons.delete(b)) padButtonLetGo(b);
    }));
    padsHeld = now;
    const line = vexshard.state === 'card' ? startLine() : null;
    if (line !== null && cardText.textContent !== line) cardText.textContent = line;
    requestAnimationFrame(watchPadPresses);
  }

  function padButtonLetGo(button) {
    if (vexshard.state === 'card' && (button === padA || button === padStart)) startRun(true);
    else if (vexshard.state === 'farewell') engine._vexProceed();
  }

  // ---- Start-up.
  function badParameter(name, value, why) {
    const message = 'bad value for ' + name + ': ' + (why || JSON.stringify(value));
    showCard('The page cannot start.', message);
    vexshard.result = { status: 2, message, trace: null, demo: '', audio: { ...vexshard.audio } };
    resolveFinished(vexshard.result);
  }

  // A demo to replay must come from this page's own site, by a relative path: no scheme (no
  // data: or other origins), nothing protocol-relative or rooted, no backslashes, which URLs
  // read as slashes.
  function sameSitePath(value) {
    if (/^[a-zA-Z][a-zA-Z0-9+.-]*:/.test(value) || /^[/\\]/.test(value) || value.includes('\\')) {
      return false;
    }
    try {
      return new URL(value, location.href).origin === location.origin;
    } catch (error) {
      return false;
    }
  }

  function checkParameters() {
    const whole = /^(0|[1-9][0-9]{0,8})$/;
    if (hook.frames !== null && !whole.test(hook.frames)) return badParameter('frames', hook.frames);
    if (hook.fps !== null && !whole.test(hook.fps)) return badParameter('fps', hook.fps);
    if (hook.replay !== null && !sameSitePath(hook.replay)) return badParameter('replay', hook.replay);
    if (hook.start !== null) {
      const problem = setStartFrame(hook.start);
      if (problem) return badParameter('start', hook.start, problem);
      startFrameField.value = String(startFrame);
    }
    return true;
  }

  const pageHooks = {
    outputWidth: () => canvas.width,
    outputHeight: () => canvas.height,
    present,
    pushAudio,
    muteChanged,
    pausedChanged,
    soundOff,
    report,
    changeVolume,
    readGamepads,
    frameTiming,
    farewellReached,
    farewellHeld,
    runEnded,
  };

  // The trace's text, decoded when first read: its tens of MiB cost about as much to decode as
  // to write, and a run whose trace nobody reads need not pay for it. The trace's device (the
  // engine's page bridge makes it) keeps the bytes in blocks; any other file is read whole.
  function traceReader(path) {
    const sink = engine.FS.lookupPath(path).node.traceSink;
    if (!sink) {
      const text = readWholeText(path);
      return () => text;
    }
    let text = null;
    return () => {
      if (text !== null) return text;
      const decoder = new TextDecoder();
      text = '';
      sink.blocks.forEach((block, i) => {
        const end = Math.min(block.length, sink.used - i * block.length);
        text += decoder.decode(block.subarray(0, end), { stream: true });
      });
      text += decoder.decode();
      sink.blocks = [];
      return text;
    };
  }

  // A file of the module's as text, decoded where it lies rather than copied out first.
  function readWholeText(path) {
    const node = engine.FS.lookupPath(path).node;
    if (node.contents instanceof Uint8Array && typeof node.usedBytes === 'number') {
      return new TextDecoder().decode(node.contents.subarray(0, node.usedBytes));
    }
    return engine.FS.readFile(path, { encoding: 'utf8' });
  }

  async function boot() {
    if (!checkParameters()) return;
    try {
      engine = await createVexshardModule();
      engine.vexPage = pageHooks;
      takeStoredBindings();
      showCardKeys();
      if (hook.replay) {
        const response = await fetch(hook.replay);
        if (!response.ok) throw new Error(hook.replay + ': cannot be read (' + response.status + ')');
        demoBytes = new Uint8Array(await response.arrayBuffer());
        demoName = hook.replay;
        demoFile = 'demo';
      }
    } catch (error) {
      showCard('The page cannot start.', String(error.message || error));
      const audio = { ...vexshard.audio };
      resolveFinished({ status: 1, message: String(error), trace: null, demo: '', audio });
      return;
    }
    await takeSharedRun();
    offerStart();
    if (shareProblem) showError(shareProblem);
    watchPadPresses();
    if (hook.autostart) startRun(false);
  }

  boot();
  // Installable and offline: the worker caches the site (not on a file: page, which has none).
  if ('serviceWorker' in navigator && location.protocol.startsWith('http')) {
    navigator.serviceWorker.register('service-worker.js').catch(() => {});
  }
})();
