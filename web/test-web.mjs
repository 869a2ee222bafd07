// The browser build in headless Chromium, against the native game (scripts/test-web.sh).
//   node test-web.mjs check BUILD_WEB NATIVE_GAME OUT_DIR   the end-to-end check
//   node test-web.mjs bench BUILD_WEB OUT_DIR                load time and transfer size
// Fails (exit 1) with the page's console log on any error line, page error or failed check.
import { spawn, execFileSync } from 'node:child_process';
import { createReadStream, existsSync, mkdtempSync, readFileSync, rmSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { createInterface } from 'node:readline';
import { gzipSync } from 'node:zlib';
import { chromium } from 'playwright-core';

const [mode, buildDir, ...rest] = process.argv.slice(2);
const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.json': 'application/json' };

// ------------------------------------------------------------------ serving the page

// The build folder on 127.0.0.1 at a free port; every path outside it is refused.
function serve(root) {
  root = resolve(root);
  const server = createServer((req, res) => {
    const path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    if (path === '/__baseline') {
      // The benchmarks' baseline: a page that only shows one frame on a canvas.
      res.writeHead(200, { 'Content-Type': 'text/html', 'Cache-Control': 'no-store' });
      res.end('<!doctype html><link rel=icon href="data:,"><canvas id=c width=1080 height=1920></canvas><script>' +
        'requestAnimationFrame(() => { c.getContext("2d").fillRect(0, 0, 9, 9);' +
        ' requestAnimationFrame(() => { window.firstFrame = performance.now(); }); });</script>');
      return;
    }
    const file = normalize(join(root, path === '/' ? 'index.html' : path));
    if (!file.startsWith(root + sep) || !existsSync(file) || !statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { 'Content-Type': TYPES[extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-store' });
    createReadStream(file).pipe(res);
  });
  return new Promise((ok) => server.listen(0, '127.0.0.1', () => ok(server)));
}

// ------------------------------------------------------------------ the browser

function chromiumPath() {
  if (process.env.PR_CHROMIUM) return process.env.PR_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch { /* next */ }
  }
  throw new Error('no chromium on PATH (install Debian\'s chromium, or set PR_CHROMIUM)');
}

// Chromium on a closed network: no background connections, no first-run work.
const FLAGS = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--use-gl=swiftshader', '--enable-unsafe-swiftshader'];

class Page {
  constructor(context, page, log) { this.context = context; this.page = page; this.log = log; }

  static async open(profile, url, log) {
    const context = await chromium.launchPersistentContext(profile, {
      executablePath: chromiumPath(), headless: true, args: FLAGS,
      viewport: { width: 540, height: 960 }, deviceScaleFactor: 2, hasTouch: true });
    const page = context.pages()[0] || await context.newPage();
    page.on('console', (m) => log.push({ level: m.type(), text: m.text(), url: m.location().url }));
    page.on('pageerror', (e) => log.push({ level: 'pageerror', text: e.message }));
    const p = new Page(context, page, log);
    await p.goto(url);
    return p;
  }

  async goto(url) {
    await this.page.goto(url);
    await this.page.waitForFunction(() => window.Module && Module.prShown, null, { timeout: 60000 });
  }

  scan() {
    return this.page.evaluate(() => {
      const p = Module._pr_web_scan();
      const text = Module.UTF8ToString(p);
      Module._free(p);
      return JSON.parse(text);
    });
  }

  store() { return this.page.evaluate(() => Module.prStore || { written: 0, kept: 0 }); }

  // A tap at the centre of the object, through the page's own mouse or touch events.
  async tap(scan, object, touch = false) {
    const box = await this.page.locator('#canvas').boundingBox();
    const [x, y, w, h] = object.rect;
    const v = scan.view;
    const px = box.x + v.x + (x + w / 2) * v.scale, py = box.y + v.y + (y + h / 2) * v.scale;
    if (touch) await this.page.touchscreen.tap(px, py);
    else await this.page.mouse.click(px, py);
  }

  async close() { await this.context.close(); }
}

const find = (scan, op) => scan.objects.find((o) => o.interactable && o.ops.includes(op));

// What a player does from a fresh install to the start screen, one step a call: the name of
// the operation it taps, 'done' at the start screen, or null while nothing is to be done.
function nextStep(scan) {
  if (scan.scene === 'StartScreen') return 'done';
  for (const op of ['ApplyPolicy', 'Consent', 'CloseAd']) if (find(scan, op)) return op;
  return null;
}

const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));

async function until(what, fn, seconds = 60) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const v = await fn();
    if (v) return v;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await sleep(100);
  }
}

