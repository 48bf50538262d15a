// The browser build played in Debian's Chromium (headless, WebGL on SwiftShader) on a
// phone-sized touch screen, served by a plain static server (no cross-origin isolation): a
// touch drag fires, the bot wins a level, and a reload keeps the progress. Screenshots of
// each step go to build/web-test/. A seeded bot game of three levels ends the same, level by
// level, as the native release build's. A link that names a file is refused; a fort link plays
// its fort, a damaged one is refused; a replay link ends as the native game's level did; two
// tabs of one origin share one game, with Web Locks and without them. Clicks on the canvas
// build a fort in the editor, the bot wins it, SHARE copies its link and the link plays it; the
// level map's DAILY tile plays the day's fort, the native game's fort of that day.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
// The installable app and the server's answers.
import http from 'node:http';
import { readFileSync } from 'node:fs';
import { gunzipSync } from 'node:zlib';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const shots = path.join(root, 'build/web-test');
// A phone at a device pixel ratio of 3, which the page renders at 2.
const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
// Generous: SwiftShader renders on the CPU, and a 2-core machine runs the level slowly.
const cLevelTimeout = 15 * 60 * 1000;

let server, base, browser, context, page;
const lines = [];

function startServer() {
    return new Promise((resolve, reject) => {
        server = spawn('python3', [path.join(root, 'scripts/web-serve.py'), '0', path.join(root, 'build/web'), '-q'],
                       { stdio: ['ignore', 'pipe', 'inherit'] });
        server.on('error', reject);
        server.stdout.on('data', (chunk) => {
            const m = String(chunk).match(/http:\/\/127\.0\.0\.1:\d+\//);
            if (m)
                resolve(m[0]);
        });
    });
}

// Waits for a console line matching `pattern` that arrived after line number `from`.
async function waitForLine(pattern, from, timeout) {
    const end = Date.now() + timeout;
    for (;;) {
        const found = lines.slice(from).find((l) => pattern.test(l));
        if (found)
            return found;
        if (Date.now() > end)
            throw new Error(`no console line ${pattern} within ${timeout} ms; last lines:\n${lines.slice(-15).join('\n')}`);
        await new Promise((r) => setTimeout(r, 100));
    }
}

async function open(query) {
    const from = lines.length;
    const started = Date.now();
    await page.goto(base + 'index.html' + query);
    const level = await waitForLine(/^level_name: /, from, 120000);
    return { from, level, ms: Date.now() - started };
}

async function savedToBrowser() {
    await page.waitForFunction(() => Module.bfPersisted > 0 && Module.bfDataIdle(), null, { timeout: 60000 });
}

before(async () => {
    mkdirSync(shots, { recursive: true });
    base = await startServer();
    browser = await chromium.launch({
        executablePath: '/usr/bin/chromium', headless: true,
        args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'],
    });
    context = await browser.newContext(phone);
    page = await context.newPage();
    page.on('console', (m) => lines.push(m.text()));
    page.on('pageerror', (e) => lines.push('page error: ' + e.message));
    // The page's own script may give options a link may not (the victory picture's file), and
    // the phone's vibrator is a recorder here (as if the player had tapped: the browser
    // vibrates only after a tap).
    await page.addInitScript(() => {
        window.bfTrustedArguments = ['--victory-screenshot', '/tmp/victory.png'];
        window.bfVibrations = [];
        navigator.vibrate = (ms) => { window.bfVibrations.push(ms); return true; };
        Object.defineProperty(navigator, 'userActivation', { value: { hasBeenActive: true, isActive: true } });
    });
});

after(async () => {
    await browser?.close();
    server?.kill();
});

test('a touch drag aims and its release fires', async () => {
    const { from, level, ms } = await open('?verbose&seed=11');
    assert.equal(level, 'level_name: Level_01');
    console.log(`first playable frame after ${ms} ms`);
    await page.waitForFunction(() => document.getElementById('loading').style.display === 'none');
    await page.screenshot({ path: path.join(shots, '1-loaded.png') });
    // A plain server: no isolation, no threads; the canvas at the capped pixel ratio.
    const view = await page.evaluate(() => ({ isolated: self.crossOriginIsolated, threads: typeof SharedArrayBuffer,
                                              canvas: [Module.canvas.width, Module.canvas.height] }));
    assert.equal(view.isolated, false);
    assert.deepEqual(view.canvas, [phone.viewport.width * 2, phone.viewport.height * 2]);

    // A finger down on the lawn, dragged up onto the fort, lifted: SDL's touch events.
    const cdp = await context.newCDPSession(page);
    const touch = (type, x, y) => cdp.send('Input.dispatchTouchEvent',
        { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1, radiusX: 4, radiusY: 4, force: 1 }] });
    await touch('touchStart', 195, 520);
    for (let i = 1; i <= 12; ++i) {
        await touch('touchMove', 195 - i, 520 - i * 20);
        await page.waitForTimeout(30);
    }
    await page.screenshot({ path: path.join(shots, '2-aiming.png') });
    await touch('touchEnd');
    await waitForLine(/^launched '/, from, 60000);
    await page.waitForTimeout(1500);
    await page.screenshot({ path: path.join(shots, '3-fired.png') });
});

