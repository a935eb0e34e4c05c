// The page around the toy: the start screen in the browser's language, the
// files checked as they are fetched, the tap that starts (and after a pause
// resumes) play in full screen with the keys, the pointer and the screen
// held, failures told on the page, and the service worker that keeps it all
// for a visit without the network. Site (index.html) lists the files.
"use strict";

const startCover = document.getElementById("start");
const playLine = document.getElementById("play");
const messageLine = document.getElementById("message");
const canvas = document.getElementById("canvas");

// ---- The texts, from the same catalogues as the program's ----

// The first of the browser's languages the toy has texts in; English else.
function chooseLanguage() {
  const wanted = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || "en"];
  for (const tag of wanted) {
    const base = String(tag).toLowerCase().split("-")[0];
    if (Site.languages.includes(base)) return base;
  }
  return "en";
}
const language = chooseLanguage();
document.documentElement.lang = language;

// A compiled catalogue (GNU .mo): its texts by "context\x04id".
function readCatalogue(buffer) {
  const view = new DataView(buffer);
  const little = view.getUint32(0, true) === 0x950412de;
  if (!little && view.getUint32(0, false) !== 0x950412de) return {};
  const count = view.getUint32(8, little), ids = view.getUint32(12, little), texts = view.getUint32(16, little);
  const decoder = new TextDecoder();
  const text = (table, i) =>
    decoder.decode(new Uint8Array(buffer, view.getUint32(table + 8 * i + 4, little), view.getUint32(table + 8 * i, little)));
  const found = {};
  for (let i = 0; i < count; ++i) found[text(ids, i)] = text(texts, i);
  return found;
}
let catalogue = {};
function tr(context, id) {
  return catalogue[context + "\x04" + id] || id;
}
function fill(pattern, ...args) {
  let i = 0;
  return pattern.replace(/%s/g, () => args[i++]);
}

// ---- What the page says ----

let failed = false;
function fail(text) {
  failed = true;
  messageLine.textContent = text;
  messageLine.hidden = false;
  playLine.hidden = true;
  startCover.hidden = false;
  if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
}

function tooLittleMemory() {
  fail(tr("page", "There is too little memory for the toy. Close other tabs or programs and reload the page."));
}

// ---- The files, each checked against the list ----

async function sha256(buffer) {
  const digest = await crypto.subtle.digest("SHA-256", buffer);
  return Array.from(new Uint8Array(digest), (b) => b.toString(16).padStart(2, "0")).join("");
}

class FileFault extends Error {}

async function fetchChecked(name) {
  const expected = Site.files[name];
  let buffer;
  try {
    const response = await fetch(name + "?v=" + Site.build);
    if (!response.ok) throw new Error(response.status);
    buffer = await response.arrayBuffer();
  } catch (e) {
    throw new FileFault(fill(tr("page", "The file %s could not be loaded. Reload the page to try again."), name));
  }
  // Without a secure context (plain http away from this computer) the
  // browser has no digest: the size is all that is checked.
  const damaged =
    buffer.byteLength !== expected.size || (globalThis.crypto && crypto.subtle && (await sha256(buffer)) !== expected.sha256);
  if (damaged)
    throw new FileFault(
      fill(tr("page", "The file %s is damaged. Reload the page to try again; if it stays so, the site holds a damaged copy."), name)
    );
  return buffer;
}

function webGlMissing() {
  try {
    const probe = document.createElement("canvas");
    return !probe.getContext("webgl");
  } catch (e) {
    return true;
  }
}

// ---- The program ----

let started = false;   // main has run
let playing = false;   // in front, not paused behind the start screen
let programReady;      // resolves once the program and its files are in place

function programFiles() {
  const names = Object.keys(Site.files).filter((name) => name.startsWith("dane/") || name.startsWith("locale/"));
  if (Site.names.includes(language)) names.push("names/" + language + ".clips");
  return names;
}

function loadProgram() {
  return new Promise(async (resolve, reject) => {
    try {
      const [script, wasm, ...data] = await Promise.all(
        ["migotek.js", "migotek.wasm", ...programFiles()].map((name) => fetchChecked(name))
      );
      const names = programFiles();
      window.Module = {
        canvas,
        language,
        wasmBinary: wasm,
        noInitialRun: true,
        print: (line) => console.log(line),
        printErr: (line) => console.warn(line),
        preRun: [
          () => {
            names.forEach((name, i) => {
              // The names of the page's language, where the program looks for them.
              const path = name.startsWith("names/") ? "/names.clips" : "/" + name;
              const folder = path.substring(0, path.lastIndexOf("/"));
              if (folder) Module.FS.mkdirTree(folder);
              Module.FS.writeFile(path, new Uint8Array(data[i]));
            });
            // Settings for whoever measures the page: ?stats writes the
            // frames of every second to the console, ?full keeps full resolution.
            const query = new URLSearchParams(location.search);
            if (query.has("stats")) Module.ENV.MIGOTEK_FRAME_STATS = "1";
            if (query.has("full")) Module.ENV.MIGOTEK_FULL_RESOLUTION = "1";
          },
        ],
        onRuntimeInitialized: resolve,
        onAbort: (what) => {
          if (/memory|OOM|enlarge|allocat/i.test(String(what))) tooLittleMemory();
          else fail(fill(tr("page", "The toy stopped: %s. Reload the page to start it again."), String(what)));
        },
      };
      const element = document.createElement("script");
      element.src = URL.createObjectURL(new Blob([script], { type: "text/javascript" }));
      element.onerror = () => reject(new Error("migotek.js"));
      document.body.appendChild(element);
    } catch (e) {
      reject(e);
    }
  });
}

