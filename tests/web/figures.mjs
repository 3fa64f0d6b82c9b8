// What the browser build costs, measured in headless Chromium on this machine and printed (a
// bench, not a test: it asserts nothing). Every figure is taken in the same run:
// - the first visit's download (each file as sent, and gzipped as a compressing host sends
//   it) and the later visit's, which the service worker serves;
// - the time to the first drawn frame beside a bare SDL page's (same toolchain, flags and
//   canvas; it presents once), for first and later visits, as medians;
// - steady play at a phone's size (390 x 844 CSS pixels, 3 device pixels each): the
//   main thread's time in a frame and the frames that rasterized a picture, the game playing
//   itself; beside it the desktop window's played frame (WindowFrameBench), when built.
// Usage: node figures.mjs WEB_BUILD_FOLDER [ROUNDS] (./web.sh --figures)
import { execFileSync } from "node:child_process";
import { existsSync, readFileSync } from "node:fs";
import { join, resolve } from "node:path";
import { gzipSync } from "node:zlib";
import { launchChromium, serve, skip, started } from "./harness.mjs";

const [build = "build/web", roundsText = "5"] = process.argv.slice(2);
const root = resolve(build);
const rounds = Math.max(1, Number(roundsText));
if (!existsSync(join(root, "site", "leafhop.wasm")) || !existsSync(join(root, "bare", "bare.wasm")))
  skip(`no web build with its bare page in ${root} (./web.sh --build-only builds both)`);
const browser = await launchChromium();
const server = await serve(root);
const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true, locale: "en-US" };
const mb = (bytes) => (bytes / 1e6).toFixed(2) + " MB";
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const firstFrame = (page) => page.waitForFunction(() => window.Module && Module.firstFrameAt, null, { timeout: 60000 })
  .then((h) => h.jsonValue());