const cAccount = '/libsdl/Breakfort/Breakfort/Save/Account.dat';
const readAccount = (p) => p.evaluate((file) => Array.from(FS.readFile(file)), cAccount);

test('the bot wins the level and a reload keeps the progress, whatever the link asks', async () => {
    const { from } = await open('?autoplay&levels=1&seed=11&verbose');
    const result = await waitForLine(/^level \d+: /, from, cLevelTimeout);
    assert.match(result, /^level 1: won/);
    await waitForLine(/^autoplay: 1 levels, 1 won, .* ok$/, from, 60000);
    // The game quits right after the bot's last level; its own picture of the victory screen stays.
    const victory = await page.evaluate(() => Array.from(FS.readFile('/tmp/victory.png')));
    writeFileSync(path.join(shots, '4-victory.png'), Buffer.from(victory));
    // Every impact asked the phone for a medium pulse and, half a second later, a heavy one.
    const pulses = await page.evaluate(() => window.bfVibrations);
    assert.ok(pulses.includes(45) && pulses.includes(80), `vibrations: ${pulses}`);
    await savedToBrowser();
    const account = await readAccount(page);

    // A link that would record the input over the account: refused with one line, the save as it was.
    const again = await open(`?record=${cAccount}&verbose&input=/etc/passwd`);
    assert.equal(again.level, 'level_name: Level_02', 'the won level was not kept across the reload');
    const refused = lines.slice(again.from).filter((l) => l.includes('refused'));
    assert.equal(refused.length, 1, refused.join('\n'));
    assert.match(refused[0], /"record", "input" refused/);
    await page.waitForTimeout(1000);
    assert.deepEqual(await readAccount(page), account, 'the link changed the account');
    await page.screenshot({ path: path.join(shots, '5-reloaded.png') });
});

test('a fort link plays its fort, and a damaged one is refused with one line', async () => {
    const made = spawnSync(path.join(root, 'build/release/breakfort'), ['levels', 'code', path.join(root, 'scenes/Level_05.json')],
                           { encoding: 'utf8' });
    const code = made.stdout.trim().replace(/^fort code: /, '');
    assert.match(code, /^[A-Za-z0-9_-]+$/, made.stdout + made.stderr);
    const { level } = await open(`?fort=${code}&verbose`);
    assert.equal(level, 'level_name: Fort');
    await page.waitForTimeout(4000); // the level's scene is in and framed
    await page.screenshot({ path: path.join(shots, '6-fort.png') });
    const from = lines.length;
    await page.goto(base + 'index.html?fort=' + code.slice(0, -2));
    await waitForLine(/--fort: the fort code is damaged/, from, 60000);
});

