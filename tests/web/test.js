// The web build in a real browser: headless Chromium (the machine's own, through puppeteer-core)
// emulating a phone held sideways, 2340x1080 with touch, plays the page with touch events only:
// the title, the tutorial, the first battle with the stick and the attack button until the
// shop opens; then a reload finds the save kept. Fails on any error on the browser's console.
//   node tests/web/test.js [--out DIR] [--fps | --fps-only]
// --fps also measures the frame rate of a crowded battle at 1280x720; --fps-only does only that.
// Exits 0 with a "skipped" line only when the browser cannot start.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');
const { serve } = require('./serve.js');

const root = path.resolve(__dirname, '../..');
const args = process.argv.slice(2);
const outDir = path.resolve(args.includes('--out') ? args[args.indexOf('--out') + 1] : path.join(root, 'build/web-test'));
const fpsOnly = args.includes('--fps-only');
const measureFps = fpsOnly || args.includes('--fps');
const kWidth = 2340;
const kHeight = 1080;

function log(text) {
  console.log('web test: ' + text);
}
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function findChromium() {
  if (process.env.KELM_CHROMIUM) return process.env.KELM_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('which', [name], { encoding: 'utf8' }).trim();
    } catch {
      // not on PATH under this name
    }
  }
  return '';
}

async function launch(puppeteer, profile) {
  const flags = [
    '--use-angle=swiftshader',
    '--enable-unsafe-swiftshader',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    '--no-first-run',
    '--disable-quic',
    '--autoplay-policy=user-gesture-required',
    `--user-data-dir=${profile}`,
  ];
  // Chromium's sandbox refuses to run as root; a user's run keeps it.
  if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
  return puppeteer.launch({ executablePath: findChromium(), headless: true, args: flags, protocolTimeout: 120000 });
}

// Touches through the browser's own touch events, several fingers at once.
class Fingers {
  constructor(session) {
    this.session = session;
    this.down = new Map(); // id -> {x, y}
  }
  points() {
    return [...this.down.entries()].map(([id, p]) => ({ x: p.x, y: p.y, id, radiusX: 8, radiusY: 8, force: 1 }));
  }
  async send(type) {
    await this.session.send('Input.dispatchTouchEvent', { type, touchPoints: this.points() });
  }
  async press(id, x, y) {
    this.down.set(id, { x, y });
    await this.send('touchStart');
  }
  async move(id, x, y) {
    if (!this.down.has(id)) return this.press(id, x, y);
    this.down.set(id, { x, y });
    await this.send('touchMove');
  }
  async lift(id) {
    if (!this.down.has(id)) return;
    this.down.delete(id);
    // touchEnd carries the fingers still down.
    await this.session.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: this.points() });
  }
  async liftAll() {
    for (const id of [...this.down.keys()]) await this.lift(id);
  }
  // Held for a few frames, as a finger is: a slow frame must still see it down and then up.
  async tap(x, y) {
    await this.press(9, x, y);
    await sleep(250);
    await this.lift(9);
  }
}

async function look(page) {
  return page.evaluate(() => (window.Module && window.Module._kelm_look ? window.Module.kelmLook() : null));
}

