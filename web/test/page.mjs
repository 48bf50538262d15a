// The plain static server and the headless Chromium the page tools play in.
import { spawn } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');

/// Serves `folder` on a free port of 127.0.0.1; resolves to { server, base } (base ends in '/').
export function startServer(folder = path.join(root, 'build/web')) {
    return new Promise((resolve, reject) => {
        const server = spawn('python3', [path.join(root, 'scripts/web-serve.py'), '0', folder, '-q'],
                             { stdio: ['ignore', 'pipe', 'inherit'] });
        server.on('error', reject);
        server.stdout.on('data', (chunk) => {
            const m = String(chunk).match(/http:\/\/127\.0\.0\.1:\d+\//);
            if (m)
                resolve({ server, base: m[0] });
        });
    });
}

/// Debian's Chromium, headless, WebGL on SwiftShader; BF_CHROMIUM_ARGS adds switches of its own
/// (e.g. '--js-flags=--no-wasm-lazy-compilation' to see what compiling the page's code costs).
export function launchChromium() {
    return chromium.launch({
        executablePath: '/usr/bin/chromium', headless: true,
        args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist', ...(process.env.BF_CHROMIUM_ARGS ? process.env.BF_CHROMIUM_ARGS.split(' ') : [])],
    });
}

/// The phone the tools play on.
export const cPhone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true };