// A shot link: the native game's code of a level it played, from the link alone. The code's
// screen is 540x960, so the page with graphics plays it on a screen of that size.
function nativeShare() {
    const data = mkdtempSync(path.join(os.tmpdir(), 'breakfort-share-'));
    try {
        const run = spawnSync(path.join(root, 'build/release/breakfort'),
                              ['--headless', '--autoplay', '--levels', '1', '--seed', '5', '--share', '--data-dir', data],
                              { encoding: 'utf8', env: { ...process.env, SDL_VIDEODRIVER: 'offscreen', SDL_AUDIODRIVER: 'dummy' } });
        assert.equal(run.status, 0, `the native game failed:\n${run.stderr.slice(-2000)}`);
        const log = readFileSync(path.join(data, 'log.txt'), 'utf8').split('\n');
        const after = (prefix) => log.filter((l) => l.includes(prefix)).map((l) => l.slice(l.indexOf(prefix)));
        return { outcomes: after('outcome: '), code: after('replay code: ').map((l) => l.slice('replay code: '.length))[0] };
    } finally {
        rmSync(data, { recursive: true, force: true });
    }
}

test('a replay link plays the level to the native game\'s outcome line, under its band', async () => {
    const { outcomes, code } = nativeShare();
    assert.equal(outcomes.length, 1, outcomes.join('\n'));
    assert.match(code, /^[A-Za-z0-9_-]+$/);
    console.log(`replay code of level 1, seed 5: ${code.length} letters`);
    const play = async (options, query, picture) => {
        const own = await browser.newContext(options);
        const p = await own.newPage();
        const seen = [];
        p.on('console', (m) => seen.push(m.text()));
        try {
            await p.goto(`${base}index.html?replay=${code}&verbose${query}`);
            const end = Date.now() + cLevelTimeout;
            let pictured = !picture;
            while (!seen.some((l) => l.startsWith('outcome: ')) && Date.now() < end) {
                // The first shot on its way, under the band (by the second the level may be over
                // and the next one loading).
                if (!pictured && seen.some((l) => l.startsWith('launched '))) {
                    await p.screenshot({ path: path.join(shots, picture) });
                    pictured = true;
                }
                await new Promise((r) => setTimeout(r, 200));
            }
            if (picture) {
                // The shot over, the page offers the game itself rather than a blank screen.
                await p.waitForFunction(() => getComputedStyle(document.getElementById('shot-over')).display !== 'none',
                                        null, { timeout: 30000 });
                await p.screenshot({ path: path.join(shots, '7-replay-over.png') });
                await p.click('#play-own');
                await p.waitForURL(`${base}index.html`);
                // The player's own game runs: its module is up and the loading screen is gone.
                await p.waitForFunction(() => typeof Module === 'object' && Module.calledRun
                                        && getComputedStyle(document.getElementById('loading')).display === 'none',
                                        null, { timeout: 60000 });
            }
        } finally {
            await own.close();
        }
        return seen.filter((l) => l.startsWith('outcome: '));
    };
    assert.deepEqual(await play(phone, '&headless'), outcomes, 'the headless page ended the replay otherwise');
    const screen = { viewport: { width: 540, height: 960 }, deviceScaleFactor: 1, hasTouch: true, isMobile: true };
    assert.deepEqual(await play(screen, '', '7-replay-link.png'), outcomes, 'the page ended the replay otherwise');

    const from = lines.length;
    await page.goto(base + 'index.html?replay=' + code.slice(0, -4));
    await waitForLine(/--replay: the replay code is damaged or cut short \(its checksum does not match\)/, from, 60000);
});

