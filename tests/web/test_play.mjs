// The page as a person plays it with a mouse, in Polish: the start screen,
// a click that goes full screen and locks the pointer, the title, then the
// field: letters painted with the left button and popped by their keys,
// the wheel's flakes, the panel sliding down, leaf tiles popped by the right
// button, Ctrl+Alt+C clearing; leaving full screen pauses behind the start screen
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
  await mouse.park();
  const empty = await shot(page, out, "empty");

  // The panel slides down under the pointer at the top; the letters picked
  // (item 3, centred at x 231), painted in a stroke.
  await mouse.by(0, -300);
  await mouse.by(115, 0);
  await waitUntil(5, "the panel down", async () => changed(empty, await shot(page, out, "panel"), 0) > 2000);
  await mouse.click();
  await mouse.paintStroke(85, 112);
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

  // Leaf tiles (item 7, centred at x 495), which come to rest; the held right
  // button swept over them pops them.
  const paintTiles = async (name) => {
    await mouse.pickItem(248);
    await mouse.paintStroke(-100, 125);
    let tiles = 0;
    await waitUntil(30, "leaf tiles painted", async () => (tiles = changed(empty, await shot(page, out, name))) > 3000);
    await sleep(1500);
    return changed(empty, await shot(page, out, name));
  };
  const tiles = await paintTiles("tiles");
  const end = Date.now() + 90000;
  for (let swept = false; !swept; ) {
    await mouse.by(0, -95);
    await page.mouse.down({ button: "right" });
    for (const step of [10, -10, 10]) {
      for (let i = 0; i < 20; ++i) await mouse.by(step, 0);
      await mouse.by(0, -5);
    }
    await page.mouse.up({ button: "right" });
    await mouse.park();
    for (let i = 0; i < 4 && !swept; ++i) {
      swept = changed(empty, await shot(page, out, "tiles-popped")) < tiles / 10;
      if (!swept) await sleep(1000);
    }
    if (!swept && Date.now() > end) fail("the leaf tiles did not pop under the right button");
  }

  // Ctrl+Alt+C clears the field.
  const before = await paintTiles("before-clear");
  await page.keyboard.down("Control");
  await page.keyboard.down("Alt");
  await page.keyboard.press("c");
  await page.keyboard.up("Alt");
  await page.keyboard.up("Control");
  await waitUntil(30, "the field cleared", async () => changed(empty, await shot(page, out, "cleared")) < before / 10);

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
  await again.by(0, -300);
  await waitUntil(5, "the panel down after the pause", async () =>
    changed(empty, await shot(page, out, "resumed"), 0) > 2000);
  expectNoErrors(s);
});
