// Plays a page query in headless Chromium under its CPU profiler (CDP) and prints the
// functions that took the most time by themselves, with their share of the run; the whole
// profile goes to a .cpuprofile file that Chromium's DevTools opens. Wasm functions have
// names when the page is linked with --profiling-funcs.
//   node profile.mjs [QUERY] [FOLDER] [OUT]
//   (default: '?autoplay&levels=3&seed=5&stats&headless' build/web build/web-test/page.cpuprofile)
import { mkdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { cPhone, launchChromium, root, startServer } from './page.mjs';

const query = process.argv[2] ?? '?autoplay&levels=3&seed=5&stats&headless';
const folder = path.resolve(root, process.argv[3] ?? 'build/web');
const out = path.resolve(root, process.argv[4] ?? 'build/web-test/page.cpuprofile');
const cTop = 40;


const { server, base } = await startServer(folder);
const browser = await launchChromium();
try {
    const context = await browser.newContext(cPhone);
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    await cdp.send('Profiler.enable');
    await cdp.send('Profiler.setSamplingInterval', { interval: 200 });
    await cdp.send('Profiler.start');
    const done = new Promise((resolve) => {
        page.on('console', (m) => {
            const line = m.text();
            if (/^(autoplay: |stats: )/.test(line))
                console.log(line);
            if (line.startsWith('stats: ') || (!/[?&]stats/.test(query) && line.startsWith('level_name: ')))
                resolve();
        });
    });
    await page.goto(base + 'index.html' + query);
    await done;
    const { profile } = await cdp.send('Profiler.stop');
    mkdirSync(path.dirname(out), { recursive: true });
    writeFileSync(out, JSON.stringify(profile));

    // Self time per function: samples are node ids, each node one call frame.
    const byId = new Map(profile.nodes.map((n) => [n.id, n]));
    const self = new Map();
    const deltas = profile.timeDeltas;
    profile.samples.forEach((id, i) => {
        const frame = byId.get(id).callFrame;
        const name = `${frame.functionName || '(anonymous)'} ${frame.url ? path.basename(frame.url) : ''}`.trim();
        self.set(name, (self.get(name) ?? 0) + (deltas[i + 1] ?? 0));
    });
    const total = [...self.values()].reduce((a, b) => a + b, 0);
    const idle = (self.get('(idle)') ?? 0) + (self.get('(program)') ?? 0);
    console.log(`profile: ${(total / 1000).toFixed(0)} ms sampled, ${(idle / 1000).toFixed(0)} ms idle or outside scripts; ${out}`);
    for (const [name, us] of [...self.entries()].sort((a, b) => b[1] - a[1]).slice(0, cTop))
        console.log(`${(us / 1000).toFixed(1).padStart(9)} ms ${(100 * us / total).toFixed(1).padStart(5)}%  ${name}`);
} finally {
    await browser.close();
    server.kill();
}