// SHARE on the victory card of a page that keeps its levels' input (?share): the page's own
// address with ?replay=CODE goes to the clipboard, and that code plays the level again.
test('the victory card\'s SHARE copies a replay link that plays', async () => {
    const screen = { viewport: { width: 540, height: 960 }, deviceScaleFactor: 1, hasTouch: true, isMobile: true };
    const own = await browser.newContext(screen);
    await own.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: base });
    const p = await own.newPage();
    const seen = [];
    p.on('console', (m) => seen.push(m.text()));
    const waitIn = async (pattern, timeout) => {
        const end = Date.now() + timeout;
        while (!seen.some((l) => pattern.test(l))) {
            if (Date.now() > end)
                throw new Error(`no line ${pattern}; last lines:\n${seen.slice(-15).join('\n')}`);
            await new Promise((r) => setTimeout(r, 100));
        }
    };
    let link;
    try {
        await p.goto(`${base}index.html?share&autoplay&levels=1&seed=5&verbose`);
        await waitIn(/^victory card in view$/, cLevelTimeout);
        // SHARE, right of SAVE under the chest: the bot waits for NEXT, which comes after the chest bar.
        const cdp = await own.newCDPSession(p);
        const touch = (type) => cdp.send('Input.dispatchTouchEvent',
            { type, touchPoints: type === 'touchEnd' ? [] : [{ x: 408, y: 622, id: 1, radiusX: 4, radiusY: 4, force: 1 }] });
        await touch('touchStart');
        await p.waitForTimeout(100);
        await touch('touchEnd');
        await p.waitForFunction(() => typeof Module.bfLastLink === 'string', null, { timeout: 60000 });
        link = await p.evaluate(() => Module.bfLastLink);
        await p.screenshot({ path: path.join(shots, '8-link-copied.png') });
        await waitIn(/^breakfort: link copied: /, 10000);
        assert.equal(await p.evaluate(() => navigator.clipboard.readText()), link);
    } finally {
        await own.close();
    }
    const url = new URL(link);
    assert.equal(url.origin + url.pathname, base + 'index.html');
    const code = url.searchParams.get('replay');
    assert.match(code, /^[A-Za-z0-9_-]+$/);
    assert.deepEqual([...url.searchParams.keys()], ['replay']);
    // The code holds the level up to the tap: played back, it ends there with a won level.
    const from = lines.length;
    await page.goto(`${base}index.html?replay=${code}&headless&verbose`);
    assert.match(await waitForLine(/^outcome: /, from, cLevelTimeout), /^outcome: level=1 result=won shots=2 /);
});

// Tabs of one browser context, each with its own console lines: tab(query) opens one,
// waitIn(tab, pattern, timeout, from) resolves to the first of its lines (from line `from` on) that matches.
function tabsOf(shared) {
    const seen = new Map();
    const tab = async (query) => {
        const p = await shared.newPage();
        seen.set(p, []);
        p.on('console', (m) => seen.get(p).push(m.text()));
        p.on('pageerror', (e) => seen.get(p).push('page error: ' + e.message));
        await p.goto(base + 'index.html' + query);
        return p;
    };
    const waitIn = async (p, pattern, timeout, from = 0) => {
        const end = Date.now() + timeout;
        for (;;) {
            const found = seen.get(p).slice(from).find((l) => pattern.test(l));
            if (found)
                return found;
            if (Date.now() > end)
                throw new Error(`no line ${pattern}; last lines:\n${seen.get(p).slice(-15).join('\n')}`);
            await new Promise((r) => setTimeout(r, 100));
        }
    };
    return { seen, tab, waitIn };
}

test('a second tab waits for the game, takes it over and starts from the first one\'s saves', async () => {
    const shared = await browser.newContext(phone);
    const { seen, tab, waitIn } = tabsOf(shared);
    const notice = (p) => p.evaluate(() => getComputedStyle(document.getElementById('elsewhere')).display !== 'none'
                                           && document.getElementById('elsewhere-text').textContent);
    try {
        const first = await tab('?autoplay&levels=1&seed=11&verbose');
        await waitIn(first, /^level_name: Level_01/, 120000);
        const second = await tab('?verbose');
        await second.waitForFunction(() => getComputedStyle(document.getElementById('elsewhere')).display !== 'none');
        assert.equal(await notice(second), 'Breakfort is open in another tab');
        await second.screenshot({ path: path.join(shots, '6-other-tab.png') });

        await waitIn(first, /^autoplay: 1 levels, 1 won/, cLevelTimeout);
        await first.waitForFunction(() => Module.bfPersisted > 0 && Module.bfDataIdle(), null, { timeout: 60000 });
        assert.ok(!seen.get(second).some((l) => l.startsWith('level_name: ')), 'the waiting tab started a game');
        await second.click('#take-over');
        // The data is read once the game is held: the first tab's win is there.
        await waitIn(second, /^level_name: Level_02/, 120000);
        assert.equal(await notice(first), 'Breakfort is open in another tab');
        assert.equal(await first.evaluate(() => Module.bfLost), true);
        assert.equal(await notice(second), false);
    } finally {
        await shared.close();
    }
});

