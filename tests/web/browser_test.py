#!/usr/bin/env python3
"""The browser build in a real browser.

Builds the web target (scripts/web.sh), serves it on 127.0.0.1, and drives
headless Chromium (software WebGL 2 through SwiftShader) over the DevTools
protocol on a pipe:

  desktop-sized, threaded build (the local server makes the page
      cross-origin isolated): the page's world_hash must equal the desktop
      build's for the same seed, frames and input script; its screenshot must
      show lit terrain, not only sky;
  a second visit in the same browser profile: the saved keys persisted;
  a world built on and kept from the pause panel, continued from the
      menu on the next visit: the same world_hash and player position; a
      kept world that cannot be opened: one line, and the run goes on;
  phone-sized (360x640 at a pixel ratio of 2, touch), one-thread build
      (threads=0), the world_hash of a desktop run with the same touch
      controls and size: the game draws at the device's pixels and the
      touch controls come up; the screenshot is kept for a look at the layout;
  the installable app, behind a plain static server (no isolation headers):
      the manifest parses and is served with its icons, the service worker
      installs and makes the page cross-origin isolated (the threaded build
      runs), the first tap goes fullscreen (landscape phone), and with the
      server stopped a second load still runs the game (offline).

browser_test.py --desktop BUILD/vexlings --out DIR [--skip-build]
Writes DIR/desktop.png, DIR/phone.png, DIR/app-landscape.png, DIR/*.json and
DIR/summary.json.
"""
import argparse
import base64
import collections
import json
import os
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import urllib.parse
import urllib.request
import zlib

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
WEB = os.path.join(ROOT, "build-web")
SEED = 4
FRAMES = 900  # the first loading screen goes at about frame 730
DT = "0.0166667"
# Given, not left to the defaults, which differ for touch screens and slow
# machines: every run here must make the same world.
VIEW_DISTANCE = "6"
# Look about and jump after the world is there; the same script runs on the
# desktop build for the hash.
SCRIPT = """# seeded browser run
at 760 look 70 -4
at 800 tap Jump
at 820 hold Vertical 1
at 850 hold Vertical 0
"""
# Software WebGL draws every pixel on the CPU: on a two-core machine a page
# run takes minutes, so each has room to spare.
RUN_TIMEOUT_S = 840
# Chromium answers a command between two of the page's frames; a page that
# gives no answer this long is stuck in one.
ANSWER_TIMEOUT_S = 120
# The world is there by frame 60 or so. Walks a little, looks down, digs
# and places, turns, digs and places two; once the player has settled, keeps
# the world from the pause panel, which stores every edited column and the
# player, and ends paused. (Play resumed after the panel may be covered by
# an advert that takes the pointer.)
KEEP_FRAMES = 300
STORE_FAULT_FRAMES = 30
KEEP_SCRIPT = """at 80 hold Vertical 1
at 110 hold Vertical 0
at 115 look 0 -10
at 120 tap mouse0
at 130 tap mouse0
at 140 tap mouse1
at 150 look 5 0
at 160 tap mouse0
at 170 tap mouse1
at 180 tap mouse1
at 240 tap Escape
at 245 click KeepButton
"""
# A small phone: 360x640 CSS pixels at a device pixel ratio of 2.
PHONE_CSS = (360, 640)
PHONE_RATIO = 2
PHONE_PIXELS = (PHONE_CSS[0] * PHONE_RATIO, PHONE_CSS[1] * PHONE_RATIO)
GAME_SHOT_JS = """(() => { try { const b = FS.readFile('/tmp/screenshot.png'); let s = '';
  for (let i = 0; i < b.length; i += 8192) s += String.fromCharCode.apply(null, b.subarray(i, i + 8192));
  return btoa(s); } catch (e) { return ''; } })()"""


def fail(message):
    print("browser test: " + message, file=sys.stderr)
    sys.exit(1)


