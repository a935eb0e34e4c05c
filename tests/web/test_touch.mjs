// A touchscreen: the tap that starts locks no pointer, so the pointer is
// where it points; one finger paints (the left button held where it
// touches) and a second finger, while the first is down, pops what is
// under the first (the right button at its place).
import { run, serve, launch, waitReady, waitUntil, shot, changed, sleep, fail, expectNoErrors, titleGone } from "./lib.mjs";

const site = process.argv[2];

run("touch", async (keep, out) => {
  const server = keep(await serve(site));
  const s = keep(await launch({ language: "pl" }));
  const { page, cdp } = s;
  await cdp.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
  await page.goto(server.url);
  await waitReady(page);
  const touch = (type, points) => cdp.send("Input.dispatchTouchEvent", { type, touchPoints: points });
  const finger = (id, x, y) => ({ x, y, id, radiusX: 2, radiusY: 2, force: 1 });

  await touch("touchStart", [finger(1, 640, 400)]);
  await touch("touchEnd", []);
  await waitUntil(10, "play without a locked pointer", () =>
    page.evaluate(() => document.getElementById("start").hidden && !document.pointerLockElement));
  await waitUntil(60, "the title gone", () => titleGone(s, out));
  // The pointer is where it points: parked in a corner, the panel picked at its place.
  await page.mouse.move(1, 719);
  await sleep(500);
  const empty = await shot(page, out, "empty");
  await page.mouse.move(368, 0);
  await waitUntil(5, "the panel down", async () => changed(empty, await shot(page, out, "panel"), 0) > 2000);
  await page.mouse.down();
  await sleep(100);
  await page.mouse.up();
  await page.mouse.move(1, 719);

  // One finger paints letters along its way.
  await touch("touchStart", [finger(1, 900, 400)]);
  for (let x = 900; x >= 500; x -= 8) {
    await touch("touchMove", [finger(1, x, 400)]);
    await sleep(40);
  }
  await sleep(1500);
  const painted = await shot(page, out, "one-finger");
  const letters = changed(empty, painted);
  if (letters < 5000) fail(`one finger painted only ${letters} pixels`);
  // Near the first finger's place, before and after the second comes.
  const near = (image) => {
    let count = 0;
    for (let y = 300; y < 500; ++y)
      for (let x = 420; x < 620; ++x) {
        const i = (y * image.width + x) * 4;
        const d = Math.abs(image.data[i] - empty.data[i]) + Math.abs(image.data[i + 1] - empty.data[i + 1]) +
          Math.abs(image.data[i + 2] - empty.data[i + 2]);
        if (d > 92) ++count;
      }
    return count;
  };
  const under = near(painted);
  if (under < 500) fail(`only ${under} pixels of letters under the first finger`);
  await touch("touchStart", [finger(1, 500, 400), finger(2, 1000, 200)]);
  await waitUntil(20, "the letters under the first finger popped", async () =>
    near(await shot(page, out, "two-fingers")) < under / 2);
  await touch("touchEnd", []);
  // The protocol's touches come as not cancelable, which Chromium reports
  // when SDL asks to cancel them (a finger on a real screen is cancelable):
  // those lines alone are not the page's errors.
  s.errors = s.errors.filter((line) => !/^Ignored attempt to cancel a touch\w+ event with cancelable=false/.test(line));
  expectNoErrors(s);
});