async function waitFor(what, seconds, check) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out after ${seconds} s waiting for ${what}`);
    await sleep(100);
  }
}

async function scene(page) {
  return page.evaluate(() => document.body.dataset.scene || '');
}

// The tutorial's four steps, by touch: run up the path to the ring and on to the training dummy
// (the stick, finger 1), hold the attack on the dummy (finger 2), then tap SLAM and THROW in turn
// until the tutorial leads on to the first battle.
async function playTutorial(page, fingers) {
  await waitFor('the tutorial', 60, async () => (await scene(page)) === 'Guide');
  const end = Date.now() + 120000;
  const controls = async () => Object.fromEntries(((await look(page)).controls || []).map((c) => [c.name, c]));
  const heroZ = async () => {
    const hero = ((await look(page)).report || {}).hero || {};
    return hero.position ? hero.position[2] : 0;
  };
  // Each control shows once its step comes: the stick first.
  const on = await waitFor('the stick', 30, async () => {
    const found = await controls();
    return found.Stick ? found : null;
  });
  await fingers.press(1, on.Stick.x, on.Stick.y);
  await fingers.move(1, on.Stick.x, on.Stick.y - 90);
  // The ring lies 4 m ahead and the dummy 7 m: stop just short of the dummy.
  await waitFor('the hero at the dummy', 30, async () => (await heroZ()) >= 5.2);
  await fingers.lift(1);
  const attack = await waitFor('the attack button', 30, async () => (await controls()).Attack);
  await fingers.press(2, attack.x, attack.y);
  await sleep(8000);
  await fingers.lift(2);
  while ((await scene(page)) === 'Guide') {
    if (Date.now() > end) throw new Error('the tutorial did not end in 120 s');
    // Each skill's button shows once its step comes.
    const shown = await controls();
    for (const name of ['Slam', 'Throw']) {
      if (shown[name]) await fingers.tap(shown[name].x, shown[name].y);
      await sleep(1500);
      if ((await scene(page)) !== 'Guide') break;
    }
  }
}

// The first battle, with the stick (finger 1) and the attack button (finger 2): walk at the
// nearest enemy, hold the attack when close, until the battle's shop opens.
async function playBattle(page, fingers, onMidBattle) {
  await waitFor('the first battle', 90, async () => (await scene(page)) === 'Level');
  const end = Date.now() + 420000;
  let shot = false;
  let stick = null;
  let attack = null;
  for (;;) {
    if (Date.now() > end) throw new Error('the first battle did not reach the shop in 420 s');
    const seen = await look(page);
    const report = seen.report || {};
    const panels = report.panels || {};
    if (panels.shop) break;
    if (panels.revival || panels.indicator) {
      await fingers.liftAll();
      // A revival for coins where the purse allows it, else on without one.
      const buttons = seen.buttons || [];
      const button = buttons.find((b) => b.label && !/no thanks/i.test(b.label)) || buttons[0];
      if (button) await fingers.tap(button.x, button.y);
      await sleep(500);
      continue;
    }
    const controls = Object.fromEntries((seen.controls || []).map((c) => [c.name, c]));
    stick = controls.Stick || stick;
    attack = controls.Attack || attack;
    if (!stick || !attack || !seen.hero) {
      await fingers.liftAll();
      await sleep(200);
      continue;
    }
    let nearest = null;
    let best = Infinity;
    for (const enemy of seen.enemies || []) {
      const d = Math.hypot(enemy.x - seen.hero.x, enemy.y - seen.hero.y);
      if (d < best) {
        best = d;
        nearest = enemy;
      }
    }
    const reach = 150;
    let dx = 0;
    let dy = -1; // on along the path, up the screen
    if (nearest) {
      dx = (nearest.x - seen.hero.x) / Math.max(best, 1);
      dy = (nearest.y - seen.hero.y) / Math.max(best, 1);
    }
    if (nearest && best < reach) {
      await fingers.lift(1);
      await fingers.press(2, attack.x, attack.y).catch(() => {});
      if (!shot && (seen.enemies || []).length > 0) {
        shot = true;
        await onMidBattle();
      }
    } else {
      await fingers.lift(2);
      if (!fingers.down.has(1)) await fingers.press(1, stick.x, stick.y);
      await fingers.move(1, stick.x + dx * 90, stick.y + dy * 90);
    }
    await sleep(150);
  }
  await fingers.liftAll();
}

async function waitForStorage(page) {
  await waitFor('the save to reach IndexedDB', 30, () =>
    page.evaluate(() => {
      const s = window.Module && window.Module.kelmStorage;
      return s && s.syncs > 0 && !s.running && !s.pending;
    })
  );
}

// Frames per second over 20 s of a battle with 20 enemies at 1280x720: the first level, topped up
// with the game's own enemies around the hero; the median of the frame intervals.
async function measure(browser, url) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 720 });
  // In front, or the browser may skip drawing its frames.
  await page.bringToFront();
  await page.goto(url + '?args=' + encodeURIComponent('--scene Level --level 0'));
  await waitFor('the battle', 60, async () => (await scene(page)) === 'Level');
  await sleep(2000);
  const present = (await look(page)).enemies.length;
  if ((await page.evaluate((n) => window.Module._kelm_crowd(n), Math.max(0, 20 - present))) < 0) {
    throw new Error('the battle took no more enemies');
  }
  await sleep(3000);
  await page.screenshot({ path: path.join(outDir, 'crowd.png') });
  const result = await page.evaluate(
    () =>
      new Promise((resolve) => {
        const gaps = [];
        const counts = [];
        const steps = [];
        let fallenAt = 0;
        let last = performance.now();
        const start = last;
        function frame(now) {
          gaps.push(now - last);
          last = now;
          if (gaps.length % 20 === 0) {
            const seen = window.Module.kelmLook();
            const panels = seen.report.panels || {};
            // Twenty enemies beat a hero who only stands; the battle is drawn on under the panel.
            if (panels.revival || panels.shop) fallenAt = fallenAt || now - start;
            counts.push(seen.enemies.length);
            steps.push(seen.frameMs.step + seen.frameMs.draw);
          }
          if (now - start < 20000) requestAnimationFrame(frame);
          else resolve({ gaps, fallenAt, counts, steps });
        }
        requestAnimationFrame(frame);
      })
  );
  const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)] || 0;
  await page.close();
  return {
    fps: 1000 / median(result.gaps),
    frames: result.gaps.length,
    stood: result.fallenAt ? `the hero fell after ${(result.fallenAt / 1000).toFixed(0)} s` : 'the hero stood throughout',
    enemies: median(result.counts),
    mainThreadMs: median(result.steps),
  };
}

async function reportFps(browser, url, check) {
  const result = await measure(browser, url);
  log(
    `${result.fps.toFixed(1)} frames per second (median of ${result.frames} frames over 20 s) at 1280x720 ` +
      `with ${result.enemies} enemies (${result.stood}); the game's own work ${result.mainThreadMs.toFixed(1)} ms a frame`
  );
  check();
}