// ------------------------------------------------------------------ the native game

// The native game headless, in a conversation on its standard input.
class Native {
  constructor(game, dataDir) {
    this.proc = spawn(game, ['--headless', '--lang', 'en', '--data-dir', dataDir, '--script', '-'],
      { stdio: ['pipe', 'pipe', 'inherit'], env: { ...process.env, SDL_VIDEODRIVER: 'offscreen', SDL_AUDIODRIVER: 'dummy' } });
    this.lines = createInterface({ input: this.proc.stdout })[Symbol.asyncIterator]();
  }
  async send(command) {
    this.proc.stdin.write(command + '\n');
    const { value, done } = await this.lines.next();
    if (done) throw new Error(`the native game ended at "${command}"`);
    if (value.startsWith('error:')) throw new Error(`native "${command}": ${value}`);
    return value;
  }
  async scan() {
    const d = JSON.parse(await this.send('dump'));
    // The dump's objects carry their operations; visible ones are interactable enough here.
    return { scene: d.scene, objects: d.objects.map((o) => ({ ...o, interactable: true, ops: o.ops || [] })) };
  }
  async close() {
    this.proc.stdin.end('quit\n');
    await new Promise((ok) => this.proc.on('exit', ok));
  }
}

// ------------------------------------------------------------------ comparing pictures

// Share of pixels whose colour differs by more than `tolerance` in a channel (anti-aliasing
// and text rasterisation differ a little between the software renderer and WebGL).
async function compare(page, fileA, fileB, tolerance) {
  const a = readFileSync(fileA).toString('base64');
  const b = readFileSync(fileB).toString('base64');
  return page.evaluate(async ([a, b, tolerance]) => {
    const load = async (data) => {
      const img = new Image();
      img.src = 'data:image/png;base64,' + data;
      await img.decode();
      return img;
    };
    const [ia, ib] = [await load(a), await load(b)];
    if (ia.width !== ib.width || ia.height !== ib.height)
      return { sizeA: [ia.width, ia.height], sizeB: [ib.width, ib.height], differing: 1 };
    const pixels = (img) => {
      const c = document.createElement('canvas');
      c.width = img.width; c.height = img.height;
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      return g.getImageData(0, 0, img.width, img.height).data;
    };
    const [pa, pb] = [pixels(ia), pixels(ib)];
    let off = 0;
    for (let i = 0; i < pa.length; i += 4) {
      if (Math.abs(pa[i] - pb[i]) > tolerance || Math.abs(pa[i + 1] - pb[i + 1]) > tolerance ||
          Math.abs(pa[i + 2] - pb[i + 2]) > tolerance) off++;
    }
    return { size: [ia.width, ia.height], differing: off / (pa.length / 4) };
  }, [a, b, tolerance]);
}

// ------------------------------------------------------------------ the check

// The region lookup reads a page of another site: on a closed network, or where that site
// allows no cross-origin reads, the browser logs the refused request itself, and the game
// falls back to its default region. Those lines are the stated fallback, not errors.
const LOOKUP = JSON.parse(readFileSync(new URL('../resources/Region Lookup Settings.json', import.meta.url))).PageAddress;
const expectedBrowserLine = (l) => l.level === 'error' && l.url && l.url.startsWith(LOOKUP) &&
  /Failed to load resource|CORS|Access-Control/.test(l.text);

