// The page as a person plays it with a mouse, in Polish: the start screen,
// a click that goes full screen and locks the pointer, the title, then the
// field: letters painted with the left button and popped by their keys,
// the right button popping, the wheel's flakes, the panel sliding down,
// Ctrl+Alt+C clearing; leaving full screen pauses behind the start screen
// and a click goes on. The console shows no error.
import {
  run, serve, launch, waitReady, waitUntil, shot, changed, sleep, fail, expectNoErrors,
  titleShown, titleGone, LockedMouse,
} from "./lib.mjs";

const site = process.argv[2];

run("play", async (keep, out) => {
  const server = keep(await serve(site));
  const s = keep(await launch({ language: "pl" }));
  const { page } = s;
  await page.goto(server.url);
  await waitReady(page);

  const start = await page.evaluate(() => ({
    lang: document.documentElement.lang,
    text: document.getElementById("play").textContent,
    icon: document.getElementById("icon").naturalWidth,
  }));
  await shot(page, out, "start");
  if (start.lang !== "pl") fail(`the page chose ${start.lang}, not pl`);
  if (start.text !== "Dotknij lub kliknij gdziekolwiek, by się bawić") fail(`the start screen says "${start.text}"`);
  if (!start.icon) fail("the start screen shows no icon");

  // The click that starts: full screen, the pointer locked, the cover gone.
  await page.mouse.click(640, 400);
  const held = await waitUntil(10, "full screen and the pointer locked", () =>
    page.evaluate(() =>
      document.fullscreenElement && document.pointerLockElement === document.getElementById("canvas") &&
      document.getElementById("start").hidden
        ? true
        : false
    )
  );
  if (!held) fail("not held");
  await waitUntil(20, "the title", () => titleShown(s, out));
  await shot(page, out, "title");
  await waitUntil(60, "the title gone", () => titleGone(s, out));

  // The locked mouse moves the toy's cursor by its motion, as on a desktop.
  const mouse = new LockedMouse(s, 640, 400);
  const park = async () => {
    await mouse.by(-300, 300);
    await mouse.by(300, -300);
    await mouse.by(-300, 300);
  };
  await mouse.by(-300, 300);
  const empty = await shot(page, out, "empty");

  // The panel slides down under the pointer at the top; item 3 (letters) picked.
  await mouse.by(0, -600);
  await mouse.by(115, 0);
  await waitUntil(5, "the panel down", async () => changed(empty, await shot(page, out, "panel"), 0) > 2000);
  await mouse.click();
  // Down into the field, then a slow stroke to the left with the button held.
  await mouse.by(85, 112);
  await page.mouse.down();
  for (let i = 0; i < 40; ++i) {
    await mouse.by(-4, 0);
  }
  await page.mouse.up();
  await mouse.by(-200, 300);
  let letters = 0;
  await waitUntil(30, "letters painted", async () => (letters = changed(empty, await shot(page, out, "letters"))) > 5000);
  await sleep(1000);

  // Every letter and digit key: the letters pop and go.
  for (const key of "abcdefghijklmnopqrstuvwxyz0123456789") await page.keyboard.press(key);
  await waitUntil(30, "the letters popped by their keys", async () =>
    changed(empty, await shot(page, out, "letters-popped")) < letters / 20);

  // The wheel throws flakes.
  await page.mouse.wheel({ deltaY: -300 });
  await waitUntil(10, "the wheel's flakes", async () => changed(empty, await shot(page, out, "flakes")) > 500);
  await waitUntil(30, "the flakes gone", async () => changed(empty, await shot(page, out, "flakes-gone")) < 50);

  // Letters again, then the right button held over them pops them.
  await mouse.by(300, -120);
  await page.mouse.down();
  for (let i = 0; i < 40; ++i) await mouse.by(-4, 0);
  await page.mouse.up();
  const painted = changed(empty, await shot(page, out, "letters-again"));
  if (painted < 5000) fail(`only ${painted} pixels of letters painted`);
  await page.mouse.down({ button: "right" });
  for (let i = 0; i < 40; ++i) await mouse.by(4, 0);
  await page.mouse.up({ button: "right" });
  await waitUntil(30, "the letters popped by the right button", async () =>
    changed(empty, await shot(page, out, "right-popped")) < painted / 3);

  // Ctrl+Alt+C clears the field.
  await page.mouse.down();
  for (let i = 0; i < 40; ++i) await mouse.by(-4, 0);
  await page.mouse.up();
  await mouse.by(-100, 300);
  const before = changed(empty, await shot(page, out, "before-clear"));
  if (before < 5000) fail(`only ${before} pixels of letters painted before the clear`);
  await page.keyboard.down("Control");
  await page.keyboard.down("Alt");
  await page.keyboard.press("c");
  await page.keyboard.up("Alt");
  await page.keyboard.up("Control");
  await waitUntil(30, "the field cleared", async () => changed(empty, await shot(page, out, "cleared")) < before / 20);

  // Leaving full screen pauses behind the start screen; a click goes on.
  await page.evaluate(() => document.exitFullscreen());
  await waitUntil(10, "the start screen again", () =>
    page.evaluate(() => !document.getElementById("start").hidden && !document.fullscreenElement));
  const paused = await page.evaluate(() => document.getElementById("play").textContent);
  await shot(page, out, "paused");
  if (paused !== "Dotknij lub kliknij gdziekolwiek, by bawić się dalej") fail(`the paused page says "${paused}"`);
  await page.mouse.click(640, 400);
  await waitUntil(10, "play again", () =>
    page.evaluate(() => document.getElementById("start").hidden && !!document.fullscreenElement));
  const again = new LockedMouse(s, 640, 400);
  await again.by(0, -600);
  await waitUntil(5, "the panel down after the pause", async () =>
    changed(empty, await shot(page, out, "resumed"), 0) > 2000);
  expectNoErrors(s);
});
