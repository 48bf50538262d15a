// Runs before the game: the data folder (SDL's pref path, under /libsdl) lives in IndexedDB.
// It is read in before main starts and written back after every save (bfPersistData).
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
    FS.mkdir('/libsdl');
    FS.mount(IDBFS, {}, '/libsdl');
    addRunDependency('bf-data');
    FS.syncfs(true, function (error) {
        if (error)
            console.warn('breakfort: the saved data could not be read: ' + error);
        removeRunDependency('bf-data');
    });
});

(function () {
    var busy = false, again = false;
    Module.bfPersisted = 0; // completed write-backs, for the page and its tests
    function write() {
        busy = true;
        FS.syncfs(false, function (error) {
            busy = false;
            if (error)
                console.warn('breakfort: the data could not be saved: ' + error);
            else
                Module.bfPersisted++;
            if (again) {
                again = false;
                write();
            }
        });
    }
    Module.bfPersistData = function () {
        if (busy)
            again = true;
        else
            write();
    };
    Module.bfDataIdle = function () { return !busy && !again; };
})();

// The saves are worth keeping: at the first write-back the page asks the browser to keep its
// storage rather than evict it under pressure (granted or not, the game saves as before).
(function askPersistentStorage() {
    var persist = Module.bfPersistData, asked = false;
    Module.bfPersistData = function () {
        if (!asked && typeof navigator !== 'undefined' && navigator.storage && navigator.storage.persist) {
            asked = true;
            navigator.storage.persist().then(function (granted) { Module.bfStorageKept = granted; },
                                             function () { Module.bfStorageKept = false; });
        }
        return persist.apply(this, arguments);
    };
})();
