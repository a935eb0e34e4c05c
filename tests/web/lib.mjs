// What the page's tests share: the site served on a port of its own,
// Debian's Chromium headless with a profile of its own, driven over the
// DevTools protocol with real input events; screenshots read back as pixels
// and kept for a person to look at; the console watched for errors.
import { spawn } from "node:child_process";
import { mkdtempSync, mkdirSync, writeFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { createInterface } from "node:readline";
import puppeteer from "puppeteer-core";
import { PNG } from "pngjs";

const here = path.dirname(new URL(import.meta.url).pathname);
export const serveScript = path.join(here, "../../tools/web/serve.py");

export function fail(what) {
  throw new Error(what);
}

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Polls check (async) until it gives something truthy; fails after `seconds`.
export async function waitUntil(seconds, what, check) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const got = await check();
    if (got) return got;
    if (Date.now() > end) fail(`waited ${seconds} s for ${what}`);
    await sleep(100);
  }
}

// The site on 127.0.0.1, on a free port; its responses logged with their bytes.
export async function serve(site, logFile) {
  const args = [serveScript, site, "0"];
  if (logFile) args.push("--log", logFile);
  const server = spawn("python3", args, { stdio: ["ignore", "pipe", "inherit"] });
  const port = await new Promise((resolve, reject) => {
    createInterface({ input: server.stdout }).once("line", (line) => resolve(Number(line)));
    server.once("exit", (code) => reject(new Error(`server ended with ${code}`)));
  });
  return {
    url: `http://127.0.0.1:${port}/`,
    stop: () =>
      new Promise((resolve) => {
        if (server.exitCode !== null) return resolve();
        server.once("exit", resolve);
        server.kill("SIGTERM");
      }),
  };
}

// A test's own folder for its screenshots, under the build's.
export function outputFolder(name) {
  const folder = path.join(process.env.WEB_TEST_OUT || path.join(tmpdir(), "migotek-web-tests"), name);
  rmSync(folder, { recursive: true, force: true });
  mkdirSync(folder, { recursive: true });
  return folder;
}

