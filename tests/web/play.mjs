// A player's visits for the browser tests: watched contexts, and a game page read through its
// hooks (frames, texts shown, buttons, score) instead of waiting fixed times, played by touch,
// mouse, keys or pad. A script: node SCRIPT.mjs SITE_FOLDER SCREENSHOT_FOLDER [DRIVER_FOLDER];
// it exits 77 (a skip) when the web build, Chromium or the driver is not there.
import { existsSync, mkdirSync, writeFileSync } from "node:fs";
import { join, resolve } from "node:path";
import { collectProblems, defaultDriver, launchChromium, serve, skip } from "./harness.mjs";

const [site, shots, driver = defaultDriver] = process.argv.slice(2).map((p) => resolve(p));
// A slow shared machine takes its time between hops and lessons; a waiting test does not fail
// for that, only when the game never gets there.
export const patience = 30000;

const failures = [];
export function check(ok, what) {
  console.log(`${ok ? "ok  " : "FAIL"} ${what}`);
  if (!ok) failures.push(what);
  return ok;
}

export function shot(name, png) {
  mkdirSync(shots, { recursive: true });
  writeFileSync(join(shots, name), png);
}

// Serves the site, starts Chromium, runs `body(browser, address)`, and ends the process with the
// checks' verdict.
export async function run(body) {
  if (!existsSync(join(site, "leafhop.wasm")))
    skip(`no web build in ${site} (./web.sh --build-only builds it)`);
  const browser = await launchChromium(driver);
  const server = await serve(site);
  const started = Date.now();
  try {
    await body(browser, server.address);
  } catch (e) {
    check(false, `the test ran to its end (${e.stack || e})`);
  } finally {
    await browser.close();
    server.stop();
  }
  console.log(`took ${Math.round((Date.now() - started) / 1000)} s`);
  if (failures.length) {
    console.log(`${failures.length} check(s) failed`);
    process.exit(1);
  }
  console.log("all checks passed");
}

// A phone: touch, a phone's pixel ratio. A desktop: a mouse and keys, no touch.
export const phone = (width, height, locale = "en-US") => ({
  viewport: { width, height }, deviceScaleFactor: 3, hasTouch: true, isMobile: true, locale,
});
export const desktop = (width, height, locale = "en-US") => ({
  viewport: { width, height }, deviceScaleFactor: 1, hasTouch: false, isMobile: false, locale,
});

// A context whose pages are watched: every error on the page or in the game's log, every failed
// request, and every request that would leave the machine (which is stopped) is a problem.
// Service workers are left out: these tests play, the first-visit test checks the offline copy.
export async function newContext(browser, options) {
  const context = await browser.newContext({ ...options, serviceWorkers: "block" });
  const problems = [];
  await context.route("**/*", (route) => {
    const url = new URL(route.request().url());
    if (url.hostname === "127.0.0.1") return route.continue();
    problems.push(`a request left the page: ${url.href}`);
    return route.abort();
  });
  context.on("page", (page) => {
    collectProblems(page, problems);
    page.on("requestfailed", (r) => {
      if (/^(blob|data):/.test(r.url())) return;
      problems.push(`request failed: ${r.url()} (${r.failure()?.errorText})`);
    });
    page.on("response", (r) => { if (r.status() >= 400) problems.push(`${r.status()} for ${r.url()}`); });
  });
  return { context, problems };
}

// The game in one page, read and played through its hooks.
export class Game {
  constructor(page) {
    this.page = page;
    this.cdp = null;
  }

  static async open(context, address, query = "?seed=5") {
    const game = new Game(await context.newPage());
    await game.page.goto(address + query);
    await game.started();
    return game;
  }

  async started() {
    await this.page.waitForFunction(
      () => window.Module && Module.calledRun && Module._LeafhopFrames() >= 10, null, { timeout: 60000 });
  }

  async reload() {
    await this.storageIdle();
    await this.page.reload();
    await this.started();
  }

  until(test, arg, timeout = patience) {
    return this.page.waitForFunction(test, arg, { timeout }).then(() => true, () => false);
  }

