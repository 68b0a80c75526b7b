// Runs inside kelm.js before the game starts. The game keeps its save in SDL's data folder
// (/libsdl/...) and the device's settings in the config folder (~/.config); on the page both are
// IndexedDB (emscripten's IDBFS): read back before main runs, and written back after each change
// to a file in them, so a reload finds them.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  // The page's HOME is emscripten's /home/web_user.
  var roots = ['/libsdl', '/home/web_user/.config'];
  var storage = (Module.kelmStorage = { syncs: 0, running: false, pending: false, failed: null });
  var timer = 0;
  var failures = 0;
  roots.forEach(function (root) {
    FS.mkdirTree(root);
    FS.mount(IDBFS, {}, root);
  });
  addRunDependency('kelm-storage');
  FS.syncfs(true, function (error) {
    // Without storage (a private window may refuse it) the game still plays, unsaved.
    if (error) console.warn('kelm: the stored save cannot be read: ' + error);
    removeRunDependency('kelm-storage');
  });

  // The writes of one frame (a temporary written, closed, renamed over the file) go out together,
  // after it: a store that ran between them could find the temporary gone and fail.
  function sync() {
    if (storage.running) {
      storage.pending = true;
      return;
    }
    if (!timer) timer = setTimeout(run, 0);
  }
  function run() {
    timer = 0;
    storage.running = true;
    storage.pending = false;
    FS.syncfs(false, function (error) {
      storage.running = false;
      if (error) {
        // A file that changed under the store: once more, and only then is it a failure.
        failures++;
        if (failures > 2) {
          storage.failed = String(error);
          console.warn('kelm: the save cannot be stored: ' + error);
        } else {
          storage.pending = true;
        }
      } else {
        failures = 0;
        storage.failed = null;
        storage.syncs++;
      }
      if (storage.pending) sync();
    });
  }
  storage.sync = sync;

  function inside(path) {
    return (
      typeof path === 'string' &&
      roots.some(function (root) {
        return path === root || path.indexOf(root + '/') === 0;
      })
    );
  }
  // A file is written through a temporary that is renamed over it; a kept-aside broken save
  // is renamed too. Either is the moment to store.
  var rename = FS.rename;
  FS.rename = function (from, to) {
    var result = rename.apply(FS, arguments);
    if (inside(to) || inside(from)) sync();
    return result;
  };
  var unlink = FS.unlink;
  FS.unlink = function (path) {
    var result = unlink.apply(FS, arguments);
    if (inside(path)) sync();
    return result;
  };
  var close = FS.close;
  FS.close = function (stream) {
    var wrote = stream && inside(stream.path) && (stream.flags & 3) !== 0; // O_WRONLY or O_RDWR
    var result = close.apply(FS, arguments);
    if (wrote) sync();
    return result;
  };
  // Leaving the page: one last store of whatever changed.
  addEventListener('pagehide', sync);
});
