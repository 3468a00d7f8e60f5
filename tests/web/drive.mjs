// Drives the web build in headless Chromium over the DevTools protocol (no
// packages: Node's own fetch and WebSocket): opens the page, waits for the
// title page, swipes with a real touch, checks that the level started and
// that the stored level survives a reload, and saves screenshots.
//
//   node --experimental-websocket tests/web/drive.mjs --port P --url URL --out DIR [--frame-time]
import { mkdirSync, writeFileSync } from 'node:fs';

const args = Object.fromEntries(process.argv.slice(2).join(' ').split('--').filter(Boolean)
  .map((part) => { const [k, ...v] = part.trim().split(' '); return [k, v.join(' ') || true]; }));
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const out = args.out || '.';
mkdirSync(out, { recursive: true });

async function connect(port) {
  for (let i = 0; i < 100; i++) {
    try { return await (await fetch(`http://127.0.0.1:${port}/json/version`)).json(); } catch { await sleep(200); }
  }
  throw new Error('the browser did not answer on its DevTools port');
}

const version = await connect(args.port);
const ws = new WebSocket(version.webSocketDebuggerUrl);
await new Promise((r, j) => { ws.addEventListener('open', r); ws.addEventListener('error', j); });
let nextId = 0;
const pending = new Map();
const consoleLines = [];
ws.addEventListener('message', (event) => {
  const m = JSON.parse(event.data);
  if (m.id && pending.has(m.id)) { pending.get(m.id)(m); pending.delete(m.id); }
  if (m.method === 'Runtime.consoleAPICalled') consoleLines.push(m.params.args.map((a) => a.value).join(' '));
  if (m.method === 'Runtime.exceptionThrown') consoleLines.push('exception: ' + JSON.stringify(m.params.exceptionDetails).slice(0, 400));
});
const send = (method, params = {}, sessionId) => new Promise((resolve) => {
  const id = ++nextId; pending.set(id, resolve); ws.send(JSON.stringify({ id, method, params, sessionId }));
});
const { result: { targetId } } = await send('Target.createTarget', { url: 'about:blank' });
const { result: { sessionId } } = await send('Target.attachToTarget', { targetId, flatten: true });
const page = (method, params) => send(method, params, sessionId);
const evaluate = async (expression) => {
  const r = await page('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true });
  return r.result?.result?.value;
};
await page('Runtime.enable');
await page('Page.enable');
// A phone held upright: 390 x 844 CSS pixels at 2 device pixels each.
const width = 390, height = 844;
await page('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: 2, mobile: true });
await page('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });

const failures = [];
const check = (ok, what) => { console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`); if (!ok) failures.push(what); };

async function waitFor(expression, timeoutMs, label) {
  const start = Date.now();
  while (Date.now() - start < timeoutMs) {
    const value = await evaluate(expression);
    if (value) return Date.now() - start;
    await sleep(100);
  }
  throw new Error(`timed out waiting for ${label}; console:\n${consoleLines.slice(-30).join('\n')}`);
}

// The game's own event trace (--dump-events), read from the page's file system.
const trace = '/tmp/events.jsonl';
const events = async () => {
  const text = await evaluate(`(function () { try { return FS.readFile('${trace}', { encoding: 'utf8' }); } catch (e) { return ''; } })()`);
  return (text || '').split('\n').filter(Boolean).map((line) => JSON.parse(line));
};
const has = (list, name, test = () => true) => list.some((e) => e.event === name && test(e));

async function open(query) {
  const start = Date.now();
  await page('Page.navigate', { url: `${args.url}?dump-events=${trace}${query ? '&' + query : ''}` });
  await waitFor(`typeof FS !== 'undefined' && (function () { try { return FS.readFile('${trace}', { encoding: 'utf8' }).includes('"Game.Start"'); } catch (e) { return false; } })()`,
    90000, 'the title page');
  return Date.now() - start;
}

async function swipe(x0, y0, x1, y1) {
  const steps = 8;
  await page('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: x0, y: y0, id: 1 }] });
  for (let i = 1; i <= steps; i++) {
    await sleep(16);
    const t = i / steps;
    await page('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x: x0 + (x1 - x0) * t, y: y0 + (y1 - y0) * t, id: 1 }] });
  }
  await sleep(30);
  await page('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

async function screenshot(name) {
  const shot = await page('Page.captureScreenshot', { format: 'png' });
  writeFileSync(`${out}/${name}`, Buffer.from(shot.result.data, 'base64'));
}

try {
  const toTitle = await open('');
  console.log(`title_ms: ${toTitle}`);
  await sleep(1500);
  await screenshot('web-title.png');
  let list = await events();
  const start = list.find((e) => e.event === 'Game.Start');
  check(start && !has(list, 'Game.ChangeState'), `the title page of level ${start && start.Level} shows`);

  await swipe(width / 2, height * 0.62, width / 2 - 140, height * 0.62);
  await waitFor(`FS.readFile('${trace}', { encoding: 'utf8' }).includes('"UIGame.RefreshProgress"')`, 8000, 'the cube to claim ground');
  list = await events();
  check(has(list, 'Game.ChangeState', (e) => e.State === 1), 'a touch swipe leaves the title page and starts the level');
  check(has(list, 'UIGame.RefreshProgress', (e) => e.Progress > 0), 'the cube moved and claimed ground');
  await sleep(300);
  await screenshot('web-play.png');

  // The frame time in the browser over two seconds of play: the game runs one
  // frame per animation frame of the page.
  const frameMs = await evaluate(`new Promise((done) => {
    let n = 0; const t0 = performance.now();
    const tick = () => { n++; if (performance.now() - t0 < 2000) requestAnimationFrame(tick); else done((performance.now() - t0) / n); };
    requestAnimationFrame(tick); })`);
  console.log(`frame_ms: ${frameMs.toFixed(2)}`);

  // A level won is still stored after a reload: the bot wins level 1, the page reloads.
  consoleLines.length = 0;
  await open('autoplay&last-level=1');
  const botStart = Date.now();
  while (!consoleLines.some((l) => l.includes('"won":true')) && Date.now() - botStart < 60000) await sleep(100);
  check(consoleLines.some((l) => l.includes('"won":true')), 'the level bot wins level 1 in the page');
  await waitFor('Module.durableFiles && !Module.durableFiles.running && !Module.durableFiles.again', 10000, 'the data folder to be saved');
  await open('');
  list = await events();
  const after = list.find((e) => e.event === 'Game.Start');
  check(after && after.Level === 2, `the level won is stored across a reload (level ${after && after.Level} now)`);
  await screenshot('web-after-reload.png');
} catch (error) {
  failures.push(String(error.message || error));
  console.log(String(error.message || error));
}
console.log(consoleLines.filter((l) => /error|warn/i.test(l)).slice(0, 20).join('\n'));
await send('Browser.close').catch(() => {});
console.log(failures.length ? `web check: ${failures.length} failed` : 'web check: passed');
process.exit(failures.length ? 1 : 0);
