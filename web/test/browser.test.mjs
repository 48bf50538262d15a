// The browser build played in Debian's Chromium (headless, WebGL on SwiftShader) on a
// phone-sized touch screen: a touch drag fires, the bot wins a level, and a reload keeps the
// progress. Screenshots of each step go to build/web-test/. A seeded bot game of three levels
// ends the same, level by level, as the native release build's.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const shots = path.join(root, 'build/web-test');
const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true };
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

test('the bot wins the level and a reload keeps the progress', async () => {
    const { from } = await open('?autoplay&levels=1&seed=11&verbose&victory-screenshot=/tmp/victory.png');
    const result = await waitForLine(/^level \d+: /, from, cLevelTimeout);
    assert.match(result, /^level 1: won/);
    await waitForLine(/^autoplay: 1 levels, 1 won, .* ok$/, from, 60000);
    // The game quits right after the bot's last level; its own picture of the victory screen stays.
    const victory = await page.evaluate(() => Array.from(FS.readFile('/tmp/victory.png')));
    writeFileSync(path.join(shots, '4-victory.png'), Buffer.from(victory));
    await savedToBrowser();

    const again = await open('?verbose');
    assert.equal(again.level, 'level_name: Level_02', 'the won level was not kept across the reload');
    await page.waitForTimeout(1000);
    await page.screenshot({ path: path.join(shots, '5-reloaded.png') });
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
