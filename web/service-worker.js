// The page's service worker, written by the build (web/FinishPage.cmake) with the page's files
// and a version made from their contents. It keeps one cache per version, filled when it
// installs, and answers from it first, so the game starts offline; a new build is a new
// version, whose worker fetches everything afresh and then drops the older caches.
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
    event.respondWith(caches.open(cCache)
        .then((cache) => cache.match(key, { ignoreSearch: true }))
        .then((hit) => hit || fetch(request)));
});
