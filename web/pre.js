// Runs before the game: the data folder (SDL's pref path, under /libsdl) lives in IndexedDB.
// It is read in before main starts, once this tab holds the game, and the files a save
// changed are written back after it (bfPersistData).
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
    FS.mkdir('/libsdl');
    FS.mount(IDBFS, {}, '/libsdl');
    addRunDependency('bf-data');
    Module.bfHoldTheGame(function () {
        FS.syncfs(true, function (error) {
            if (error)
                console.warn('breakfort: the saved data could not be read: ' + error);
            Module.bfRemember();
            removeRunDependency('bf-data');
        });
    });
});

// ---- One player, one save ----
// Two tabs of one origin share one IndexedDB: each writing back what it holds in memory would
// undo the other's progress. One tab holds the game (a Web Lock held for the life of the
// page); another one shows a notice with a button that takes the game over, and the tab it
// is taken from stops and writes nothing more. The data is read only once the lock is held,
// so the tab that takes over starts from the other one's last save.
(function () {
    var cLockName = 'breakfort-game';
    var cTakeOverKey = 'breakfort-take-over';
    var started = false;
    Module.bfLost = false; // another tab took the game over: nothing more is written

    function notice(show) {
        var box = document.getElementById('elsewhere');
        if (box)
            box.style.display = show ? 'flex' : 'none';
    }

    function button(action) {
        var take = document.getElementById('take-over');
        if (take)
            take.onclick = action;
    }

    function lost() {
        if (Module.bfLost)
            return;
        Module.bfLost = true;
        if (Module.pauseMainLoop)
            Module.pauseMainLoop();
        var sdl = Module.SDL2;
        if (sdl && sdl.audioContext && sdl.audioContext.suspend)
            sdl.audioContext.suspend();
        console.log('breakfort: the game was taken over by another tab');
        notice(true);
        // This tab's game is behind the other's saves: it starts afresh from them.
        button(function () {
            sessionStorage.setItem(cTakeOverKey, '1');
            location.reload();
        });
    }

    // No Web Locks (a page over plain http on another host is no secure context): the newest
    // tab takes the game. It asks as soon as its script runs, while the rest of the page loads;
    // a tab that holds the game answers, stops, finishes writing back its last saves and says
    // it is done, and only then does the new tab read them. A tab that hears no answer within
    // cNoHolderMs is alone.
    var cNoHolderMs = 500;
    var channel = null, free = false, whenFree = null, noHolder = null, stopped = [];
    Module.bfWaiting = false; // a tab that holds the game is writing back before it lets go

    function setFree() {
        if (free)
            return;
        free = true;
        Module.bfWaiting = false;
        clearTimeout(noHolder);
        if (whenFree)
            whenFree();
    }

    // Stops this tab's game, lets the saves it made reach IndexedDB, then calls `done`.
    function stopAndWriteBack(done) {
        stopped.push(done);
        if (stopped.length > 1)
            return;
        if (Module.pauseMainLoop)
            Module.pauseMainLoop(); // makes no more saves
        Module.bfFlushData(function () {
            lost();
            stopped.splice(0).forEach(function (f) { f(); });
        });
    }

    if (!(navigator.locks && navigator.locks.request) && typeof BroadcastChannel === 'function') {
        channel = new BroadcastChannel(cLockName);
        channel.onmessage = function (event) {
            if (event.data === 'take') {
                if (started && !Module.bfLost) {
                    channel.postMessage('holding');
                    stopAndWriteBack(function () { channel.postMessage('released'); });
                } else if (!started) {
                    lost(); // a newer tab came while this one waited: that one takes the game
                }
            } else if (event.data === 'holding' && !free) {
                clearTimeout(noHolder); // however long its write-back takes
                Module.bfWaiting = true;
            } else if (event.data === 'released') {
                setFree();
            }
        };
        channel.postMessage('take');
        noHolder = setTimeout(setFree, cNoHolderMs);
    }

    Module.bfHoldTheGame = function (start) {
        function begin() {
            if (started || Module.bfLost)
                return;
            started = true;
            notice(false);
            start();
        }
        var steal = sessionStorage.getItem(cTakeOverKey) === '1';
        sessionStorage.removeItem(cTakeOverKey);
        if (navigator.locks && navigator.locks.request) {
            var waiting = null;
            var request = function (options) {
                var held = false;
                navigator.locks.request(cLockName, options, function (lock) {
                    if (!lock) { // held elsewhere: say so, and start by itself once it is free
                        notice(true);
                        waiting = typeof AbortController === 'function' ? new AbortController() : null;
                        request(waiting ? { signal: waiting.signal } : {});
                        button(function () {
                            if (waiting)
                                waiting.abort();
                            request({ steal: true });
                        });
                        return;
                    }
                    held = true;
                    begin();
                    return new Promise(function () {}); // held until the page goes
                }).catch(function () {
                    if (held) // taken over with steal; an aborted wait is no loss
                        lost();
                });
            };
            request(steal ? { steal: true } : { ifAvailable: true });
            return;
        }
        if (channel) {
            whenFree = begin;
            if (free)
                begin();
            return;
        }
        begin();
    };
})();
// ---- end of one player, one save ----