  shown() { return this.page.evaluate(() => Module.UTF8ToString(Module._LeafhopShownTexts()).split("\n")); }
  score() { return this.page.evaluate(() => Module._LeafhopScore()); }
  best() { return this.page.evaluate(() => Module._LeafhopBest()); }
  showing(text, timeout) {
    return this.until((t) => Module.UTF8ToString(Module._LeafhopShownTexts()).split("\n").includes(t), text, timeout);
  }
  // Any of the texts; which one, or null.
  async showingAny(texts, timeout = patience) {
    const ok = await this.until((ts) => {
      const now = Module.UTF8ToString(Module._LeafhopShownTexts()).split("\n");
      return ts.some((t) => now.includes(t));
    }, texts, timeout);
    if (!ok) return null;
    const now = await this.shown();
    return texts.find((t) => now.includes(t)) ?? null;
  }
  gone(text) {
    return this.until((t) => !Module.UTF8ToString(Module._LeafhopShownTexts()).split("\n").includes(t), text);
  }
  heroReady(timeout) { return this.until(() => Module._LeafhopHeroReady() === 1, null, timeout); }
  scoreIs(n) { return this.until((s) => Module._LeafhopScore() === s, n); }
  storageIdle() { return this.until(() => !(Module.leafhopStorage || {}).busy); }

  // Where a button stands on the page, in CSS pixels, by its object's name; null when none of
  // that name can be pressed now.
  async button(name) {
    return this.page.evaluate((wanted) => {
      const [size, ...rows] = Module.UTF8ToString(Module._LeafhopButtons()).trim().split("\n");
      const [w, h] = size.split(" ").map(Number);
      const canvas = Module.canvas;
      // The play area sits centred in the canvas's pixels, as the game letterboxes it.
      const ax = Math.floor((canvas.width - w) / 2), ay = Math.floor((canvas.height - h) / 2);
      const css = canvas.clientWidth / canvas.width;
      for (const row of rows) {
        const [x, y, ...rest] = row.split(" ");
        if (rest.join(" ") === wanted) return { x: (ax + Number(x)) * css, y: (ay + Number(y)) * css };
      }
      return null;
    }, name);
  }
  async waitButton(name) {
    const ok = await this.until((wanted) => Module.UTF8ToString(Module._LeafhopButtons()).split("\n")
      .some((row) => row.split(" ").slice(2).join(" ") === wanted), name);
    return ok ? this.button(name) : null;
  }

  // A finger: down, one move of 30 CSS pixels, up where it moved to. The game counts a swipe
  // each time a finger has travelled 20 screen pixels (7 CSS pixels at a phone's ratio of 3), so
  // a longer drag is several swipes, and on a slow machine the later ones come after the hop has
  // landed and hop again: one move keeps it to one hop.
  async touch(type, x, y) {
    this.cdp ??= await this.page.context().newCDPSession(this.page);
    await this.cdp.send("Input.dispatchTouchEvent", {
      type, touchPoints: type === "touchEnd" ? [] : [{ x, y, id: 1 }],
    });
  }
  async swipe(dx, dy) {
    const { width, height } = this.page.viewportSize();
    const x = width / 2, y = height / 2;
    await this.touch("touchStart", x, y);
    await this.frames(2);
    await this.touch("touchMove", x + 30 * dx, y + 30 * dy);
    await this.frames(2);
    await this.touch("touchEnd", x + 30 * dx, y + 30 * dy);
  }
  async tap(at) {
    await this.touch("touchStart", at.x, at.y);
    await this.frames(2);
    await this.touch("touchEnd", at.x, at.y);
  }
  // Waits until the game has drawn `n` more frames: each step of a gesture in a frame of its
  // own, however slow the machine, as a finger's steps come.
  async frames(n) {
    const now = await this.page.evaluate(() => Module._LeafhopFrames());
    await this.until((f) => Module._LeafhopFrames() >= f, now + n, 10000);
  }
  // A mouse: the same drag with the left button held.
  async drag(dx, dy) {
    const { width, height } = this.page.viewportSize();
    const x = width / 2, y = height / 2, mouse = this.page.mouse;
    await mouse.move(x, y);
    await mouse.down();
    await this.frames(2);
    await mouse.move(x + 30 * dx, y + 30 * dy);
    await this.frames(2);
    await mouse.up();
  }
  async click(at) {
    await this.page.mouse.move(at.x, at.y);
    await this.page.mouse.down();
    await this.frames(2);
    await this.page.mouse.up();
  }
  async screenshot(name) {
    await this.page.waitForTimeout(600);  // a panel's animation has settled
    const png = await this.page.screenshot();
    shot(name, png);
    return png;
  }

