// What the page takes from the browser it runs in: sound only from the player's first touch
// on, the system's "reduce motion" (also when it changes while the page is open), and a later
// visit that comes whole from what the first one kept, fetching nothing.
// Usage: node device-test.mjs SITE_FOLDER [DRIVER_FOLDER]; exits 77 (a skip) without the web
// build, Chromium or the driver.
import { existsSync } from "node:fs";
import { join, resolve } from "node:path";
import { checker, collectProblems, defaultDriver, launchChromium, serve, skip, started, toucher } from "./harness.mjs";

const [site, driver = defaultDriver] = process.argv.slice(2).map((p) => resolve(p));
if (!existsSync(join(site, "leafhop.wasm"))) skip(`no web build in ${site} (./web.sh --build-only builds it)`);
const browser = await launchChromium(driver);
const server = await serve(site);
const { check, finish } = checker();
const problems = [];
try {
  const context = await browser.newContext({
    viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true,
    locale: "en-US", reducedMotion: "reduce",
  });
  let page = await context.newPage();
  collectProblems(page, problems);
  await page.goto(server.address + "?seed=5");
  await started(page);
  const hook = (name) => page.evaluate((n) => Module["_" + n](), name);
  const becomes = (name, value, timeout = 10000) => page.waitForFunction(
    ([n, v]) => Module["_" + n]() === v, [name, value], { timeout }).then(() => true, () => false);

  // A new player has chosen nothing: the system's wish holds, and follows it when it changes.
  check(await hook("LeafhopReducedMotion") === 1, "the system asks for reduced motion: the game starts calm");
  await page.emulateMedia({ reducedMotion: "no-preference" });
  check(await becomes("LeafhopReducedMotion", 0), "the system stops asking while the page is open: motion comes back");
  await page.emulateMedia({ reducedMotion: "reduce" });
  check(await becomes("LeafhopReducedMotion", 1), "and asks again: the game is calm again");

  // No sound before the player has touched the page: no device, not even a sound context.
  const context0 = () => page.evaluate(() => {
    const c = (Module.SDL2 || {}).audioContext;
    return c ? { state: c.state, time: c.currentTime } : null;
  });
  const framesThen = await hook("LeafhopFrames");
  await page.waitForFunction((n) => Module._LeafhopFrames() >= n + 60, framesThen);
  check(await hook("LeafhopSoundOpen") === 0 && await context0() === null,
    `before the first touch the page has no sound device (${JSON.stringify(await context0())})`);
  const swipe = await toucher(context, page);
  // The first lesson is on show before the finger answers it: a swipe before it would hop.
  await page.waitForFunction(() => Module.UTF8ToString(Module._LeafhopShownTexts()).split("\n")
    .includes("Swipe up"), null, { timeout: 20000 });
  await swipe(0, -1);  // answers the first lesson
  check(await becomes("LeafhopSoundOpen", 1), "the first touch opens the sound device");
  const first = await context0();
  await page.waitForTimeout(500);
  const later = await context0();
  check(later !== null && later.state === "running" && later.time > first.time,
    `its sound runs (${JSON.stringify(first)} then ${JSON.stringify(later)})`);
  await page.waitForFunction(() => Module._LeafhopHeroReady() === 1, null, { timeout: 20000 });
  const startedBefore = await hook("LeafhopSoundsStarted");
  await swipe(0, -1);  // the hop the lesson taught
  check(await page.waitForFunction((n) => Module._LeafhopSoundsStarted() > n, startedBefore, { timeout: 10000 })
    .then(() => true, () => false), `the hop is heard (${startedBefore} sounds before, ${await hook("LeafhopSoundsStarted")} after)`);
  console.log(`sounds playing now: ${await hook("LeafhopSoundsPlaying")}`);

  // A hidden tab is silent, and sounds again when it is back.
  const setHidden = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, "hidden", { configurable: true, get: () => h });
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (h ? "hidden" : "visible") });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
  await setHidden(true);
  await page.waitForTimeout(300);
  const away = await context0();
  await setHidden(false);
  await page.waitForTimeout(300);
  const back = await context0();
  check(away?.state === "suspended" && back?.state === "running",
    `a hidden tab's sound is suspended and comes back (${away?.state}, then ${back?.state})`);

  // The next visit: once the first has kept the site, nothing at all comes from the network.
  const kept = await page.evaluate(() => Promise.race([
    navigator.serviceWorker.ready.then((r) => (r.active ? r.active.state : "none")),
    new Promise((done) => setTimeout(() => done("not ready after 20 s"), 20000)),
  ]));
  check(kept === "activated", `the first visit kept the site (${kept})`);
  await page.waitForFunction(() => !(Module.leafhopStorage || {}).busy, null, { timeout: 20000 });
  await page.close();
  const before = server.requests.length;
  page = await context.newPage();
  collectProblems(page, problems);
  const notFromStore = [];
  page.on("response", (r) => { if (!r.fromServiceWorker()) notFromStore.push(new URL(r.url()).pathname); });
  await page.goto(server.address);
  await started(page);
  await page.waitForTimeout(1000);
  const fetched = server.requests.slice(before).map((r) => `${r.path} ${r.status}`);
  console.log(`the server answered on the later visit: ${JSON.stringify(fetched)}`);
  // The browser asks for the worker's script to learn of a new build; an unchanged one is a
  // bodiless "not modified".
  const downloads = server.requests.slice(before).filter((r) => r.bytes > 0);
  check(downloads.length === 0 && notFromStore.length === 0,
    `a later visit downloads nothing (from the network: ${JSON.stringify(downloads.map((r) => r.path))}, ` +
    `not from the store: ${JSON.stringify(notFromStore)})`);
  check(await page.evaluate(() => Module._LeafhopSoundOpen()) === 0, "a later visit is silent again until touched");
  check(problems.length === 0, `no error on the page${problems.length ? ":\n  " + problems.join("\n  ") : ""}`);
} finally {
  await browser.close();
  server.stop();
}
finish();