try {
  // The download, a first visit and a later one.
  {
    const context = await browser.newContext(phone);
    let page = await context.newPage();
    const from = server.requests.length;
    await page.goto(server.address + "site/?seed=5");
    await started(page);
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForTimeout(3000);  // the worker's store is filled
    const sent = server.requests.slice(from).filter((r) => r.status === 200);
    const files = new Map();
    for (const r of sent) {
      const name = r.path.replace(/^\/site\//, "") || "index.html";
      const file = join(root, "site", name === "" ? "index.html" : name);
      const one = files.get(name) || { times: 0, bytes: 0, gzip: gzipSync(readFileSync(file), { level: 9 }).length };
      one.times++;
      one.bytes += r.bytes;
      files.set(name, one);
    }
    let raw = 0, packed = 0;
    console.log("first visit, as sent (gzip -9 as a compressing host would send it):");
    for (const [name, f] of [...files].sort((a, b) => b[1].bytes - a[1].bytes)) {
      raw += f.bytes;
      packed += f.gzip * f.times;
      console.log(`  ${name.padEnd(22)} ${mb(f.bytes).padStart(9)} ${mb(f.gzip * f.times).padStart(9)} gzipped${f.times > 1 ? ` (${f.times} times)` : ""}`);
    }
    const confirmed = server.requests.slice(from).filter((r) => r.status === 304).length;
    console.log(`  ${"all".padEnd(22)} ${mb(raw).padStart(9)} ${mb(packed).padStart(9)} gzipped; ${confirmed} copies confirmed unchanged (304) for the worker's store`);
    await page.close();
    const later = server.requests.length;
    page = await context.newPage();
    await page.goto(server.address + "site/?seed=5");
    await started(page);
    await page.waitForTimeout(1000);
    const again = server.requests.slice(later);
    console.log(`later visit: ${again.length} requests reached the server, ${again.reduce((s, r) => s + r.bytes, 0)} bytes sent`);
    await context.close();
  }

  // The first drawn frame, in fresh browser profiles, the bare page and the game in turn.
  {
    const times = { bare: [], game: [], bareLater: [], gameLater: [] };
    const fetched = [];  // when the game's first visit had its program and files
    const downloaded = (page) => page.evaluate(() => Math.max(...performance.getEntriesByType("resource")
      .filter((e) => /leafhop\.(wasm|data|js)$/.test(e.name)).map((e) => e.responseEnd)));
    for (let round = 0; round < rounds; round++) {
      for (const [which, path] of [["bare", "bare/"], ["game", "site/?seed=5"]]) {
        const context = await browser.newContext(phone);
        let page = await context.newPage();
        await page.goto(server.address + path);
        times[which].push(await firstFrame(page));
        if (which === "game") fetched.push({ files: await downloaded(page), ...(await page.evaluate(() => Module.startSteps)) });
        if (which === "game") await page.evaluate(() => navigator.serviceWorker.ready);
        await page.waitForTimeout(which === "game" ? 2000 : 200);
        await page.close();
        page = await context.newPage();
        await page.goto(server.address + path);
        times[which + "Later"].push(await firstFrame(page));
        await context.close();
      }
    }
    const show = (label, game, bare) => console.log(
      `first drawn frame, ${label}: game ${median(game).toFixed(0)} ms, bare SDL page ${median(bare).toFixed(0)} ms = ` +
      `${(median(game) / median(bare)).toFixed(2)} x (goal <= 2; medians of ${game.length}; game ${game.map((t) => t.toFixed(0)).join(" ")}, bare ${bare.map((t) => t.toFixed(0)).join(" ")})`);
    show("first visit", times.game, times.bare);
    show("later visit", times.gameLater, times.bareLater);
    const step = (name) => median(fetched.map((f) => f[name])).toFixed(0);
    console.log(`  the game's first visit, medians in ms: program and files fetched ${step("files")}, main ${step("main")}, ` +
      `storage open ${step("storage")}, window ${step("window")}, scene ${step("scene")}, scene loaded ` +
      `${step("scene loaded")}, first frame ${median(times.game).toFixed(0)}`);
  }

  // Steady play at a phone's size: the game plays itself; measured once it has played a while.
  {
    const context = await browser.newContext(phone);
    const page = await context.newPage();
    await page.goto(server.address + "site/?seed=5&autoplay");
    await started(page);
    await page.waitForTimeout(60000);
    const pictures = () => page.evaluate(() => [Module._LeafhopPicturesRasterized(), Module._LeafhopPicturesEvicted()]);
    const [madeBefore, evictedBefore] = await pictures();
    const windows = [];
    for (let i = 0; i < 10; i++) {
      await page.evaluate(() => Module._LeafhopClearFrameTimes());
      await page.waitForTimeout(3000);
      windows.push(await page.evaluate(() => ({
        ms: Module._LeafhopFrameMs(), frames: Module._LeafhopTimedFrames(),
        longest: Module._LeafhopLongestFrameMs(), rasterizing: Module._LeafhopRasterizingFrames(),
        score: Module._LeafhopScore(),
      })));
    }
    const frames = windows.reduce((s, w) => s + w.frames, 0);
    const ms = windows.reduce((s, w) => s + w.ms, 0);
    const each = windows.map((w) => (w.ms / w.frames).toFixed(2)).join(" ");
    console.log(`steady play at 390x844, DPR 3: ${(1000 * ms / frames).toFixed(0)} us main-thread time a frame ` +
      `(${frames} frames over ${windows.length} windows of 3 s: ${each} ms; longest ${Math.max(...windows.map((w) => w.longest)).toFixed(1)} ms), ` +
      `${(frames / (3 * windows.length)).toFixed(0)} frames a second`);
    console.log(`  frames that rasterized a picture, by window: ${windows.map((w) => w.rasterizing).join(" ")} ` +
      `(scores ${windows.map((w) => w.score).join(" ")})`);
    const [madeAfter, evictedAfter] = await pictures();
    console.log(`  pictures rasterized meanwhile ${madeAfter - madeBefore} (${madeBefore} before), evicted past the texture budget ${evictedAfter - evictedBefore}`);
    const still = windows.filter((w) => w.rasterizing === 0);
    if (still.length) {
      const stillFrames = still.reduce((s, w) => s + w.frames, 0);
      console.log(`  windows without rasterizing: ${(1000 * still.reduce((s, w) => s + w.ms, 0) / stillFrames).toFixed(0)} us a frame over ${stillFrames} frames`);
    }
    await context.close();
  }
} finally {
  await browser.close();
  server.stop();
}

// The desktop window's played frame, from its own bench, when the release build has it.
const bench = process.env.LEAFHOP_WINDOW_BENCH || resolve(root, "..", "release", "bench", "WindowFrameBench");
if (existsSync(bench)) {
  try {
    const out = execFileSync("xvfb-run", ["-a", bench, "600", "--accelerated"], { encoding: "utf8", timeout: 600000 });
    console.log(`desktop window (WindowFrameBench, 540x960, thread processor time): ${out.split("\n")[0].trim()}`);
  } catch (e) {
    console.log(`desktop window: WindowFrameBench failed (${e.message.split("\n")[0]})`);
  }
} else {
  console.log(`desktop window: no ${bench} (build the release preset's WindowFrameBench for it)`);
}
