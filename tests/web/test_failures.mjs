// Failures are told on the page in the browser's language, never as a blank
// canvas: a damaged data file is named, a missing one too, and a browser
// without WebGL is told so.
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { run, serve, launch, waitUntil, shot, fail } from "./lib.mjs";

const site = process.argv[2];

async function message(s) {
  return waitUntil(30, "a message on the page", () =>
    s.page.evaluate(() => {
      const line = document.getElementById("message");
      return !line.hidden && line.textContent;
    }));
}

run("failures", async (keep, out) => {
  const copy = mkdtempSync(path.join(tmpdir(), "migotek-site-"));
  keep({ stop: async () => rmSync(copy, { recursive: true, force: true }) });
  cpSync(site, copy, { recursive: true });

  // One byte of a picture changed.
  const picture = path.join(copy, "dane/rybki.tga");
  const bytes = readFileSync(picture);
  bytes[bytes.length >> 1] ^= 0x55;
  writeFileSync(picture, bytes);
  const server = keep(await serve(copy));

  let s = keep(await launch({ language: "en" }));
  await s.page.goto(server.url);
  let said = await message(s);
  await shot(s.page, out, "damaged");
  if (!said.includes("dane/rybki.tga") || !said.includes("damaged")) fail(`a damaged picture was told as "${said}"`);

  // The Polish page, its catalogue gone from the server (the picture whole
  // again): told in English, naming it.
  cpSync(path.join(site, "dane/rybki.tga"), picture);
  rmSync(path.join(copy, "locale"), { recursive: true, force: true });
  s = keep(await launch({ language: "pl" }));
  await s.page.goto(server.url);
  said = await message(s);
  await shot(s.page, out, "missing");
  if (!said.includes("locale/pl/LC_MESSAGES/migotek.mo") || !said.includes("could not be loaded"))
    fail(`a missing catalogue was told as "${said}"`);

  // No WebGL at all, in Polish (the catalogue back).
  const good = keep(await serve(site));
  s = keep(await launch({ language: "pl", args: ["--disable-webgl", "--disable-3d-apis"] }));
  await s.page.goto(good.url);
  said = await message(s);
  await shot(s.page, out, "no-webgl");
  if (!said.startsWith("Ta przeglądarka nie może narysować zabawki")) fail(`no WebGL was told as "${said}"`);
});
