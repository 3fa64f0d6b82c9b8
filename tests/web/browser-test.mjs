// The browser build as a phone's player meets it: the site served on 127.0.0.1, opened in
// headless Chromium at a phone's size with touch, the first frame drawn, a swipe reaching the
// game, and no error on the page.
// Usage: node browser-test.mjs SITE_FOLDER SCREENSHOT_FOLDER [DRIVER_FOLDER]
// The driver (playwright-core) is looked for where scripts/web-driver.sh installs it.
// Exits 77 (a skip) when the web build, Chromium or the driver is not there.
import { spawn } from "node:child_process";
import { existsSync, mkdirSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";

const cache = process.env.XDG_CACHE_HOME || join(process.env.HOME || "/", ".cache");
const [site, shots, driver = join(cache, "leafhop-web", "driver")] =
  process.argv.slice(2).map((p) => resolve(p));
const chromiumPath = process.env.LEAFHOP_CHROMIUM || "/usr/bin/chromium";
const here = dirname(fileURLToPath(import.meta.url));

function skip(why) {
  console.log(`SKIP: ${why}`);
  process.exit(77);
}
if (!existsSync(join(site, "leafhop.wasm")))
  skip(`no web build in ${site} (./web.sh --build-only builds it)`);
if (!existsSync(chromiumPath)) skip(`no Chromium at ${chromiumPath} (./web.sh installs it)`);
const driverModule = join(driver, "node_modules", "playwright-core");
if (!existsSync(driverModule)) skip(`no playwright-core in ${driver} (scripts/web-driver.sh installs it)`);
const { chromium } = createRequire(join(driver, "package.json"))("playwright-core");

const failures = [];
function check(ok, what) {
  console.log(`${ok ? "ok  " : "FAIL"} ${what}`);
  if (!ok) failures.push(what);
}

// The site's server, on a free port; its first line is the address.
const server = spawn(process.execPath, [join(here, "../../scripts/web-serve.mjs"), site, "0"], {
  stdio: ["ignore", "pipe", "inherit"],
});
const address = await new Promise((done, fail) => {
  server.stdout.once("data", (chunk) => done(String(chunk).trim()));
  server.once("exit", () => fail(new Error("the server did not start")));
});

const browser = await chromium.launch({
  executablePath: chromiumPath,
  args: ["--headless=new", "--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader"],
});
try {
  const context = await browser.newContext({
    viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true,
    locale: "en-US",
  });
  const page = await context.newPage();
  const problems = [];
  page.on("pageerror", (e) => problems.push(`page error: ${e.message}`));
  page.on("console", (m) => {
    console.log(`page: ${m.text()}`);
    // The game's own log starts its errors with "error: "; the rest of the error channel is the page's.
    if (m.type() === "error" || /^error: |\[error\]|Aborted|exception/i.test(m.text()))
      problems.push(`console ${m.type()}: ${m.text()}`);
  });
  page.on("requestfailed", (r) => problems.push(`request failed: ${r.url()} (${r.failure()?.errorText}, ${r.isNavigationRequest() ? "page" : r.resourceType()})`));
  page.on("response", (r) => { if (r.status() >= 400) problems.push(`${r.status()} for ${r.url()}`); });
  // Nothing leaves the machine: the game is the site and what the player keeps.
  context.on("request", (r) => {
    const url = new URL(r.url());
    if (url.hostname !== "127.0.0.1" && !/^(blob|data):$/.test(url.protocol))
      problems.push(`a request left the page: ${url.href}`);
  });

  const started = Date.now();
  // A fixed world, as the desktop's tests play with --seed.
  await page.goto(address + "?seed=5");
  await page.waitForFunction(() => window.Module && Module.calledRun && Module._LeafhopFrames() >= 10,
    null, { timeout: 45000 });
  console.log(`first frames after ${Date.now() - started} ms`);
  check(await page.locator("#loading.gone").count() === 1, "the loading screen gave way to the game");

  // How many colours a screenshot holds (sampled): a blank or one-colour page has a few.
  const colours = (png) => page.evaluate(async (data) => {
    const image = new Image();
    image.src = "data:image/png;base64," + data;
    await image.decode();
    const c = document.createElement("canvas");
    c.width = image.width;
    c.height = image.height;
    const g = c.getContext("2d");
    g.drawImage(image, 0, 0);
    const p = g.getImageData(0, 0, c.width, c.height).data;
    const seen = new Set();
    for (let i = 0; i < p.length; i += 4 * 97) seen.add((p[i] << 16) | (p[i + 1] << 8) | p[i + 2]);
    return seen.size;
  }, png.toString("base64"));

  // What the interface shows, one text a line, and a wait until it shows a text.
  const shown = () => page.evaluate(() => Module.UTF8ToString(Module._LeafhopShownTexts()));
  const showing = (text, timeout = 20000) => page.waitForFunction(
    (t) => Module.UTF8ToString(Module._LeafhopShownTexts()).split("\n").includes(t), text,
    { timeout }).then(() => true, () => false);

  mkdirSync(shots, { recursive: true });
  // A new player's first run opens on the lesson that asks for a swipe up.
  check(await showing("Swipe up"), `the first lesson asks for a swipe up (shown: ${JSON.stringify(await shown())})`);
  await page.waitForTimeout(500);  // its card has come in
  const first = await page.screenshot();
  writeFileSync(join(shots, "web-first-lesson-390x844.png"), first);
  const drawn = await colours(first);
  check(drawn > 40, `the first frame shows a drawn scene (${drawn} colours sampled)`);

  // A quick swipe from the middle of the screen, as a finger makes it: down, three moves of
  // 25 CSS pixels a frame apart, up.
  const cdp = await context.newCDPSession(page);
  const touch = (type, x, y) => cdp.send("Input.dispatchTouchEvent", {
    type, touchPoints: type === "touchEnd" ? [] : [{ x, y, id: 1 }],
  });
  const swipe = async (dx, dy) => {
    const x = 195, y = 420;
    await touch("touchStart", x, y);
    for (let step = 1; step <= 3; step++) {
      await page.waitForTimeout(16);
      await touch("touchMove", x + 25 * step * dx, y + 25 * step * dy);
    }
    await touch("touchEnd", x + 75 * dx, y + 75 * dy);
  };
  const gone = (text) => page.waitForFunction(
    (t) => !Module.UTF8ToString(Module._LeafhopShownTexts()).split("\n").includes(t), text,
    { timeout: 20000 }).then(() => true, () => false);
  // A lesson is answered with its swipe, which closes it; the next swipe makes the hop it taught.
  const answer = async (dx, dy, lesson, between = async () => {}) => {
    await swipe(dx, dy);
    check(await gone(lesson), `the swipe closed the lesson "${lesson}"`);
    await page.waitForFunction(() => Module._LeafhopHeroReady() === 1, null, { timeout: 20000 });
    await between();
    await page.waitForFunction(() => Module._LeafhopHeroReady() === 1, null, { timeout: 20000 });
    await swipe(dx, dy);
  };
  // A tab put out of sight pauses the run as the pause button does. Headless pages are never
  // hidden, so the page is told so the way a browser tells it.
  const setHidden = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, "hidden", { configurable: true, get: () => h });
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (h ? "hidden" : "visible") });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
  const touchedBefore = await page.evaluate(() => Module._LeafhopTouchedFrames());
  // The first lesson answered, the run is in play until the hop it taught: the tab hides there.
  const pauseAway = async () => {
    check(!(await shown()).split("\n").includes("Paused"), "the run is in play before the tab hides");
    await setHidden(true);
    await page.waitForTimeout(200);
    await setHidden(false);
    check(await showing("Paused", 5000), `coming back to the tab finds the run paused (shown: ${JSON.stringify(await shown())})`);
    await page.waitForTimeout(500);
    writeFileSync(join(shots, "web-paused-390x844.png"), await page.screenshot());
    // Escape resumes through the countdown, as from the pause button.
    await page.keyboard.press("Escape");
    check(await gone("Paused"), "Escape resumes the run");
    await page.waitForTimeout(3500);
  };
  await answer(0, -1, "Swipe up", pauseAway);
  const touched = (await page.evaluate(() => Module._LeafhopTouchedFrames())) - touchedBefore;
  check(touched > 0, `the swipes reached the game (${touched} frames with a finger down)`);
  check(await page.waitForFunction(() => Module._LeafhopScore() === 1, null, { timeout: 20000 })
    .then(() => true, () => false), `the second swipe made the hop (score ${await page.evaluate(() => Module._LeafhopScore())})`);

  await page.waitForTimeout(500);
  writeFileSync(join(shots, "web-after-first-hop-390x844.png"), await page.screenshot());

  // The first visit kept the site for the next one.
  const worker = await page.evaluate(() => Promise.race([
    navigator.serviceWorker.ready.then((r) => (r.active ? r.active.state : "none")),
    new Promise((done) => setTimeout(() => done("not ready after 20 s"), 20000)),
  ]));
  check(worker === "activated", `the service worker is registered and active (${worker})`);
  // Each finished save was copied to the browser's storage: a reload finds the saves as they
  // were (size and hash of each file, as the page read them back before anything wrote).
  await page.waitForTimeout(1000);
  await page.waitForFunction(() => !(Module.leafhopStorage || {}).busy, null, { timeout: 20000 });
  const files = () => page.evaluate(() => {
    const out = {};
    for (const name of Module.FS.readdir("/saves/leafhop")) {
      const path = "/saves/leafhop/" + name;
      if (name === "." || name === ".." || Module.FS.isDir(Module.FS.stat(path).mode)) continue;
      const bytes = Module.FS.readFile(path);
      let h = 0x811c9dc5;
      for (let i = 0; i < bytes.length; i++) h = Math.imul(h ^ bytes[i], 0x01000193) >>> 0;
      out[path] = bytes.length + ":" + h;
    }
    return out;
  });
  const before = await files();
  const flushes = await page.evaluate(() => Module.leafhopStorage.flushes || 0);
  check("/saves/leafhop/data.fr" in before && flushes > 0,
    `the save was written and copied to the browser's storage (${flushes} copies)`);
  await page.reload();
  await page.waitForFunction(() => window.Module && Module.calledRun && Module._LeafhopFrames() >= 10,
    null, { timeout: 45000 });
  const opened = await page.evaluate(() => Module.leafhopStorage.opened);
  const lost = Object.keys(before).filter((path) => opened[path] !== before[path]);
  check(lost.length === 0, `a reload finds every save as it was${lost.length ? " but " + lost.join(", ") : ""}`);
  check(await page.evaluate(() => Module._LeafhopStorageKept()) === 1, "the page says its storage is kept");

  // A second tab of the game says so and starts nothing: no program, no storage opened.
  const second = await context.newPage();
  const secondAsked = [];
  second.on("request", (r) => secondAsked.push(new URL(r.url()).pathname));
  second.on("pageerror", (e) => problems.push(`second tab: page error: ${e.message}`));
  const framesBefore = await page.evaluate(() => Module._LeafhopFrames());
  await second.goto(address);
  const notice = await second.waitForFunction(
    () => /already open in another tab/.test(document.getElementById("problem").textContent), null,
    { timeout: 10000 }).then(() => second.locator("#problem").textContent(), () => "none");
  check(/already open in another tab/.test(notice), `a second tab says the game is already open (${notice})`);
  await second.waitForTimeout(500);
  const program = secondAsked.filter((path) => /leafhop\.(js|wasm|data)$/.test(path));
  check(program.length === 0 && await second.evaluate(() => !(window.Module && Module.calledRun)),
    `the second tab loaded nothing of the game${program.length ? " but " + program.join(", ") : ""}`);
  writeFileSync(join(shots, "web-second-tab-390x844.png"), await second.screenshot());
  await second.close();
  check(await page.evaluate(() => Module._LeafhopFrames()) > framesBefore, "the first tab plays on");

  // What a phone reads when the site is added to its home screen, as the browser parsed it.
  const { errors, data: manifestText } = await cdp.send("Page.getAppManifest");
  let manifest = {};
  try { manifest = JSON.parse(manifestText || "{}"); } catch (e) { errors.push({ message: e.message }); }
  check(errors.length === 0 && manifest.name === "Leafhop",
    `the manifest is served and parses${errors.length ? ": " + JSON.stringify(errors) : ""}`);
  check(["fullscreen", "standalone"].includes(manifest.display) && manifest.orientation === "portrait",
    `from the home screen it opens full screen in portrait (${manifest.display}, ${manifest.orientation})`);
  for (const icon of manifest.icons || []) {
    const type = await page.evaluate(async (src) => {
      const r = await fetch(src);
      await r.arrayBuffer();  // read whole, or leaving the page aborts it
      return r.ok ? r.headers.get("Content-Type") : `${r.status}`;
    }, icon.src);
    check(type === icon.type, `the icon ${icon.src} is served as ${icon.type} (${type})`);
  }
  check((manifest.icons || []).some((i) => i.sizes === "512x512") && (manifest.icons || []).some((i) => i.sizes === "192x192"),
    "the manifest names the 192 and 512 pixel icons a home screen asks for");

  // Without a connection the site comes from what the first visit kept, and plays.
  await context.setOffline(true);
  const offline = await page.reload();
  check(offline !== null && offline.fromServiceWorker(), "offline, the page comes from the service worker");
  const offlineStarted = await page.waitForFunction(
    () => window.Module && Module.calledRun && Module._LeafhopFrames() >= 10, null, { timeout: 45000 })
    .then(() => true, () => false);
  check(offlineStarted, "offline, the game starts");
  await page.waitForTimeout(2500);  // the leaves of the scene change have cleared
  console.log(`offline, shown: ${JSON.stringify(await shown())}`);
  const offlineShot = await page.screenshot();
  writeFileSync(join(shots, "web-offline-390x844.png"), offlineShot);
  const offlineDrawn = await colours(offlineShot);
  check(offlineDrawn > 40, `offline, the game draws its scene (${offlineDrawn} colours sampled)`);
  await context.setOffline(false);

  check(problems.length === 0, `no error on the page${problems.length ? ":\n  " + problems.join("\n  ") : ""}`);
} finally {
  await browser.close();
  server.kill();
}
if (failures.length) {
  console.log(`${failures.length} check(s) failed`);
  process.exit(1);
}
console.log("all checks passed");
