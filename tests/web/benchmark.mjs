// Not a test: figures of the page in headless Chromium on SwiftShader.
//   node benchmark.mjs SITE [WIDTHxHEIGHT...]
// First visit: the bytes the server sent (compressed as it sends them) until
// the start screen is ready, and the time from the tap to the title, by the
// program's own clock. Then, at each size, letters painted for 16
// seconds and the frames shown in each of the 20 seconds after, with the
// playfield's scale, by the program's own count (?stats).
import { readFileSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { serve, launch, waitReady, waitUntil, sleep, outputFolder, titleGone, LockedMouse } from "./lib.mjs";

const [site, ...sizes] = process.argv.slice(2);
const out = outputFolder("benchmark");
const work = mkdtempSync(path.join(tmpdir(), "migotek-bench-"));
const log = path.join(work, "served.log");
const server = await serve(site, log);

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[sorted.length >> 1];
}

try {
  // The first visit, from an empty profile.
  {
    const s = await launch({ language: "pl" });
    const started = Date.now();
    await s.page.goto(server.url + "?stats");
    await waitReady(s.page);
    const ready = Date.now() - started;
    const bytes = readFileSync(log, "utf8").trim().split("\n").reduce((sum, line) => sum + Number(line.split(" ")[1]), 0);
    const clicked = await s.page.evaluate(() => Date.now());
    await s.page.mouse.click(640, 400);
    const line = await waitUntil(30, "the title", () => s.lines.find((l) => l.includes("title shown at")));
    const shown = Number(line.split(" at ")[1]) * 1000;
    console.log(`first visit: ${(bytes / 1e6).toFixed(2)} MB sent (compressed), start screen ready in ${(ready / 1e3).toFixed(2)} s, ` +
      `tap to title ${((shown - clicked) / 1e3).toFixed(2)} s`);
    await s.close();
  }

  for (const size of sizes.length ? sizes : ["1280x720", "1920x1080"]) {
    const [width, height] = size.split("x").map(Number);
    const s = await launch({ language: "pl", width, height });
    await s.page.goto(server.url + "?stats");
    await waitReady(s.page);
    await s.page.mouse.click(width / 2, height / 2);
    await waitUntil(60, "the title gone", () => titleGone(s, out));
    // The letters' tool, then strokes over the field for 16 seconds.
    const mouse = new LockedMouse(s, width / 2, height / 2);
    await mouse.by(-300, 300);
    await mouse.by(0, -300);
    await mouse.by(115, 0);
    await mouse.click();
    await mouse.by(85, 112);
    const end = Date.now() + 16000;
    let direction = -4;
    await s.page.mouse.down();
    while (Date.now() < end) {
      for (let i = 0; i < 30; ++i) await mouse.by(direction, 0);
      direction = -direction;
    }
    await s.page.mouse.up();
    const from = s.lines.length;
    await sleep(21000);
    const seconds = s.lines.slice(from).filter((l) => /^migotek: frames /.test(l)).slice(-20);
    const frames = seconds.map((l) => Number(l.split(" ")[2]));
    const scale = seconds.length ? seconds[seconds.length - 1].split(" scale ")[1].split(" ")[0] : "?";
    console.log(`${size}: frames a second median ${median(frames)}, lowest ${Math.min(...frames)}, scale ${scale} ` +
      `(${seconds.length} seconds)`);
    await s.close();
  }
} finally {
  await server.stop();
  rmSync(work, { recursive: true, force: true });
}
