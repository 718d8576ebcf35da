// The game's service worker. It keeps the game's files for offline play
// (from the network when there is one, so a new build is picked up, else
// from its cache), and gives every answer of this origin the two headers
// that make the page cross-origin isolated, so that a plain static host
// gets the threaded build too.
"use strict";
const CACHE = "vexlings";
const FILES = [
  "index.html", "vexlings-page.js", "manifest.webmanifest", "icon-192.png", "icon-512.png",
  "vexlings.js", "vexlings.wasm", "vexlings.data",
  "vexlings-mt.js", "vexlings-mt.wasm", "vexlings-mt.data", "vexlings-mt.worker.js",
];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: "no-cache" }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => event.waitUntil(self.clients.claim()));

function isolated(response) {
  if (response.type === "opaque" || response.type === "opaqueredirect") return response;
  const headers = new Headers(response.headers);
  headers.set("Cross-Origin-Opener-Policy", "same-origin");
  headers.set("Cross-Origin-Embedder-Policy", "require-corp");
  return new Response(response.body, { status: response.status, statusText: response.statusText, headers });
}

// Kept under the path alone: the query holds the game's flags, not another file.
function cacheKey(request) {
  const url = new URL(request.url);
  return url.origin + (url.pathname.endsWith("/") ? url.pathname + "index.html" : url.pathname);
}

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    try {
      const response = await fetch(request);
      if (response.ok && FILES.some((f) => cacheKey(request).endsWith("/" + f)))
        await cache.put(cacheKey(request), response.clone());
      return isolated(response);
    } catch (offline) {
      const kept = await cache.match(cacheKey(request));
      if (kept) return isolated(kept);
      throw offline;
    }
  })());
});
