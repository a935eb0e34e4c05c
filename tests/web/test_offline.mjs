// After one visit the service worker keeps the site: with the server
// stopped, the page reloads and plays. In English, for a browser whose
// languages have no catalogue (German, then English).
import { run, serve, launch, waitReady, waitUntil, shot, fail, expectNoErrors, titleShown } from "./lib.mjs";

const site = process.argv[2];

run("offline", async (keep, out) => {
  const server = keep(await serve(site));
  const s = keep(await launch({ language: "de" }));
  const { page } = s;
  await page.goto(server.url);
  await waitReady(page);
  const text = await page.evaluate(() => document.getElementById("play").textContent);
  if (text !== "Tap or click anywhere to play") fail(`the start screen says "${text}"`);
  // Kept once the worker controls the page and has the names of its language.
  await waitUntil(30, "the service worker in control", () =>
    page.evaluate(async () => {
      if (!navigator.serviceWorker.controller) return false;
      const cache = await caches.open("migotek-" + Site.build);
      return !!(await cache.match("names/en.clips?v=" + Site.build)) || !Site.names.includes("en");
    }));
  await server.stop();
  await page.reload();
  await waitReady(page);
  await shot(page, out, "offline-start");
  await page.mouse.click(640, 400);
  await waitUntil(20, "the title without the server", () => titleShown(s, out));
  await shot(page, out, "offline-title");
  expectNoErrors(s);
});