export async function launch({ language = "pl", width = 1280, height = 720, args = [] } = {}) {
  const profile = mkdtempSync(path.join(tmpdir(), "migotek-chromium-"));
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
    headless: true,
    userDataDir: profile,
    // The page's size, set by the protocol's Emulation.setDeviceMetricsOverride
    // (--window-size would leave room for the browser's own bars).
    defaultViewport: { width, height, deviceScaleFactor: 1 },
    args: [
      "--no-sandbox",
      // WebGL in software: ANGLE on SwiftShader.
      "--enable-unsafe-swiftshader",
      "--use-angle=swiftshader",
      `--lang=${language}`,
      `--accept-lang=${language}`,
      "--no-first-run",
      "--no-default-browser-check",
      ...args,
    ],
  });
  const page = await browser.newPage();
  const errors = [];
  const lines = [];
  page.on("console", (message) => {
    lines.push(message.text());
    if (message.type() === "error") errors.push(message.text());
  });
  page.on("pageerror", (error) => errors.push(String(error)));
  const cdp = await page.createCDPSession();
  return {
    browser,
    page,
    cdp,
    errors,
    lines,
    width,
    height,
    async close() {
      await browser.close().catch(() => {});
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// The page's console showed no error (the program's own lines are warnings or logs).
export function expectNoErrors(session) {
  if (session.errors.length) fail("the console showed errors:\n  " + session.errors.join("\n  "));
}

export async function waitReady(page, seconds = 30) {
  await waitUntil(seconds, "the start screen", () => page.evaluate(() => document.body.dataset.ready === "1"));
}

// A screenshot of the page, kept as FOLDER/NAME.png, its pixels read back.
export async function shot(page, folder, name) {
  const png = await page.screenshot({ type: "png" });
  writeFileSync(path.join(folder, name + ".png"), png);
  return PNG.sync.read(Buffer.from(png));
}

export function pixel(image, x, y) {
  const i = (Math.round(y) * image.width + Math.round(x)) * 4;
  return [image.data[i], image.data[i + 1], image.data[i + 2]];
}

export function near(a, b, tolerance = 6) {
  return a.every((v, i) => Math.abs(v - b[i]) <= tolerance);
}

// Pixels that differ clearly between two shots, below the panel (from `top`).
export function changed(a, b, top = 120) {
  let count = 0;
  for (let y = top; y < a.height; ++y)
    for (let x = 0; x < a.width; ++x) {
      const i = (y * a.width + x) * 4;
      const d = Math.abs(a.data[i] - b.data[i]) + Math.abs(a.data[i + 1] - b.data[i + 1]) + Math.abs(a.data[i + 2] - b.data[i + 2]);
      if (d > 3 * 0.12 * 255) ++count;
    }
  return count;
}

// The world is 800 units wide, y from its bottom; the page shows it whole.
export const worldX = (s, x) => (x * s.width) / 800;
export const worldY = (s, y) => ((450 - y) * s.width) / 800;

// The title's star (world (400, 150)) against the background beside it.
export async function titleShown(s, folder) {
  const image = await shot(s.page, folder, "title-probe");
  return !near(pixel(image, worldX(s, 400), worldY(s, 150)), pixel(image, worldX(s, 780), worldY(s, 150)), 6);
}
export async function titleGone(s, folder) {
  const image = await shot(s.page, folder, "title-probe");
  return near(pixel(image, worldX(s, 400), worldY(s, 150)), pixel(image, worldX(s, 780), worldY(s, 150)), 3);
}

// A mouse whose motion the locked pointer takes: each move is the
// difference to the one before (the page's bounds do not matter then), in
// small steps as a hand makes them. The roads are the desktop's
// (tests/e2e/common.sh): counts from the bottom-left corner, 2 world units each.
export class LockedMouse {
  constructor(s, x, y) {
    this.s = s;
    this.x = x;
    this.y = y;
  }
  async by(dx, dy) {
    const step = 20;
    while (dx !== 0 || dy !== 0) {
      const mx = Math.max(-step, Math.min(step, dx)), my = Math.max(-step, Math.min(step, dy));
      this.x += mx;
      this.y += my;
      await this.s.page.mouse.move(this.x, this.y);
      dx -= mx;
      dy -= my;
      await sleep(30);
    }
    await sleep(150);
  }
  async click(button = "left") {
    await this.s.page.mouse.down({ button });
    await sleep(100);
    await this.s.page.mouse.up({ button });
    await sleep(150);
  }
  // To the bottom-left corner (clamped there).
  park() {
    return this.by(-600, 600);
  }
  // Left-clicks the panel item DX counts right of the left edge.
  async pickItem(dx) {
    await this.by(0, -300);
    await this.by(dx, 0);
    await this.click();
  }
  // From the panel down by DX, DY, then a slow stroke to the left with the
  // button held; parked after.
  async paintStroke(dx, dy) {
    await this.by(dx, dy);
    await this.s.page.mouse.down();
    for (let i = 0; i < 40; ++i) {
      this.x -= 4;
      await this.s.page.mouse.move(this.x, this.y);
      await sleep(50);
    }
    await this.s.page.mouse.up();
    await this.park();
  }
}

// Runs a test, closing what it opened whatever happens; a failure ends the
// process with 1 and its message.
export async function run(name, body) {
  const opened = [];
  const keep = (thing) => (opened.push(thing), thing);
  try {
    await body(keep, outputFolder(name));
    console.log("ok");
  } catch (error) {
    console.error("FAIL: " + (error && error.stack ? error.stack : error));
    for (const thing of opened)
      if (thing.lines) console.error("the page's console, last lines:\n  " + thing.lines.slice(-30).join("\n  "));
    process.exitCode = 1;
  } finally {
    for (const thing of opened.reverse()) {
      try {
        await (thing.close ? thing.close() : thing.stop());
      } catch (e) {}
    }
  }
}