function failOnErrors(log, where) {
  const bad = log.filter((l) => (l.level === 'error' || l.level === 'pageerror') && !expectedBrowserLine(l));
  if (bad.length) throw new Error(`${where}: the page logged errors`);
  if (log.some(expectedBrowserLine) && !log.some((l) => l.text.includes('[Location] default')))
    throw new Error(`${where}: the region lookup failed without falling back to the default region`);
}

function printLog(log) {
  for (const l of log) console.error(`  [${l.level}] ${l.text}${l.level === 'error' && l.url ? ` (${l.url})` : ''}`);
}

async function check(game, outDir) {
  const server = await serve(buildDir);
  const url = `http://127.0.0.1:${server.address().port}/?lang=en`;
  const profile = mkdtempSync(join(tmpdir(), 'pr-web-profile-'));
  const dataDir = mkdtempSync(join(tmpdir(), 'pr-web-native-'));
  const log = [];
  let page;
  try {
    page = await Page.open(profile, url, log);
    const seen = [];
    // Each tap that stores something is followed at once by a reload: the write must have
    // reached IndexedDB within that frame or at the page's hide.
    const reloadAfter = new Set(['ApplyPolicy', 'Consent']);
    for (let steps = 0; ; steps++) {
      if (steps > 40) throw new Error(`no way to the start screen; seen ${seen.join(', ')}`);
      const scan = await page.scan();
      const step = nextStep(scan);
      if (step === 'done') break;
      if (!step) { await sleep(200); continue; }
      if (seen.includes(step) && reloadAfter.has(step))
        throw new Error(`"${step}" was asked for again after a reload: the answer was not kept`);
      seen.push(step);
      const before = (await page.store()).written;
      // A finger on a touch screen answers the consent form; the mouse does the rest.
      await page.tap(scan, find(scan, step), step === 'Consent');
      if (reloadAfter.has(step)) {
        await until(`the answer to ${step} to be written`, async () => (await page.store()).written > before, 10);
        await page.goto(url);
      }
    }
    console.log(`web: reached the start screen through ${seen.join(', ')}`);
    failOnErrors(log, 'the way to the start screen');

    // The same moment natively: the same steps in the headless game's software renderer.
    const native = new Native(game, dataDir);
    for (let steps = 0; ; steps++) {
      if (steps > 400) throw new Error('the native game did not reach the start screen');
      const step = nextStep(await native.scan());
      if (step === 'done') break;
      await native.send(step ? `tap click:${step}` : 'wait 0.25');
    }
    await native.send('wait 2');
    const nativeShot = join(outDir, 'start-native.png');
    await native.send(`screenshot ${nativeShot}`);
    await native.close();

    await sleep(2000);
    const webShot = join(outDir, 'start-web.png');
    await page.page.locator('#canvas').screenshot({ path: webShot });
    const diff = await compare(page.page, webShot, nativeShot, 64);
    console.log(`web: start screen ${JSON.stringify(diff.size || [diff.sizeA, diff.sizeB])}, ` +
      `${(diff.differing * 100).toFixed(2)}% of pixels differ from the native one`);
    if (diff.differing > 0.008) throw new Error(`the start screen differs from the native one (${webShot}, ${nativeShot})`);

    // A hidden page is an app in the background: no frames run until it is shown again.
    const setHidden = (hidden) => page.page.evaluate((hidden) => {
      Object.defineProperty(document, 'hidden', { value: hidden, configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    await setHidden(true);
    await until('the app in the background', async () => (await page.scan()).background, 5);
    const away = (await page.scan()).time;
    await sleep(700);
    const later = (await page.scan()).time;
    if (later !== away) throw new Error(`game time ran on in the background (${away} -> ${later})`);
    await setHidden(false);
    await until('the app back in the foreground', async () => {
      const s = await page.scan();
      return !s.background && s.time > later;
    }, 5);
    console.log('web: a hidden page stops the game, showing it again resumes it');

    // A new visit goes straight to the start screen: the policy and the consent are stored.
    log.length = 0;
    await page.goto(url);
    await until('the start screen after a reload', async () => {
      const scan = await page.scan();
      const step = nextStep(scan);
      if (step && step !== 'done' && step !== 'CloseAd') throw new Error(`after a reload the game asks for "${step}" again`);
      if (step === 'CloseAd') await page.tap(scan, find(scan, step));
      return step === 'done';
    });
    failOnErrors(log, 'the second visit');
    console.log('web: a second visit keeps the policy and the consent');
  } catch (e) {
    console.error(`web: FAILED: ${e.message}`);
    console.error('web: the page\'s console:');
    printLog(log);
    process.exitCode = 1;
  } finally {
    if (page) await page.close();
    server.close();
    rmSync(profile, { recursive: true, force: true });
    rmSync(dataDir, { recursive: true, force: true });
  }
}

// ------------------------------------------------------------------ the benchmark

async function bench() {
  const server = await serve(buildDir);
  const url = `http://127.0.0.1:${server.address().port}/?lang=en`;
  const profile = mkdtempSync(join(tmpdir(), 'pr-web-profile-'));
  const log = [];
  const loaded = new Map();
  try {
    const page = await Page.open(profile, url, log);
    const first = await page.page.evaluate(() => Object.values(Module.prShown)[0]);
    page.page.on('response', (r) => {
      const path = new URL(r.url()).pathname;
      if (!path.startsWith('/__')) loaded.set(path, true);
    });
    // A returning player: the policy is accepted, so the page goes straight to the splash.
    await until('the policy', async () => find(await page.scan(), 'ApplyPolicy'));
    const scan = await page.scan();
    await page.tap(scan, find(scan, 'ApplyPolicy'));
    await until('the written answer', async () => (await page.store()).kept > 0, 10);
    const runs = [];
    for (let i = 0; i < 3; i++) {
      await page.goto(url);
      runs.push(await until('the splash', () => page.page.evaluate(() => Module.prShown.Splash), 60));
    }
    const baseline = [];
    for (let i = 0; i < 3; i++) {
      await page.page.goto(url.replace(/\/\?.*/, '/__baseline'));
      baseline.push(await until('the baseline frame', () => page.page.evaluate(() => window.firstFrame), 30));
    }
    await page.close();
    runs.sort((a, b) => a - b);
    baseline.sort((a, b) => a - b);
    let raw = 0, gz = 0;
    for (const path of [...loaded.keys()]) {
      const file = join(buildDir, path === '/' ? 'index.html' : path);
      if (!existsSync(file)) continue;
      const bytes = readFileSync(file);
      raw += bytes.length;
      gz += gzipSync(bytes, { level: 9 }).length;
    }
    const mb = (n) => (n / 1e6).toFixed(2);
    console.log(`bench/web_load: first frame of a fresh install ${first.toFixed(0)} ms; ` +
      `page load to the first splash frame ${runs[1].toFixed(0)} ms (median of 3; ${runs.map((r) => r.toFixed(0)).join(', ')}), ` +
      `${(runs[1] / baseline[1]).toFixed(1)}x a page that shows one canvas frame (${baseline[1].toFixed(0)} ms)`);
    console.log(`bench/web_transfer: ${[...loaded.keys()].join(' ')}: ${mb(raw)} MB, gzipped ${mb(gz)} MB ` +
      `(target 3 MB: ${(gz / 3e6).toFixed(2)} of it)`);
    failOnErrors(log, 'the benchmark');
  } catch (e) {
    console.error(`web: FAILED: ${e.message}`);
    printLog(log);
    process.exitCode = 1;
  } finally {
    server.close();
    rmSync(profile, { recursive: true, force: true });
  }
}

if (mode === 'check') await check(rest[0], rest[1]);
else if (mode === 'bench') await bench();
else {
  console.error('usage: test-web.mjs check BUILD_WEB NATIVE_GAME OUT_DIR | bench BUILD_WEB');
  process.exitCode = 2;
}