// Over plain http from another host a page is no secure context and has no Web Locks: the
// newest tab takes the game once the older one has stopped and written back its saves, and
// the older one writes nothing more.
test('without Web Locks the newest tab takes the game, and the older one never writes over it', async () => {
    const plain = await browser.newContext(phone);
    await plain.addInitScript(() => { delete Navigator.prototype.locks; });
    const { seen, tab, waitIn } = tabsOf(plain);
    const saved = (p) => p.waitForFunction(() => Module.bfPersisted > 0 && Module.bfDataIdle(), null, { timeout: 60000 });
    const bot = '?autoplay&levels=1&seed=11&headless&verbose';
    try {
        const first = await tab(bot);
        assert.equal(await first.evaluate(() => navigator.locks), undefined);
        await waitIn(first, /^autoplay: 1 levels, 1 won/, cLevelTimeout);
        await saved(first);

        // The first tab's last save is still on its way to IndexedDB (held here) when the
        // second one asks for the game: the second waits for it, then starts from it.
        const marker = '/libsdl/saved-last.txt';
        await first.evaluate((m) => {
            const getDB = IDBFS.getDB;
            window.bfRelease = null;
            IDBFS.getDB = (name, callback) => {
                IDBFS.getDB = getDB;
                new Promise((r) => { window.bfRelease = r; }).then(() => getDB(name, callback));
            };
            FS.writeFile(m, 'the last save');
            Module.bfPersistData(m);
        }, marker);
        await first.waitForFunction(() => window.bfRelease !== null);
        const second = await tab(bot);
        await second.waitForFunction(() => typeof Module !== 'undefined' && Module.bfWaiting === true, null, { timeout: 60000 });
        assert.ok(!seen.get(second).some((l) => l.startsWith('level_name: ')), 'the second tab did not wait');
        await first.evaluate(() => window.bfRelease());
        assert.match(await waitIn(second, /^level_name: /, 120000), /^level_name: Level_02/);
        assert.equal(await second.evaluate((m) => FS.analyzePath(m).exists, marker), true);
        await first.waitForFunction(() => Module.bfLost === true, null, { timeout: 60000 });
        const persistedBefore = await first.evaluate(() => Module.bfPersisted);
        assert.equal(await first.evaluate(() => getComputedStyle(document.getElementById('elsewhere')).display !== 'none'
                                                && document.getElementById('elsewhere-text').textContent),
                     'Breakfort is open in another tab');
        await waitIn(second, /^autoplay: 1 levels, 1 won/, cLevelTimeout);
        await saved(second);

        // The older tab, told to save and then closed, writes none of its older progress back.
        await first.evaluate(() => Module.bfPersistData('/libsdl/Breakfort/Breakfort/Save/Account.dat'));
        await first.evaluate(() => new Promise((r) => setTimeout(r, 0))); // after the write-back it asked for
        assert.equal(await first.evaluate(() => Module.bfPersisted), persistedBefore);
        await first.close({ runBeforeUnload: true });
        await second.close();
        const third = await tab('?verbose');
        assert.match(await waitIn(third, /^level_name: /, 120000), /^level_name: Level_03/);
    } finally {
        await plain.close();
    }
});

// The seeded game: the native release binary and the page, each from empty saves. Both log the
// blocks' exact pose hash every poseTrace frames of a level, so the two must move every block
// to the same float bits, not only end alike.
const cSeededGame = { levels: 3, seed: 5, poseTrace: 120 };
const seededLine = (l) => l.startsWith('outcome: ') || l.startsWith('pose: ');

function nativeOutcomes() {
    const binary = path.join(root, 'build/release/breakfort');
    assert.ok(existsSync(binary), `${binary} is missing: build the release preset first`);
    const data = mkdtempSync(path.join(os.tmpdir(), 'breakfort-native-'));
    try {
        const run = spawnSync(binary, ['--headless', '--autoplay', '--levels', String(cSeededGame.levels), '--seed',
                                       String(cSeededGame.seed), '--pose-trace', String(cSeededGame.poseTrace), '--verbose', '--data-dir', data],
                              { encoding: 'utf8', env: { ...process.env, SDL_VIDEODRIVER: 'offscreen', SDL_AUDIODRIVER: 'dummy' },
                                maxBuffer: 64 * 1024 * 1024 });
        assert.equal(run.status, 0, `the native game failed:\n${run.stderr.slice(-2000)}`);
        return (run.stdout + run.stderr).split('\n').filter(seededLine);
    } finally {
        rmSync(data, { recursive: true, force: true });
    }
}

