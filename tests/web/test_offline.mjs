// After one visit the service worker keeps the site: a new version put on
// the server replaces the kept one at the next visit, and with the server
// stopped the page reloads and plays. In English, for a browser whose
// languages have no catalogue (German, then English).
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { run, serve, launch, waitReady, waitUntil, shot, fail, expectNoErrors, titleShown } from "./lib.mjs";

const site = process.argv[2];

// The kept copy: the worker in control, its cache this build's alone, the
// names of the page's language in it.
function kept(page) {
  return page.evaluate(async () => {
    if (!navigator.serviceWorker.controller) return false;
    const names = await caches.keys();
    if (names.length !== 1 || names[0] !== "migotek-" + Site.build) return false;
    const cache = await caches.open(names[0]);
    return !!(await cache.match("names/en.clips?v=" + Site.build)) || !Site.names.includes("en");
  });
}

run("offline", async (keep, out) => {
  const copy = mkdtempSync(path.join(tmpdir(), "migotek-site-"));
  keep({ stop: async () => rmSync(copy, { recursive: true, force: true }) });
  cpSync(site, copy, { recursive: true });
  const server = keep(await serve(copy));
  const s = keep(await launch({ language: "de" }));
  const { page } = s;
  await page.goto(server.url);
  await waitReady(page);
  const text = await page.evaluate(() => document.getElementById("play").textContent);
  if (text !== "Tap or click anywhere to play") fail(`the start screen says "${text}"`);
  await waitUntil(30, "the site kept", () => kept(page));
  const first = await page.evaluate(() => Site.build);

  // A new version on the server (here the same files under another build's id).
  const second = first.split("").reverse().join("");
  for (const name of ["index.html", "sw.js"]) {
    const file = path.join(copy, name);
    writeFileSync(file, readFileSync(file, "utf8").replaceAll(first, second));
  }
  await page.reload();
  // The page reloads itself once the new worker takes over: a look that
  // a reload cuts short is taken again.
  await waitUntil(30, "the new version kept in place of the old", async () => {
    try {
      return (await page.evaluate(() => Site.build)) === second && (await kept(page));
    } catch (e) {
      return false;
    }
  });

  await server.stop();
  await page.reload();
  await waitReady(page);
  if ((await page.evaluate(() => Site.build)) !== second) fail("without the server the old version came back");
  await shot(page, out, "offline-start");
  await page.mouse.click(640, 400);
  await waitUntil(20, "the title without the server", () => titleShown(s, out));
  await shot(page, out, "offline-title");
  expectNoErrors(s);
});