async function main() {
  const built = path.join(root, 'build/web');
  if (!fs.existsSync(path.join(built, 'kelm.wasm'))) throw new Error('no build/web/kelm.wasm: run bash scripts/web --build-only');
  fs.mkdirSync(outDir, { recursive: true });
  let puppeteer;
  try {
    puppeteer = require('puppeteer-core');
  } catch {
    throw new Error('puppeteer-core is missing: npm ci in tests/web');
  }
  const server = await serve(built, 0);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'kelm-web-profile-'));
  let browser;
  try {
    browser = await launch(puppeteer, profile);
  } catch (error) {
    server.close();
    log(`skipped: the browser cannot start (${String(error.message).split('\n')[0]})`);
    return 0;
  }
  const errors = [];
  try {
    const page = await browser.newPage();
    page.on('console', (message) => {
      if (message.type() === 'error') errors.push(message.text());
    });
    page.on('pageerror', (error) => errors.push('page: ' + error.message));
    page.on('requestfailed', (request) => errors.push('request failed: ' + request.url()));
    await page.setViewport({ width: kWidth, height: kHeight, hasTouch: true, isMobile: true, isLandscape: true, deviceScaleFactor: 1 });
    const session = await page.createCDPSession();
    await session.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
    const fingers = new Fingers(session);
    const check = () => {
      if (errors.length) throw new Error('the console has errors:\n  ' + errors.join('\n  '));
    };

    if (fpsOnly) {
      await page.close();
      await reportFps(browser, url, check);
      return 0;
    }
    const opened = Date.now();
    await page.goto(url);
    await waitFor('the title', 60, async () => (await page.evaluate(() => document.body.dataset.started)) && (await scene(page)) === 'Start');
    const toTitle = (Date.now() - opened) / 1000;
    await page.screenshot({ path: path.join(outDir, 'title.png') });
    log(`title after ${toTitle.toFixed(2)} s`);
    // The canvas follows the page's size: a narrower landscape screen, then an upright phone
    // (which is asked to turn), then back.
    const canvasFits = () =>
      page.evaluate(() => {
        const canvas = document.getElementById('canvas');
        const stage = document.getElementById('stage');
        return canvas.width === Math.round(stage.clientWidth * devicePixelRatio) && canvas.height === Math.round(stage.clientHeight * devicePixelRatio);
      });
    const phone = { hasTouch: true, isMobile: true, deviceScaleFactor: 1 };
    await page.setViewport({ ...phone, width: 1920, height: 1080, isLandscape: true });
    await waitFor('the canvas to follow a resize', 10, canvasFits);
    await page.setViewport({ ...phone, width: kHeight, height: kWidth, isLandscape: false });
    await waitFor('the request to turn the phone', 10, () =>
      page.evaluate(() => getComputedStyle(document.getElementById('turn')).display !== 'none')
    );
    await page.setViewport({ ...phone, width: kWidth, height: kHeight, isLandscape: true });
    await waitFor('the canvas to follow the turn back', 10, canvasFits);
    // A tap on the title starts the sound.
    await fingers.tap(kWidth / 2, kHeight / 2);
    check();

    await playTutorial(page, fingers);
    log('tutorial played through');
    check();
    const battleStart = Date.now();
    await playBattle(page, fingers, () => page.screenshot({ path: path.join(outDir, 'battle.png') }));
    log(`battle won, shop open after ${((Date.now() - battleStart) / 1000).toFixed(0)} s`);
    // A won battle may show an advertisement over the shop first: its close button takes a tap.
    await sleep(1500);
    for (let i = 0; i < 10; i++) {
      const close = ((await look(page)).buttons || []).find((b) => b.label === 'X');
      if (!close) break;
      await fingers.tap(close.x, close.y);
      await sleep(1000);
    }
    await page.screenshot({ path: path.join(outDir, 'shop.png') });
    const audio = await page.evaluate(() => (window.Module.SDL2 && window.Module.SDL2.audioContext ? window.Module.SDL2.audioContext.state : 'none'));
    log(`sound: ${audio}`);
    check();

    await waitForStorage(page);
    // The reload comes over a slow line, so that the loading bar can be seen filling.
    await session.send('Network.enable');
    await session.send('Network.emulateNetworkConditions', {
      offline: false,
      latency: 20,
      downloadThroughput: 3 * 1024 * 1024,
      uploadThroughput: 1024 * 1024,
    });
    await page.reload({ waitUntil: 'domcontentloaded' });
    const filling = await waitFor('the loading bar to fill', 60, () =>
      page.evaluate(() => {
        const value = Number(document.getElementById('loading').getAttribute('aria-valuenow'));
        return value > 10 && value < 90 ? value : 0;
      })
    );
    await page.screenshot({ path: path.join(outDir, 'loading.png') });
    log(`the loading bar showed ${filling}%`);
    await session.send('Network.emulateNetworkConditions', { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
    await waitFor('the game after the reload', 60, () => page.evaluate(() => document.body.dataset.started));
    const next = await waitFor('the launch scene after the title', 60, async () => {
      const name = await scene(page);
      return name && name !== 'Start' && name !== 'Loading' ? name : '';
    });
    await sleep(1500);
    const after = await look(page);
    await page.screenshot({ path: path.join(outDir, 'reload.png') });
    const level = (after.report.hud || {}).level || '';
    if (next === 'Guide') throw new Error('the reload opened the tutorial again: the save was lost');
    if (next === 'Level' && !/^Level 2\//.test(level)) throw new Error(`the reload opened ${level}, not level 2`);
    if (next !== 'Menu' && next !== 'Level') throw new Error(`the reload opened ${next}`);
    log(`the save was kept: the reload opened ${next}${next === 'Level' ? ' (' + level + ')' : ''}`);
    check();

    // A broken stored save is set aside beside it, and the game starts afresh, as on the desktop.
    const folder = '/libsdl/quillmarsh/kelm';
    const syncs = await page.evaluate((dir) => {
      window.Module.FS.writeFile(dir + '/quillmarsh.kelm.save', 'not a save');
      window.Module.kelmStorage.sync();
      return window.Module.kelmStorage.syncs;
    }, folder);
    await waitFor('the broken save to reach IndexedDB', 30, () =>
      page.evaluate((before) => window.Module.kelmStorage.syncs > before && !window.Module.kelmStorage.running, syncs)
    );
    await page.reload();
    await waitFor('the game after the broken save', 60, () => page.evaluate(() => document.body.dataset.started));
    const fresh = await waitFor('the first scene after the title', 60, async () => {
      const name = await scene(page);
      return name && name !== 'Start' && name !== 'Loading' ? name : '';
    });
    const files = await page.evaluate((dir) => window.Module.FS.readdir(dir), folder);
    if (!files.includes('quillmarsh.kelm.save.bad')) throw new Error(`no kept-aside save in ${files.join(', ')}`);
    if (fresh !== 'Guide') throw new Error(`a fresh start after a broken save opened ${fresh}, not the tutorial`);
    // The game says once that it set the file aside; that line is expected here.
    const notice = errors.findIndex((text) => /is unreadable .*kept it as quillmarsh\.kelm\.save\.bad/.test(text));
    if (notice < 0) throw new Error('the game did not say that it set the broken save aside');
    errors.splice(notice, 1);
    log('a broken stored save was set aside and the game started afresh');
    check();

    // A link from the level menu opens in a new tab, and the game's page plays on.
    await page.goto(url + '?args=' + encodeURIComponent('--scene Menu'));
    await waitFor('the level menu', 60, async () => (await scene(page)) === 'Menu');
    const rate = await waitFor('the menu\'s RATE button', 30, async () =>
      ((await look(page)).buttons || []).find((b) => /^rate$/i.test(b.label))
    );
    const before = new Set(browser.targets());
    const tab = browser.waitForTarget((target) => target.type() === 'page' && !before.has(target), { timeout: 20000 });
    await fingers.tap(rate.x, rate.y);
    const newTab = await tab;
    const urls = (await look(page)).report.urls || [];
    if (!urls.some((link) => /^https?:/.test(String(link)))) throw new Error(`the tap on RATE opened no link: ${JSON.stringify(urls)}`);
    log(`a link opened in a new tab: ${urls[urls.length - 1]}`);
    const other = await newTab.page();
    if (other) await other.close();
    await page.bringToFront();
    if ((await scene(page)) !== 'Menu') throw new Error('the game left the menu when the link opened');
    check();

    // A bad command line in the page's query stops the game with a message on the page.
    await page.goto(url + '?args=' + encodeURIComponent('--no-such-option'));
    const said = await waitFor('the page to say the game cannot start', 30, () =>
      page.evaluate(() => document.body.classList.contains('failed') && document.querySelector('#loading .status').textContent)
    );
    const refusal = errors.findIndex((text) => /no-such-option/.test(text));
    if (refusal < 0) throw new Error('the console did not name the bad option');
    errors.splice(refusal, 1);
    log(`a bad ?args= is refused on the page: ${said}`);
    check();

    if (measureFps) await reportFps(browser, url, check);
    log(`screenshots in ${outDir}`);
    return 0;
  } finally {
    await browser.close().catch(() => {});
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

main().then(
  (status) => process.exit(status),
  (error) => {
    log('FAILED: ' + error.message);
    process.exit(1);
  }
);
