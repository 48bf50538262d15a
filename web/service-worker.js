// The page's service worker, written by the build (web/FinishPage.cmake) with the page's files
// and a version made from their contents. It fills one cache per version when it installs and
// drops the older ones when it takes over. Online, every file still comes from the server (an
// unchanged one as a 304), so a new build is in play at the next load and a page never mixes
// two builds' files; without a network the files come from the cache, and the game starts.
const cVersion = '@BF_PAGE_VERSION@';
const cCache = 'breakfort-' + cVersion;
const cFiles = [@BF_PAGE_FILES@];

self.addEventListener('install', (event) => {
    // 'no-cache' asks the server about every file the browser's HTTP cache holds: a file the
    // page has just loaded costs a 304, a changed one comes anew.
    event.waitUntil(caches.open(cCache)
        .then((cache) => cache.addAll(cFiles.map((file) => new Request(file, { cache: 'no-cache' }))))
        .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
    event.waitUntil(caches.keys()
        .then((names) => Promise.all(names.filter((n) => n.startsWith('breakfort-') && n !== cCache).map((n) => caches.delete(n))))
        .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
    const request = event.request;
    if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin)
        return;
    // The query is the game's command line: every navigation is the one page.
    const key = request.mode === 'navigate' ? new URL('index.html', self.registration.scope).href : request;
    event.respondWith(fetch(request).catch(() => caches.open(cCache)
        .then((cache) => cache.match(key, { ignoreSearch: true }))
        .then((hit) => hit || Response.error())));
});
