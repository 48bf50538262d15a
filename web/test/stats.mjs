// Plays a page query in headless Chromium and prints the game's per-level, outcome and
// `stats:` lines, plus the time from navigation to the first level frame (its `level_name:`
// line, logged with `verbose`). Each run gets a
// fresh browser context, so no progress saved by an earlier run changes the level played.
//   node stats.mjs [RUNS] [QUERY]      (default: 1 '?autoplay&levels=3&seed=5&stats&headless')
import { cPhone, launchChromium, root, startServer } from './page.mjs';

const runs = Number(process.argv[2] ?? 1);
const query = process.argv[3] ?? '?autoplay&levels=3&seed=5&stats&headless';
const cTimeout = 30 * 60 * 1000;


async function playOnce(browser, base) {
    const context = await browser.newContext(cPhone);
    const page = await context.newPage();
    let firstLevelMs = -1;
    const started = Date.now();
    const done = new Promise((resolve, reject) => {
        const timer = setTimeout(() => reject(new Error('no stats: line in time')), cTimeout);
        page.on('pageerror', (e) => console.log('page error: ' + e.message));
        page.on('console', (m) => {
            const line = m.text();
            if (process.env.BF_STATS_ALL)
                console.log(line);
            if (firstLevelMs < 0 && line.startsWith('level_name: '))
                firstLevelMs = Date.now() - started;
            if (/^(level \d+: |outcome|autoplay: |stats: )/.test(line) && !process.env.BF_STATS_ALL)
                console.log(line);
            // A query without `stats` ends at the first level frame (with `verbose`, which logs it).
            if (line.startsWith('stats: ') || (firstLevelMs >= 0 && !/[?&]stats/.test(query))) {
                clearTimeout(timer);
                resolve();
            }
        });
    });
    await page.goto(base + 'index.html' + query);
    await done;
    console.log(`first_level_frame_ms=${firstLevelMs}`);
    await context.close();
}

const { server, base } = await startServer();
const browser = await launchChromium();
try {
    for (let i = 0; i < runs; ++i)
        await playOnce(browser, base);
} finally {
    await browser.close();
    server.kill();
}