// The level map, the fort editor and the day's fort played with a mouse on the canvas, on the
// native game's default screen (540x960 points), where these places were measured.
const cDesk = { viewport: { width: 540, height: 960 }, deviceScaleFactor: 1 };
const cLevelsButton = [94, 205], cDailyTile = [63, 683], cMakeFort = [477, 683];
const cEditor = { wall: [55, 692], tower: [141, 692], platform: [483, 692], height4: [327, 739], height6: [405, 739],
                  wood: [77, 784], test: [205, 836], share: [333, 836] };
// The centre of the editor's grid cell (x across, z away from the cannon) of 14 by 12.
const gridCell = ([x, z]) => [102 + (x + 0.5) * 24, 666 - (z + 0.5) * 24];

// The page's own frames: a tap is seen once the game has drawn a frame or two after it.
const pageFrames = (p, count) => p.evaluate((n) => new Promise((done) => {
    const next = (left) => (left === 0 ? done() : requestAnimationFrame(() => next(left - 1)));
    next(n);
}), count);
async function click(p, [x, y]) {
    await p.mouse.move(x, y);
    await p.mouse.down();
    await pageFrames(p, 2);
    await p.mouse.up();
    await pageFrames(p, 3);
}
// Pressed on one cell, drawn over the grid to another and let go.
async function dragCells(p, from, to) {
    const [x0, y0] = gridCell(from), [x1, y1] = gridCell(to);
    await p.mouse.move(x0, y0);
    await p.mouse.down();
    await pageFrames(p, 2);
    for (let step = 1; step <= 4; ++step) {
        await p.mouse.move(x0 + (x1 - x0) * step / 4, y0 + (y1 - y0) * step / 4);
        await pageFrames(p, 1);
    }
    await p.mouse.up();
    await pageFrames(p, 3);
}

test('the fort editor builds a fort from clicks, the bot wins it, SHARE copies its link and the link plays it', async () => {
    const own = await browser.newContext(cDesk);
    await own.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: base });
    const { seen, tab, waitIn } = tabsOf(own);
    let link;
    try {
        const p = await tab('?verbose');
        await waitIn(p, /^level in view: Level_01$/, 120000);
        await click(p, cLevelsButton);
        await click(p, cMakeFort);
        // A brick wall across the front, a platform behind it and a wooden tower on the platform.
        await click(p, cEditor.height4);
        await click(p, cEditor.wall);
        await dragCells(p, [3, 1], [10, 1]);
        await click(p, cEditor.platform);
        await dragCells(p, [4, 7], [9, 10]);
        await p.screenshot({ path: path.join(shots, '9-editor-half-built.png') });
        await click(p, cEditor.height6);
        await click(p, cEditor.tower);
        await dragCells(p, [5, 7], [8, 10]);
        await click(p, cEditor.wood);
        await p.screenshot({ path: path.join(shots, '10-editor-built.png') });

        // TEST: the bot plays the fort first and must win it; then it is the player's.
        let from = seen.get(p).length;
        await click(p, cEditor.test);
        assert.match(await waitIn(p, /^fort: playing /, 60000, from), /^fort: playing My fort \(104 blocks\)$/);
        assert.match(await waitIn(p, /^fort trial: /, cLevelTimeout, from), /^fort trial: won with \d+ shots$/);
        await waitIn(p, /^level in view: Fort$/, 60000, seen.get(p).findIndex((l, i) => i >= from && l.startsWith('fort trial: ')));

        // Back in the editor from the level map, SHARE copies the page's address with the fort's code.
        from = seen.get(p).length;
        await click(p, cLevelsButton);
        await click(p, cMakeFort);
        await click(p, cEditor.share);
        await p.waitForFunction(() => typeof Module.bfLastLink === 'string', null, { timeout: 60000 });
        link = await p.evaluate(() => Module.bfLastLink);
        assert.equal(await waitIn(p, /^fort link: /, 10000, from), 'fort link: ' + link);
        await waitIn(p, /^breakfort: link copied: /, 10000, from);
        await p.screenshot({ path: path.join(shots, '11-editor-shared.png') });
        assert.equal(await p.evaluate(() => navigator.clipboard.readText()), link);
    } finally {
        await own.close();
    }
    const url = new URL(link);
    assert.equal(url.origin + url.pathname, base + 'index.html');
    assert.deepEqual([...url.searchParams.keys()], ['fort']);
    assert.match(url.searchParams.get('fort'), /^[A-Za-z0-9_-]+$/);
    // The link plays the fort, and the bot brings it down there too.
    const from = lines.length;
    await page.goto(`${link}&autoplay&levels=1&headless&verbose`);
    assert.equal(await waitForLine(/^level_name: /, from, 120000), 'level_name: Fort');
    assert.match(await waitForLine(/^outcome: /, from, cLevelTimeout), /^outcome: level=\d+ result=won /);
});