class DevTools:
    """Chrome DevTools protocol over --remote-debugging-pipe (fds 3 and 4)."""

    def __init__(self, chromium_args):
        to_child_r, self.to_child = os.pipe()
        self.from_child, from_child_w = os.pipe()

        def fds():
            # Through spare numbers first: a pipe end may already sit on 3 or 4.
            r, w = os.dup(to_child_r), os.dup(from_child_w)
            os.dup2(r, 3)
            os.dup2(w, 4)
            os.setsid()

        self.proc = subprocess.Popen(chromium_args + ["--remote-debugging-pipe"],
                                     preexec_fn=fds, close_fds=False,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        os.close(to_child_r)
        os.close(from_child_w)
        self.buf = b""
        self.next_id = 0
        self.session = None
        # The page's last console lines, for a failure's message.
        self.console = collections.deque(maxlen=40)
        # What WebGL refused: a refused draw draws nothing, and says so only here.
        self.gl_errors = []

    def send(self, method, params=None, session=True):
        self.next_id += 1
        msg = {"id": self.next_id, "method": method, "params": params or {}}
        if session and self.session:
            msg["sessionId"] = self.session
        os.write(self.to_child, json.dumps(msg).encode() + b"\0")
        deadline = time.monotonic() + ANSWER_TIMEOUT_S
        while True:
            reply = self.read(deadline)
            if reply is None:
                fail(f"{method}: chromium gave no answer within {ANSWER_TIMEOUT_S} s, the page "
                     "is stuck; its last console lines:\n  " + "\n  ".join(self.console))
            if reply.get("id") == self.next_id:
                if "error" in reply:
                    fail(f"{method}: {reply['error']}")
                return reply.get("result", {})
            self.note(reply)

    def read(self, deadline):
        """The next message, or None once the deadline has passed."""
        while b"\0" not in self.buf:
            ready, _, _ = select.select([self.from_child], [], [],
                                        max(0.0, deadline - time.monotonic()))
            if not ready:
                return None
            chunk = os.read(self.from_child, 1 << 20)
            if not chunk:
                fail("chromium closed the DevTools pipe")
            self.buf += chunk
        line, self.buf = self.buf.split(b"\0", 1)
        return json.loads(line)

    def note(self, event):
        params = event.get("params", {})
        if event.get("method") == "Runtime.consoleAPICalled":
            self.console.append(" ".join(str(a.get("value", a.get("description", "")))
                                         for a in params.get("args", [])))
        elif event.get("method") == "Log.entryAdded":
            text = params.get("entry", {}).get("text", "")
            self.console.append(text)
            if "GL_INVALID" in text or "WebGL: INVALID" in text:
                self.gl_errors.append(text)
        elif event.get("method") == "Runtime.exceptionThrown":
            details = params.get("exceptionDetails", {})
            self.console.append("exception: " + str(details.get("exception", {}).get(
                "description", details.get("text"))))

    def close(self):
        try:
            os.killpg(self.proc.pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
        try:
            self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            os.killpg(self.proc.pid, signal.SIGKILL)
            self.proc.wait()


def browser_run(url, width, height, touch, profile, pixel_ratio=1):
    """Opens the page at a device size; returns (result dict, screenshot PNG)."""
    args = ["chromium", "--headless=new", "--no-sandbox", "--use-angle=swiftshader",
            "--enable-unsafe-swiftshader", "--no-first-run", "--mute-audio",
            "--user-data-dir=" + profile, "about:blank"]
    started = time.monotonic()
    dt = DevTools(args)
    try:
        target = dt.send("Target.createTarget", {"url": "about:blank"})["targetId"]
        dt.session = dt.send("Target.attachToTarget",
                             {"targetId": target, "flatten": True})["sessionId"]
        dt.send("Emulation.setDeviceMetricsOverride",
                {"width": width, "height": height, "deviceScaleFactor": pixel_ratio,
                 "mobile": touch})
        if touch:
            dt.send("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        dt.send("Page.enable")
        dt.send("Runtime.enable")
        dt.send("Log.enable")
        dt.send("Page.navigate", {"url": url})
        result = wait_result(dt, f"page run {width}x{height}")
        title = dt.send("Runtime.evaluate", {"expression": "document.title",
                                             "returnByValue": True})["result"]["value"]
        shot = base64.b64decode(dt.send("Page.captureScreenshot", {"format": "png"})["data"])
        # The game's own picture of its last frame (read back from WebGL).
        own = dt.send("Runtime.evaluate", {"expression": GAME_SHOT_JS, "returnByValue": True})
        result["game_screenshot"] = own["result"].get("value") or ""
        result["title"] = title
        result["console"] = list(dt.console)
        if dt.gl_errors:
            fail(f"page run {width}x{height}: WebGL refused {len(dt.gl_errors)} call(s), the "
                 "first: " + dt.gl_errors[0])
        print(f"page run {width}x{height}: {time.monotonic() - started:.0f} s", flush=True)
        return result, shot
    finally:
        dt.close()


def wait_result(dt, what):
    """Waits for the page's #result (a bounded run's end); its JSON."""
    deadline = time.monotonic() + RUN_TIMEOUT_S
    while time.monotonic() < deadline:
        time.sleep(0.5)
        r = dt.send("Runtime.evaluate", {"expression": "document.getElementById('result') ? "
                                         "document.getElementById('result').textContent : ''",
                                         "returnByValue": True})
        text = r.get("result", {}).get("value", "")
        if text:
            return json.loads(text)
    title = dt.send("Runtime.evaluate", {"expression": "document.title + ' / ' + "
                    "document.getElementById('status').textContent",
                    "returnByValue": True})["result"].get("value")
    fail(f"{what}: no result from the page within {RUN_TIMEOUT_S} s ({title}); its last "
         "console lines:\n  " + "\n  ".join(dt.console))


def evaluate(dt, expression):
    r = dt.send("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                     "awaitPromise": True})
    return r.get("result", {}).get("value")


def start_server(out, name, extra=()):
    port_file = os.path.join(out, name + ".port")
    if os.path.exists(port_file):
        os.remove(port_file)
    server = subprocess.Popen([sys.executable, os.path.join(ROOT, "web", "serve.py"), WEB,
                               "--port", "0", "--port-file", port_file, *extra],
                              stdout=subprocess.DEVNULL, start_new_session=True)
    for _ in range(100):
        if os.path.exists(port_file):
            break
        time.sleep(0.1)
    else:
        fail(f"the {name} server did not start")
    with open(port_file) as f:
        return server, f"http://127.0.0.1:{f.read().strip()}/"


def stop_server(server):
    try:
        os.killpg(server.pid, signal.SIGTERM)
    except ProcessLookupError:
        pass
    server.wait()


def app_run(out, profile):
    """The installable app on a landscape phone behind a plain static host."""
    server, base = start_server(out, "plain", ["--plain"])
    url = base + "index.html?" + urllib.parse.urlencode({"scene": "Menu", "frames": 120})
    width, height = PHONE_CSS[1], PHONE_CSS[0]  # landscape
    args = ["chromium", "--headless=new", "--no-sandbox", "--use-angle=swiftshader",
            "--enable-unsafe-swiftshader", "--no-first-run", "--mute-audio",
            "--user-data-dir=" + profile, "about:blank"]
    dt = DevTools(args)
    try:
        target = dt.send("Target.createTarget", {"url": "about:blank"})["targetId"]
        dt.session = dt.send("Target.attachToTarget",
                             {"targetId": target, "flatten": True})["sessionId"]
        dt.send("Emulation.setDeviceMetricsOverride",
                {"width": width, "height": height, "deviceScaleFactor": PHONE_RATIO,
                 "mobile": True, "screenOrientation": {"type": "landscapePrimary", "angle": 90}})
        dt.send("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        dt.send("Browser.grantPermissions", {"permissions": ["wakeLockScreen"],
                                             "origin": base.rstrip("/")}, session=False)
        dt.send("Page.enable")
        dt.send("Page.navigate", {"url": url})
        first = wait_result(dt, "app, first load")
        if first["code"] != 0:
            fail(f"app, first load: code {first['code']}: {first.get('errors')}")
        if first.get("cross_origin_isolated") is not True or first.get("threaded") is not True:
            fail("app: behind a plain server the service worker did not make the page "
                 f"cross-origin isolated (isolated {first.get('cross_origin_isolated')}, "
                 f"threaded {first.get('threaded')})")
        if not evaluate(dt, "!!navigator.serviceWorker.controller"):
            fail("app: no service worker controls the page")

        manifest = dt.send("Page.getAppManifest")
        if manifest.get("errors"):
            fail(f"app: manifest errors: {manifest['errors']}")
        data = json.loads(manifest.get("data") or "{}")
        if (data.get("display"), data.get("orientation")) != ("fullscreen", "landscape"):
            fail(f"app: manifest display {data.get('display')}, orientation "
                 f"{data.get('orientation')}")
        for size in (192, 512):
            icon = [i for i in data.get("icons", []) if i.get("sizes") == f"{size}x{size}"]
            if not icon:
                fail(f"app: manifest has no {size}x{size} icon")
            with urllib.request.urlopen(base + icon[0]["src"]) as r:
                if r.headers.get("Content-Type") != "image/png":
                    fail(f"app: icon {icon[0]['src']} served as {r.headers.get('Content-Type')}")
                iw, ih, _ = read_png(r.read())
            if (iw, ih) != (size, size):
                fail(f"app: icon {icon[0]['src']} is {iw}x{ih}")
        if evaluate(dt, "document.querySelector('meta[name=theme-color]').content") is None:
            fail("app: no theme-color")

        # The first tap: fullscreen, landscape, the screen kept awake.
        for kind in ("touchStart", "touchEnd"):
            points = [{"x": width / 2, "y": height / 2}] if kind == "touchStart" else []
            dt.send("Input.dispatchTouchEvent", {"type": kind, "touchPoints": points})
        time.sleep(1.5)
        state = evaluate(dt, "({fullscreen: !!document.fullscreenElement, "
                             "page: window.vexlingsPage, orientation: screen.orientation.type})")
        if not state or not state["fullscreen"] or state["page"]["fullscreen"] != "entered":
            fail(f"app: the first tap did not go fullscreen: {state}")
        if not state["orientation"].startswith("landscape"):
            fail(f"app: orientation {state['orientation']} after the tap")
        shot = base64.b64decode(dt.send("Page.captureScreenshot", {"format": "png"})["data"])
        with open(os.path.join(out, "app-landscape.png"), "wb") as f:
            f.write(shot)

        # Offline: the server goes, the page comes back from the worker's cache.
        stop_server(server)
        server = None
        dt.send("Page.navigate", {"url": url})
        again = wait_result(dt, "app, offline load")
        if again["code"] != 0:
            fail(f"app, offline load: code {again['code']}: {again.get('errors')}")
        return {"isolated_through_worker": first["cross_origin_isolated"],
                "threaded": first["threaded"], "offline_code": again["code"],
                "offline_isolated": again.get("cross_origin_isolated"), "after_tap": state}
    finally:
        dt.close()
        if server:
            stop_server(server)


def read_png(data):
    """Decodes an 8-bit RGB or RGBA PNG into (width, height, rows of pixel tuples)."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        fail("screenshot is not a PNG")
    pos, idat, w = 8, b"", 0
    while pos < len(data):
        size, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + size]
        if kind == b"IHDR":
            w, h, depth, color = struct.unpack(">IIBB", body[:10])
            if depth != 8 or color not in (2, 6):
                fail(f"screenshot PNG: depth {depth}, colour type {color} not handled")
            bpp = 3 if color == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + size
    raw = zlib.decompress(idat)
    stride = w * bpp
    rows, prev = [], bytearray(stride)
    for y in range(h):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pred) & 255
        rows.append([tuple(line[i:i + 3]) for i in range(0, stride, bpp)])
        prev = line
    return w, h, rows


def terrain_share(rows):
    """Share of pixels that are lit ground rather than sky, dark or flat grey:
    not blue-dominant, bright enough, and coloured."""
    lit = total = 0
    for row in rows[::4]:
        for r, g, b in row[::4]:
            total += 1
            sky = b > r + 12 and b >= g
            bright = max(r, g, b) > 60
            coloured = max(r, g, b) - min(r, g, b) > 18
            if bright and coloured and not sky:
                lit += 1
    return lit / max(1, total)


def kept_world_visits(base, profile):
    """A world kept from the pause panel and built on; the next visit in the
    same profile continues it from the menu."""
    query = urllib.parse.urlencode({"seed": SEED, "scene": "Game", "frames": KEEP_FRAMES,
                                    "dt": DT, "view-distance": VIEW_DISTANCE,
                                    "input-script": KEEP_SCRIPT})
    first, _ = browser_run(base + query, 1280, 720, False, profile)
    a = first.get("report") or {}
    store = a.get("world_store") or {}
    if first["code"] != 0 or store.get("kept") is not True:
        fail(f"the pause panel did not keep the world in the browser: code {first['code']}, "
             f"world_store {store}, errors {first.get('errors')}")
    if not store.get("columns_stored"):
        fail(f"the kept world stored no built column in the browser: {store}")

    query = urllib.parse.urlencode({"scene": "Menu", "frames": KEEP_FRAMES, "dt": DT,
                                    "view-distance": VIEW_DISTANCE,
                                    "input-script": "at 5 click ContinueButton\n"})
    again, _ = browser_run(base + query, 1280, 720, False, profile)
    b = again.get("report") or {}
    if again["code"] != 0 or b.get("scene") != "Game" or again.get("load_end") is not True:
        fail(f"the next visit did not continue the kept world from the menu: code "
             f"{again['code']}, scene {b.get('scene')}, load_end {again.get('load_end')}, "
             f"errors {again.get('errors')}")
    for what, got, want in (("world_hash", b.get("world_hash"), a.get("world_hash")),
                            ("player position", (b.get("player") or {}).get("position"),
                             (a.get("player") or {}).get("position")),
                            ("seed", (b.get("world_store") or {}).get("seed"), store.get("seed"))):
        if got != want:
            fail(f"the continued world in the browser differs: {what} {got}, kept {want}")


def store_fault_visit(base, profile):
    """A kept world that cannot be opened in the page (its folder is not
    there): one line, and play goes on to the run's end."""
    query = urllib.parse.urlencode({"scene": "Game", "frames": STORE_FAULT_FRAMES,
                                    "world": "/no-such-folder/world.sqlite"})
    run, _ = browser_run(base + query, 1280, 720, False, profile)
    lines = [line for line in run.get("console", []) if "kept world:" in line]
    store = (run.get("report") or {}).get("world_store") or {}
    if run["code"] != 0 or run.get("frames") != STORE_FAULT_FRAMES or len(lines) != 1 or \
            store.get("kept") is not False:
        fail(f"a kept world that cannot be opened in the browser: code {run['code']}, frames "
             f"{run.get('frames')}, world_store {store}, lines {lines}")


def desktop_run(binary, script_file, out, name="desktop", extra=()):
    data = tempfile.mkdtemp(prefix="vexlings-desktop-")
    report = os.path.join(out, name + "-report.json")
    cmd = [binary, "--headless", "--seed", str(SEED), "--scene", "Game", "--frames",
           str(FRAMES), "--dt", DT, "--view-distance", VIEW_DISTANCE, "--input-script",
           script_file, "--data-dir", data, "--report", report, *extra]
    subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL, timeout=300)
    shutil.rmtree(data, ignore_errors=True)
    with open(report) as f:
        return json.load(f)


def native_window_run(binary, script_file, out):
    """The same run in a desktop window on Mesa's software GL: the frame-time
    reference for the browser's software WebGL."""
    if not shutil.which("xvfb-run"):
        return None
    data = tempfile.mkdtemp(prefix="vexlings-window-")
    report = os.path.join(out, "window-report.json")
    cmd = ["xvfb-run", "-a", "-s", "-screen 0 1280x720x24", binary, "--seed", str(SEED),
           "--scene", "Game", "--frames", str(FRAMES), "--dt", DT, "--view-distance",
           VIEW_DISTANCE, "--input-script",
           script_file, "--data-dir", data, "--width", "1280", "--height", "720",
           "--report", report]
    env = dict(os.environ, LIBGL_ALWAYS_SOFTWARE="1")
    subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL, timeout=300, env=env)
    shutil.rmtree(data, ignore_errors=True)
    with open(report) as f:
        return json.load(f)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--desktop", required=True, help="the desktop vexlings binary")
    ap.add_argument("--out", required=True)
    ap.add_argument("--skip-build", action="store_true")
    a = ap.parse_args()
    os.makedirs(a.out, exist_ok=True)

    if not a.skip_build:
        t = time.monotonic()
        subprocess.run([os.path.join(ROOT, "scripts", "web.sh")], check=True,
                       stdout=subprocess.DEVNULL)
        print(f"web build: {time.monotonic() - t:.1f} s")
    sizes = {n: os.path.getsize(os.path.join(WEB, n))
             for n in ("vexlings.wasm", "vexlings.js", "vexlings.data", "vexlings-mt.wasm",
                       "vexlings-mt.js", "vexlings-mt.data", "service-worker.js",
                       "manifest.webmanifest", "icon-192.png", "icon-512.png")}

    script_file = os.path.join(a.out, "input-script.txt")
    with open(script_file, "w") as f:
        f.write(SCRIPT)

    port_file = os.path.join(a.out, "port")
    if os.path.exists(port_file):
        os.remove(port_file)
    server = subprocess.Popen([sys.executable, os.path.join(ROOT, "web", "serve.py"), WEB,
                               "--port", "0", "--port-file", port_file],
                              stdout=subprocess.DEVNULL, start_new_session=True)
    profiles = tempfile.mkdtemp(prefix="vexlings-chromium-")
    try:
        for _ in range(100):
            if os.path.exists(port_file):
                break
            time.sleep(0.1)
        else:
            fail("the local server did not start")
        with open(port_file) as f:
            base = f"http://127.0.0.1:{f.read().strip()}/index.html?"

        common = {"seed": SEED, "scene": "Game", "frames": FRAMES, "dt": DT,
                  "view-distance": VIEW_DISTANCE,
                  "input-script": SCRIPT, "screenshot": 1}
        desk_url = base + urllib.parse.urlencode(dict(common, touch=0))
        web, shot = browser_run(desk_url, 1280, 720, False, os.path.join(profiles, "a"))
        with open(os.path.join(a.out, "desktop.png"), "wb") as f:
            f.write(shot)
        with open(os.path.join(a.out, "desktop-game.png"), "wb") as f:
            f.write(base64.b64decode(web.pop("game_screenshot")))
        with open(os.path.join(a.out, "web-report.json"), "w") as f:
            json.dump(web, f, indent=1)
        print("page title: " + web["title"])
        if web["code"] != 0:
            fail(f"the page's run ended with code {web['code']}: {web.get('errors')}")
        if web.get("threaded") is not True:
            fail("the page is cross-origin isolated but did not run the threaded build")
        if web["frames"] != FRAMES or web["load_end"] is not True:
            fail(f"page ran {web['frames']} frames, load_end {web['load_end']}")

        native = desktop_run(a.desktop, script_file, a.out)
        if web["world_hash"] != native["world_hash"]:
            fail(f"world_hash differs: browser {web['world_hash']}, desktop "
                 f"{native['world_hash']} (seed {SEED}, {FRAMES} frames)")

        w, h, rows = read_png(shot)
        share = terrain_share(rows)
        if (w, h) != (1280, 720):
            fail(f"screenshot is {w}x{h}, expected 1280x720")
        if share < 0.2:
            fail(f"screenshot shows too little lit terrain ({share:.0%} of the picture)")

        # Saved keys outlive the page: the menu's Start counts plays, and a
        # second visit in the same browser profile finds the first one counted.
        starts = []
        for _ in range(2):
            query = urllib.parse.urlencode({"scene": "Menu", "frames": 10,
                                            "input-script": "at 5 click StartButton\n"})
            visit, _ = browser_run(base + query, 1280, 720, False, os.path.join(profiles, "keys"))
            starts.append(visit["report"]["saved_keys"].get("FirstTime"))
        if starts != [1, 2]:
            fail(f"saved keys did not persist in the browser: FirstTime {starts}, expected [1, 2]")

        kept_world_visits(base, os.path.join(profiles, "world"))
        store_fault_visit(base, os.path.join(profiles, "fault"))

        # threads=0: the one-thread build, as on a page that is not isolated.
        phone_url = base + urllib.parse.urlencode(dict(common, touch=1, threads=0))
        phone, phone_shot = browser_run(phone_url, PHONE_CSS[0], PHONE_CSS[1], True,
                                        os.path.join(profiles, "b"), PHONE_RATIO)
        with open(os.path.join(a.out, "phone.png"), "wb") as f:
            f.write(phone_shot)
        with open(os.path.join(a.out, "phone-report.json"), "w") as f:
            json.dump({k: v for k, v in phone.items() if k != "game_screenshot"}, f, indent=1)
        if phone.get("threaded") is not False:
            fail("threads=0 still ran the threaded build")
        # The touch controls take look input by layout units: the desktop
        # reference runs with the same controls and size.
        native_phone = desktop_run(a.desktop, script_file, a.out, "desktop-phone",
                                   ["--touch", "--width", str(PHONE_CSS[0]),
                                    "--height", str(PHONE_CSS[1])])
        if phone["code"] != 0 or phone["world_hash"] != native_phone["world_hash"]:
            fail(f"phone-sized run: code {phone['code']}, world_hash {phone['world_hash']}, "
                 f"desktop {native_phone['world_hash']}")
        pw, ph, _ = read_png(phone_shot)
        if (pw, ph) != PHONE_PIXELS:
            fail(f"phone screenshot is {pw}x{ph}, expected {PHONE_PIXELS} (the CSS size at "
                 f"{PHONE_RATIO} pixels each)")
        # The game's own read-back shows the size it drew at.
        gw, gh, _ = read_png(base64.b64decode(phone.pop("game_screenshot")))
        if (gw, gh) != PHONE_PIXELS:
            fail(f"phone run drew at {gw}x{gh}, expected the device's {PHONE_PIXELS} pixels")
        touch_objects = phone["report"].get("objects_by_tag", {})

        app = app_run(a.out, os.path.join(profiles, "app"))

        window = native_window_run(a.desktop, script_file, a.out)
        summary = {
            "sizes_bytes": sizes,
            "page_load_end_ms": web.get("load_end_ms"),
            "page_main_start_ms": web.get("main_start_ms"),
            "world_hash": web["world_hash"],
            "terrain_share": round(share, 3),
            "browser_played_median_frame_ms": web["report"]["timing"].get("played_median_frame_ms"),
            "browser_median_frame_ms": web["report"]["timing"].get("median_frame_ms"),
            "native_window_played_median_frame_ms":
                window["timing"].get("played_median_frame_ms") if window else None,
            "native_window_median_frame_ms": window["timing"].get("median_frame_ms") if window else None,
            "native_window_load_end_wall_s": window["timing"].get("load_end_wall_s") if window else None,
            "phone_objects_by_tag": touch_objects,
            "app": app,
        }
        with open(os.path.join(a.out, "summary.json"), "w") as f:
            json.dump(summary, f, indent=1)
        print(json.dumps(summary, indent=1))
    finally:
        os.killpg(server.pid, signal.SIGTERM)
        server.wait()
        shutil.rmtree(profiles, ignore_errors=True)
    print("browser test: passed")


if __name__ == "__main__":
    main()
