// The page around the game: turns the address's query into the game's flags
// (?seed=4&touch=1&view-distance=4), keeps the saved keys and the kept world
// in the browser's IndexedDB, and hands a finished run's report and
// screenshot to the page (title, #result) and to a local test server. It
// installs the service worker (offline play, cross-origin isolation on hosts
// that send no headers), and on the first tap goes fullscreen in landscape
// and keeps the screen awake.
"use strict";
(function () {
  const DATA_DIR = "/data";
  const SCRIPT_FILE = "/tmp/input-script.txt";
  const REPORT_FILE = "/tmp/report.json";
  const SHOT_FILE = "/tmp/screenshot.png";
  const SYNC_MS = 1000;
  // A run's end waits this long for the browser to store the data folder;
  // past it the result goes out anyway, with a warning.
  const END_SYNC_WAIT_MS = 20000;
  const THREAD_POOL = 4;  // workers the threaded build starts ahead
  // Flags that take no value: "?touch" or "?touch=1" turns one on, "=0" off.
  const SWITCHES = new Set(["touch", "help"]);
  // Set by the page itself, never from the address.
  const RESERVED = new Set(["data-dir", "report", "screenshot", "input-script", "headless"]);
  // The page's own: fullscreen on the first tap, sw=0 without the service worker.
  const PAGE_KEYS = new Set(["fullscreen", "sw"]);

  const query = new URLSearchParams(location.search);
  const status = document.getElementById("status");
  // What the page did about fullscreen, orientation and the screen's sleep;
  // the browser test reads it.
  const page = window.vexlingsPage = { fullscreen: null, orientation: null, wakeLock: null };

  // A browser enters fullscreen and locks the orientation only inside a user
  // gesture: the first tap or key does it, on phones, in the installed app,
  // or with ?fullscreen=1 (the game's own --fullscreen would ask too early).
  const installed = matchMedia("(display-mode: fullscreen), (display-mode: standalone)").matches;
  const touchDevice = navigator.maxTouchPoints > 0 || "ontouchstart" in window;
  const wantFullscreen = query.has("fullscreen") ? query.get("fullscreen") !== "0"
                                                 : installed || touchDevice;
  let wakeLock = null;
  async function keepAwake() {
    if (!("wakeLock" in navigator) || wakeLock || document.hidden) return;
    try {
      wakeLock = await navigator.wakeLock.request("screen");
      page.wakeLock = "held";
      wakeLock.addEventListener("release", () => { wakeLock = null; page.wakeLock = "released"; });
    } catch (e) { page.wakeLock = "refused: " + e.name; }
  }
  async function onFirstGesture() {
    removeEventListener("pointerup", onFirstGesture, true);
    removeEventListener("keydown", onFirstGesture, true);
    const root = document.documentElement;
    if (wantFullscreen && !document.fullscreenElement && root.requestFullscreen) {
      try { await root.requestFullscreen({ navigationUI: "hide" }); page.fullscreen = "entered"; }
      catch (e) { page.fullscreen = "refused: " + e.name; }
      try { await screen.orientation.lock("landscape"); page.orientation = "locked"; }
      catch (e) { page.orientation = "refused: " + e.name; }
    }
    keepAwake();
  }
  // A finger's press counts as a gesture only when it lifts (pointerup), a
  // key as it goes down.
  addEventListener("pointerup", onFirstGesture, true);
  addEventListener("keydown", onFirstGesture, true);
  // The system lets the lock go when the page is hidden; it comes back with it.
  document.addEventListener("visibilitychange", () => { if (page.wakeLock === "released") keepAwake(); });
  const args = [];
  let scriptText = null;
  let wantReport = false, wantShot = false, touchSet = false;
  for (const [key, value] of query) {
    if (key === "input-script") { scriptText = value; continue; }
    if (key === "report") { wantReport = value !== "0"; continue; }
    if (key === "screenshot") { wantShot = value !== "0"; continue; }
    if (RESERVED.has(key) || PAGE_KEYS.has(key)) continue;
    if (SWITCHES.has(key)) {
      if (key === "touch") touchSet = true;
      if (value !== "0") args.push("--" + key);
      continue;
    }
    args.push("--" + key, value);
  }
  // Touch screens get the touch controls from the start.
  if (!touchSet && (navigator.maxTouchPoints > 0 || "ontouchstart" in window)) args.push("--touch");
  if (!query.has("width")) args.push("--width", String(Math.max(64, innerWidth)));
  if (!query.has("height")) args.push("--height", String(Math.max(64, innerHeight)));
  // Threads need shared memory, which a page has only when cross-origin
  // isolated; elsewhere the one-thread build runs all world work inline.
  const threaded = !!self.crossOriginIsolated && query.get("threads") !== "0";
  if (threaded && !query.has("threads")) {
    const cores = navigator.hardwareConcurrency || 2;
    args.push("--threads", String(Math.max(1, Math.min(THREAD_POOL, cores - 1))));
  }
  args.push("--data-dir", DATA_DIR);
  if (scriptText !== null) args.push("--input-script", SCRIPT_FILE);
  if (wantShot) args.push("--screenshot", SHOT_FILE);
  // A bounded run always reports, so its result reaches the page.
  if (wantReport || wantShot || query.has("frames")) args.push("--report", REPORT_FILE);

  // A bounded run ends on a still picture that the browser may be asked to
  // capture: keep the last frame in the canvas rather than letting WebGL
  // clear it once shown.
  if (query.has("frames")) {
    const getContext = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (type, attrs) {
      if (type === "webgl2" || type === "webgl") attrs = Object.assign({}, attrs, { preserveDrawingBuffer: true });
      return getContext.call(this, type, attrs);
    };
  }

  const errors = [];
  function warn(line) { console.warn(line); errors.push(line); }

  let syncing = false;
  function syncToBrowser(done) {
    if (syncing) { if (done) setTimeout(() => syncToBrowser(done), 50); return; }
    syncing = true;
    FS.syncfs(false, (err) => {
      syncing = false;
      if (err) warn("vexlings: saved keys and kept world not stored in the browser: " + err);
      if (done) done();
    });
  }

  async function post(name, body) {
    try { await fetch("result/" + name, { method: "POST", body }); } catch (e) { /* no test server */ }
  }

  window.Module = {
    arguments: args,
    canvas: document.getElementById("canvas"),
    print: (line) => console.log(line),
    printErr: (line) => { if (line.startsWith("vexlings:")) warn(line); else console.warn(line); },
    preRun: [() => {
      FS.mkdir(DATA_DIR);
      FS.mount(IDBFS, {}, DATA_DIR);
      if (scriptText !== null) FS.writeFile(SCRIPT_FILE, scriptText);
      Module.addRunDependency("saved-keys");
      FS.syncfs(true, (err) => {
        if (err) warn("vexlings: saved keys and kept world not read from the browser: " + err);
        Module.removeRunDependency("saved-keys");
      });
    }],
    onRuntimeInitialized: () => {
      Module.mainStartMs = performance.now();  // since the page was asked for
      status.hidden = true;
      setInterval(() => syncToBrowser(), SYNC_MS);
      addEventListener("visibilitychange", () => { if (document.hidden) syncToBrowser(); });
      addEventListener("pagehide", () => syncToBrowser());
    },
    onGameEnd: (code) => {
      // A browser whose storage never answers must not keep the result back.
      let ended = false;
      const late = setTimeout(() => {
        warn("vexlings: the browser did not store the data folder within " +
             END_SYNC_WAIT_MS / 1000 + " s");
        end();
      }, END_SYNC_WAIT_MS);
      syncToBrowser(() => { clearTimeout(late); end(); });
      async function end() {
        if (ended) return;
        ended = true;
        const result = { code, main_start_ms: Module.mainStartMs, end_ms: performance.now(),
                         cross_origin_isolated: !!self.crossOriginIsolated, threaded, errors };
        let report = null;
        try { report = JSON.parse(FS.readFile(REPORT_FILE, { encoding: "utf8" })); } catch (e) { }
        if (report) {
          result.frames = report.frames;
          result.load_end = report.world ? report.world.load_end : null;
          result.world_hash = report.world_hash || null;
          const t = report.timing || {};
          if (t.load_end_wall_s !== undefined) result.load_end_ms = Module.mainStartMs + 1000 * t.load_end_wall_s;
          result.report = report;
        }
        const pre = document.getElementById("result");
        pre.textContent = JSON.stringify(result);
        document.title = "vexlings done code=" + code + " frames=" + result.frames +
                         " load_end=" + result.load_end + " world_hash=" + result.world_hash;
        console.log("vexlings-result " + JSON.stringify({ code, frames: result.frames,
                    load_end: result.load_end, world_hash: result.world_hash }));
        if (code !== 0) { status.textContent = errors.join("\n") || "stopped (" + code + ")"; status.hidden = false; }
        if (wantShot) {
          try { await post("screenshot.png", FS.readFile(SHOT_FILE)); } catch (e) { }
        }
        await post("result.json", JSON.stringify(result));
      }
    },
  };
  function startGame() {
    const game = document.createElement("script");
    game.src = threaded ? "vexlings-mt.js" : "vexlings.js";
    game.async = true;
    document.body.appendChild(game);
  }
  // The service worker. On a host that sends no isolation headers the page is
  // loaded once more when the worker first takes it over, isolated then
  // (once per tab, so a worker that cannot help never loops the page).
  const RELOADED = "vexlings-isolation-reload";
  if ("serviceWorker" in navigator && window.isSecureContext && query.get("sw") !== "0") {
    const firstVisit = !navigator.serviceWorker.controller;
    const reload = !self.crossOriginIsolated && firstVisit && !sessionStorage.getItem(RELOADED);
    navigator.serviceWorker.register("service-worker.js").catch((e) => {
      console.warn("vexlings: no service worker: " + e);
      if (reload) startGame();
    });
    if (reload) {
      navigator.serviceWorker.addEventListener("controllerchange", () => {
        sessionStorage.setItem(RELOADED, "1");
        location.reload();
      });
    } else {
      startGame();
    }
  } else {
    startGame();
  }
  window.addEventListener("error", (e) => { status.textContent = "error: " + e.message; status.hidden = false; });
})();