test('the level map\'s DAILY tile plays the day\'s fort, the same fort as the native game\'s', async () => {
    const own = await browser.newContext(cDesk);
    const { seen, tab, waitIn } = tabsOf(own);
    try {
        const p = await tab('?verbose');
        await waitIn(p, /^level in view: Level_01$/, 120000);
        await click(p, cLevelsButton);
        await p.screenshot({ path: path.join(shots, '12-daily-tile.png') });
        const from = seen.get(p).length;
        await click(p, cDailyTile);
        const playing = await waitIn(p, /^fort: playing /, 60000, from);
        const [, date, blocks] = playing.match(/^fort: playing Fort of (\d{4}-\d\d-\d\d) \((\d+) blocks\)$/) ?? [];
        assert.ok(date, playing);
        await waitIn(p, /^level in view: Fort$/, 60000, from);
        // The native game's report of that day's fort: the same blocks, everywhere.
        const report = spawnSync(path.join(root, 'build/release/breakfort'), ['levels', 'daily', date], { encoding: 'utf8' });
        assert.match(report.stdout, new RegExp(`^Fort_${date} blocks=${blocks} `, 'm'), report.stdout + report.stderr);
        await pageFrames(p, 30); // the fort is in and framed
        await p.screenshot({ path: path.join(shots, '13-daily-fort.png') });
    } finally {
        await own.close();
    }
});

test('a seeded bot game ends the same in the browser as natively', async () => {
    const native = nativeOutcomes();
    const outcomes = native.filter((l) => l.startsWith('outcome: '));
    assert.equal(outcomes.length, cSeededGame.levels, `native outcome lines:\n${native.join('\n')}`);
    assert.ok(native.some((l) => / exact=[0-9a-f]{16}$/.test(l)), 'the native run logged no exact pose hash');
    // A fresh context: the progress the other tests saved would start the bot on a later level.
    const fresh = await browser.newContext(phone);
    const own = await fresh.newPage();
    const seen = [];
    own.on('console', (m) => seen.push(m.text()));
    try {
        await own.goto(`${base}index.html?autoplay&levels=${cSeededGame.levels}&seed=${cSeededGame.seed}&pose-trace=${cSeededGame.poseTrace}&headless&verbose`);
        const end = Date.now() + cLevelTimeout;
        while (!seen.some((l) => l.startsWith('autoplay: ')) && Date.now() < end)
            await new Promise((r) => setTimeout(r, 200));
    } finally {
        await fresh.close();
    }
    const web = seen.filter(seededLine);
    assert.deepEqual(web, native, 'the browser\'s outcome and exact pose lines differ from the native build\'s');
});

// The server's answer to one GET: status, headers and the body as sent (not decompressed).
function get(file, headers = {}) {
    return new Promise((resolve, reject) => {
        http.get(base + file, { headers }, (response) => {
            const chunks = [];
            response.on('data', (c) => chunks.push(c));
            response.on('end', () => resolve({ status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks) }));
        }).on('error', reject);
    });
}