  // How many colours a screenshot holds (sampled): a blank or one-colour page has a few.
  colours(png) {
    return this.page.evaluate(async (data) => {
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
  }
}

// The tutorial's three lessons, each answered by `move(dx, dy)` (a swipe, a drag or a key), and
// the hop that each lesson taught made with the same move: the score is 3 after it. "died" when
// the run ended first: beetles walk in real time, and on a slow machine one may catch the hero
// between two lessons as it may catch a slow player.
const ended = (shown) => shown.includes("Run over") || shown.includes("Keep going?");
export async function playLessons(game, move, shotName = null) {
  const lessons = [["Swipe up", 0, -1], ["Swipe left", -1, 0], ["Swipe right", 1, 0]];
  let score = 0;
  for (const [lesson, dx, dy] of lessons) {
    const now = await game.showingAny([lesson, "Run over", "Keep going?"]);
    if (now !== lesson && ended(await game.shown())) return "died";
    if (!check(now === lesson, `the lesson "${lesson}" is shown (shown: ${JSON.stringify(await game.shown())})`))
      return "failed";
    if (shotName && lesson === "Swipe up") await game.screenshot(shotName);
    await move(dx, dy);
    check(await game.gone(lesson), `the move closed the lesson "${lesson}"`);
    check(await game.score() === score, `the move that closed it made no hop (score ${await game.score()})`);
    await game.heroReady();
    await move(dx, dy);
    score += 1;
    const hopped = await game.until((s) => Module._LeafhopScore() === s ||
      /(^|\n)(Run over|Keep going\?)\n/.test(Module.UTF8ToString(Module._LeafhopShownTexts())), score);
    if (hopped && await game.score() !== score && ended(await game.shown())) return "died";
    if (!check(await game.score() === score, `the next move made the hop it taught (score ${await game.score()}, shown: ${JSON.stringify(await game.shown())})`))
      return "failed";
  }
  return "ok";
}

// A new player's page in a context of its own, through the lessons; a hero caught before the
// end of them (see above) gets a new player, three tries in all. The context and game, or null.
export async function newPlayerThroughLessons(browser, address, options, moveFor, shotName, prepare = async () => {}) {
  for (let attempt = 1; attempt <= 3; attempt++) {
    const { context, problems } = await newContext(browser, options);
    await prepare(context);
    const game = await Game.open(context, address);
    const result = await playLessons(game, moveFor(game), shotName);
    if (result === "ok") return { context, problems, game };
    await context.close();
    if (result !== "died") return null;
    console.log(`note: a beetle caught the hero during the lessons (try ${attempt}); a new player tries again`);
  }
  check(false, "the lessons were played to their end in three tries");
  return null;
}

// Plays on after the lessons until the run ends: hops round the compass, each when the hero
// takes one, declining a second chance, until the end-of-run screen. True when it came.
export async function playUntilTheEnd(game, move, tapButton) {
  const ways = [[0, -1], [-1, 0], [0, -1], [1, 0]];
  for (let hop = 0; hop < 80; hop++) {
    const now = await game.shown();
    if (now.includes("Run over")) return true;
    if (now.includes("Keep going?")) {
      const no = await game.waitButton("NoThanks");
      check(no !== null, "the second chance can be declined");
      if (no) await tapButton(no);
      await game.gone("Keep going?");
      continue;
    }
    if (!(await game.heroReady(3000))) continue;
    const [dx, dy] = ways[hop % ways.length];
    await move(dx, dy);
    await game.page.waitForTimeout(150);
  }
  return (await game.showingAny(["Run over"])) !== null;
}

// A returning player's menu may open with popups over it (a gift, a new map): each is put away
// with Escape, as a player closes them, until a press on the gear opens the settings.
export async function openSettings(game, press) {
  for (let tries = 0; tries < 8; tries++) {
    // Escape on a bare menu asks whether to leave the game: that is put away too.
    if ((await game.shown()).includes("Leave the game?")) {
      await game.page.keyboard.press("Escape");
      await game.gone("Leave the game?");
    }
    await game.page.waitForTimeout(800);  // a popup's closing has ended, so the press lands
    const gear = await game.waitButton("Settings");
    if (gear) await press(gear);
    if (await game.showing("Settings", 3000)) return true;
    await game.page.keyboard.press("Escape");
  }
  return false;
}