// ---- Writing the saves back ----
// Per file: only what this tab changed since it last read or wrote it goes to IndexedDB (the
// file a save names, and any other whose time changed: backups, files moved aside), and only
// what it removed is removed there; files it did not touch stay as they are.
(function () {
    var cRoot = '/libsdl';
    var known = {}; // path -> modification time (ms) as this tab last read or wrote it
    var named = {}; // files the game wrote since the last write-back, whatever their times
    var busy = false, again = false, askedToPersist = false;
    Module.bfPersisted = 0; // completed write-backs, for the page and its tests

    function localFiles() {
        var files = {}, check = [cRoot];
        while (check.length) {
            var dir = check.pop();
            FS.readdir(dir).forEach(function (name) {
                if (name === '.' || name === '..')
                    return;
                var path = dir + '/' + name;
                var stat = FS.stat(path);
                files[path] = stat.mtime.getTime();
                if (FS.isDir(stat.mode))
                    check.push(path);
            });
        }
        return files;
    }

    Module.bfRemember = function () { known = localFiles(); };

    // Browsers may evict a site's storage under pressure unless it is persistent: asked once,
    // when there is first something to keep.
    function askToPersist() {
        if (askedToPersist || !navigator.storage || !navigator.storage.persist)
            return;
        askedToPersist = true;
        navigator.storage.persist().then(function (granted) {
            Module.bfStorageKept = granted;
            if (!granted)
                console.log('breakfort: the browser may clear the saves when it runs short of space');
        }, function () { Module.bfStorageKept = false; });
    }

    function write() {
        if (Module.bfLost)
            return;
        var now = localFiles(), put = [], gone = [];
        Object.keys(now).forEach(function (path) {
            if (named[path] || known[path] !== now[path])
                put.push(path);
        });
        Object.keys(known).forEach(function (path) {
            if (!(path in now))
                gone.push(path);
        });
        named = {};
        if (!put.length && !gone.length)
            return;
        askToPersist();
        busy = true;
        IDBFS.getDB(cRoot, function (error, db) {
            var stored = {};
            function done(failure) {
                busy = false;
                if (failure) {
                    console.warn('breakfort: the data could not be saved: ' + failure);
                    put.forEach(function (path) { named[path] = true; }); // tried again with the next save
                } else {
                    Object.keys(stored).forEach(function (path) { known[path] = stored[path]; });
                    gone.forEach(function (path) { delete known[path]; });
                    Module.bfPersisted++;
                }
                if (again) {
                    again = false;
                    write();
                }
                settle();
            }
            if (error)
                return done(error);
            var transaction;
            try {
                transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
            } catch (e) {
                return done(e);
            }
            var store = transaction.objectStore(IDBFS.DB_STORE_NAME);
            transaction.oncomplete = function () { done(null); };
            transaction.onerror = function (event) {
                event.preventDefault();
                done(transaction.error || 'the write was refused');
            };
            var ignore = function () {};
            // Folders before the files in them; files before the folders that held them.
            put.sort().forEach(function (path) {
                IDBFS.loadLocalEntry(path, function (failure, entry) {
                    if (failure)
                        return;
                    stored[path] = entry.timestamp.getTime();
                    IDBFS.storeRemoteEntry(store, path, entry, ignore);
                });
            });
            gone.sort().reverse().forEach(function (path) { IDBFS.removeRemoteEntry(store, path, ignore); });
        });
    }

    // `path`: the file the game just wrote (another write in the same millisecond leaves its
    // time as it was). The write-back starts after the frame: the saves of one frame (an
    // account saved after each of several changes) go back together, and the frame does not
    // wait for them.
    var scheduled = false;
    function writeSoon() {
        scheduled = false;
        if (busy)
            again = true;
        else
            write();
        settle();
    }

    var settled = []; // called once no write-back is on its way
    function settle() {
        if (busy || again || scheduled)
            return;
        settled.splice(0).forEach(function (f) { f(); });
    }
    // Writes back what the game saved and calls `done` once it is in IndexedDB (or failed).
    Module.bfFlushData = function (done) {
        settled.push(done);
        if (!busy && !scheduled)
            write();
        settle();
    };
    Module.bfPersistData = function (path) {
        if (path)
            named[path] = true;
        if (!scheduled) {
            scheduled = true;
            setTimeout(writeSoon, 0);
        }
    };
    window.addEventListener('pagehide', function () {
        if (scheduled)
            writeSoon();
    });
    Module.bfDataIdle = function () { return !busy && !again && !scheduled && Object.keys(named).length === 0; };
})();
// ---- end of writing the saves back ----