test('the server sends the page precompressed, typed and revalidated, and nothing else of the build', async () => {
    const page = path.join(root, 'build/web');
    const cases = [
        { file: 'index.html', type: /^text\/html/, gzip: true },
        { file: 'index.js', type: /^text\/javascript/, gzip: true },
        { file: 'index.wasm', type: /^application\/wasm$/, gzip: true },
        { file: 'index.data', type: /^application\/octet-stream$/, gzip: true },
        { file: 'sw.js', type: /^text\/javascript/, gzip: true },
        { file: 'manifest.webmanifest', type: /^application\/manifest\+json$/, gzip: true },
        { file: 'icons/icon-192.png', type: /^image\/png$/, gzip: false },
    ];
    for (const c of cases) {
        const packed = await get(c.file, { 'Accept-Encoding': 'gzip, deflate, br' });
        assert.equal(packed.status, 200, c.file);
        assert.match(packed.headers['content-type'], c.type, c.file);
        assert.equal(packed.headers['cache-control'], 'no-cache', c.file);
        assert.equal(packed.headers['vary'], 'Accept-Encoding', c.file);
        const original = readFileSync(path.join(page, c.file));
        assert.equal(packed.headers['content-encoding'], c.gzip ? 'gzip' : undefined, c.file);
        assert.ok((c.gzip ? gunzipSync(packed.body) : packed.body).equals(original), `${c.file} differs from the build's`);
        if (c.gzip)
            assert.ok(packed.body.length < original.length, `${c.file} is no smaller gzipped`);
        // A browser that takes no gzip gets the file itself; one that has it gets a 304.
        const plain = await get(c.file, { 'Accept-Encoding': 'identity' });
        assert.equal(plain.headers['content-encoding'], undefined, c.file);
        assert.ok(plain.body.equals(original), c.file);
        const again = await get(c.file, { 'Accept-Encoding': 'gzip', 'If-None-Match': packed.headers.etag });
        assert.equal(again.status, 304, c.file);
    }
    for (const hidden of ['CMakeCache.txt', 'build.ninja', '.page-files', 'index.wasm.gz', 'icons/'])
        assert.equal((await get(hidden)).status, 404, hidden);
});

test('the page is an installable app, and a reload with no network plays a level', async () => {
    // A profile of its own on disk: Chromium offers no installation to an off-the-record one.
    const profile = mkdtempSync(path.join(os.tmpdir(), 'breakfort-app-'));
    const app = await chromium.launchPersistentContext(profile, {
        executablePath: '/usr/bin/chromium', headless: true, ...phone,
        args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'],
    });
    const seen = [];
    const waitFor = async (pattern, from) => {
        const end = Date.now() + 120000;
        while (!seen.slice(from).some((l) => pattern.test(l))) {
            if (Date.now() > end)
                throw new Error(`no console line ${pattern}; last lines:\n${seen.slice(-15).join('\n')}`);
            await new Promise((r) => setTimeout(r, 100));
        }
    };
    try {
        const own = app.pages()[0] ?? await app.newPage();
        own.on('console', (m) => seen.push(m.text()));
        own.on('pageerror', (e) => seen.push('page error: ' + e.message));
        await own.goto(base + 'index.html?verbose');
        await waitFor(/^level_name: Level_01$/, 0);
        // The worker has cached the page's files once it is active and controls the page.
        await own.waitForFunction(async () => (await navigator.serviceWorker.ready).active !== null
                                      && navigator.serviceWorker.controller !== null, null, { timeout: 60000 });
        const cdp = await app.newCDPSession(own);
        const manifest = await cdp.send('Page.getAppManifest');
        assert.deepEqual(manifest.errors, [], 'the manifest has errors');
        const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
        assert.deepEqual(installabilityErrors, [], 'Chromium would not install the page');
        // The first save asked the browser to keep the storage (its answer depends on the browser).
        await own.waitForFunction(() => typeof Module.bfStorageKept === 'boolean', null, { timeout: 60000 });
        const favicon = await own.evaluate(() => document.querySelector('link[rel=icon]').href);
        assert.match(favicon, /\/icons\/icon-48\.png$/);

        await app.setOffline(true);
        const from = seen.length;
        await own.goto(base + 'index.html?verbose&seed=2');
        await waitFor(/^level_name: Level_01$/, from);
        await own.waitForFunction(() => document.getElementById('loading').style.display === 'none');
        await own.waitForTimeout(2000);
        await own.screenshot({ path: path.join(shots, '6-offline.png') });
    } finally {
        await app.close();
        rmSync(profile, { recursive: true, force: true });
    }
});
