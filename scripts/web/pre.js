// Runs inside the page's module before the game starts (emcc --pre-js).
// The save folder lives on IndexedDB: it is mounted and read back before
// main() runs, and written through after every commit of the save
// (eng::flush_saves asks Module.rumbleSaves.flush).
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  if (typeof IDBFS === 'undefined') return;
  FS.mkdir('/save');
  FS.mount(IDBFS, {}, '/save');
  addRunDependency('rumble-saves');
  FS.syncfs(true, function (err) {
    if (err && Module.onSaveError) Module.onSaveError('the saved game could not be read back: ' + err);
    removeRunDependency('rumble-saves');
  });
});

// One flush at a time; one asked meanwhile runs when it ends, so the last
// commit always lands. `flushes` counts those that finished, for the page's
// tests; `pending` says whether one is on its way.
Module.rumbleSaves = {
  busy: false,
  again: false,
  flushes: 0,
  get pending() { return this.busy || this.again; },
  flush: function () {
    var saves = this;
    if (saves.busy) { saves.again = true; return; }
    saves.busy = true;
    FS.syncfs(false, function (err) {
      saves.busy = false;
      saves.flushes++;
      if (err && Module.onSaveError) Module.onSaveError('the game could not be saved: ' + err);
      if (saves.again) { saves.again = false; saves.flush(); }
    });
  },
};