// The program's message boxes (SDL shows them with alert) are the page's.
window.alert = (text) => {
  const [caption, ...rest] = String(text).split("\n\n");
  fail(rest.length ? rest.join("\n\n") : caption);
};

// ---- Play: the tap that starts and resumes it ----

function holdEverything(withMouse) {
  const root = document.documentElement;
  const asked = [];
  // Every key the browser lets a page hold in full screen (Chrome, Edge):
  // then Escape is to be held to leave.
  if (navigator.keyboard && navigator.keyboard.lock) asked.push(navigator.keyboard.lock().catch(() => {}));
  // A mouse moves the cursor by its motion; a finger or a pen points.
  if (withMouse && canvas.requestPointerLock) {
    try {
      const lock = canvas.requestPointerLock();
      if (lock && lock.catch) asked.push(lock.catch(() => {}));
    } catch (e) {}
  }
  // Last: going full screen takes up the gesture, which the lock needed too.
  if (!document.fullscreenElement && root.requestFullscreen)
    asked.push(root.requestFullscreen({ navigationUI: "hide" }).catch(() => {}));
  if (navigator.wakeLock) asked.push(navigator.wakeLock.request("screen").catch(() => {}));
  return Promise.all(asked);
}

function play(withMouse) {
  if (failed || playing) return;
  holdEverything(withMouse);
  startCover.hidden = true;
  canvas.focus();
  playing = true;
  if (!started) {
    started = true;
    Module.callMain([]);
  } else {
    Module.resumeMainLoop();
    // SDL takes the window's focus as the toy coming to the front, as on a desktop.
    window.dispatchEvent(new FocusEvent("focus"));
  }
}

function pause() {
  if (!playing || failed) return;
  playing = false;
  playLine.textContent = tr("page", "Tap or click anywhere to go on playing");
  startCover.hidden = false;
  // A pointer still locked would take the tap that goes on away from the cover.
  if (document.pointerLockElement) document.exitPointerLock();
  // Taken by the program as the window leaving the front: keys and buttons
  // let go, nothing drawn; the world stops once it has taken that.
  window.dispatchEvent(new FocusEvent("blur"));
  requestAnimationFrame(() => requestAnimationFrame(() => { if (!playing) Module.pauseMainLoop(); }));
}

document.addEventListener("fullscreenchange", () => {
  if (!document.fullscreenElement) pause();
});

startCover.addEventListener("pointerdown", (e) => {
  if (!startCover.hidden && programReady) programReady.then(() => play(e.pointerType === "mouse"), () => {});
});
window.addEventListener("keydown", (e) => {
  if (startCover.hidden || !programReady || e.key === "Escape") return;
  e.preventDefault();
  programReady.then(() => play(matchMedia("(any-pointer: fine)").matches), () => {});
});

// ---- Nothing else leaves the toy ----

for (const type of ["contextmenu", "selectstart", "dragstart", "gesturestart", "gesturechange"])
  document.addEventListener(type, (e) => e.preventDefault());
// Zoom by Ctrl and the wheel, or Ctrl and + or -.
window.addEventListener("wheel", (e) => { if (e.ctrlKey) e.preventDefault(); }, { passive: false });
window.addEventListener("keydown", (e) => {
  if ((e.ctrlKey || e.metaKey) && ["+", "-", "=", "0"].includes(e.key)) e.preventDefault();
}, { capture: true });
// Two fingers would pinch the page and one would scroll it.
document.addEventListener("touchmove", (e) => e.preventDefault(), { passive: false });

// ---- Offline ----

async function keepOffline() {
  if (!("serviceWorker" in navigator)) return;
  const hadOne = !!navigator.serviceWorker.controller;
  // A new version's worker takes over on the next visit; a page that has not
  // started playing yet is reloaded into it at once.
  navigator.serviceWorker.addEventListener("controllerchange", () => {
    if (hadOne && !started) location.reload();
  });
  await navigator.serviceWorker.register("sw.js", { updateViaCache: "none" });
  await navigator.serviceWorker.ready;
  // The names of this page's language are kept too (not every language's).
  if (Site.names.includes(language) && window.caches) {
    const cache = await caches.open("migotek-" + Site.build);
    const url = "names/" + language + ".clips?v=" + Site.build;
    if (!(await cache.match(url))) await cache.add(url);
  }
}

// ---- Start ----

async function start() {
  playLine.textContent = "";
  if (language !== "en") {
    try {
      catalogue = readCatalogue(await fetchChecked("locale/" + language + "/LC_MESSAGES/migotek.mo"));
    } catch (e) {
      // Told in English below, with the rest of the files.
    }
  }
  playLine.textContent = tr("page", "Loading…");
  if (webGlMissing()) {
    fail(tr("page", "This browser cannot draw the toy: WebGL is switched off or missing. Try another browser, or switch on hardware acceleration in this one's settings."));
    return;
  }
  programReady = loadProgram();
  try {
    await programReady;
  } catch (e) {
    if (e instanceof FileFault) fail(e.message);
    else if (e instanceof RangeError) tooLittleMemory();
    else fail(fill(tr("page", "The toy stopped: %s. Reload the page to start it again."), String(e.message || e)));
    return;
  }
  if (failed) return;
  playLine.textContent = tr("page", "Tap or click anywhere to play");
  document.body.dataset.ready = "1";
  keepOffline().catch((e) => console.warn("offline copy: " + e));
}

start();
