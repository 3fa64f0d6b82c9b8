// What the browser scripts share: the driver found where scripts/web-driver.sh installs it,
// the site's server with its request log, Chromium as the tests launch it, and a swipe by touch.
// A script without the build, Chromium or the driver is skipped (exit 77) with its reason.
import { spawn } from "node:child_process";
import { existsSync } from "node:fs";
import { createRequire } from "node:module";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

const here = dirname(fileURLToPath(import.meta.url));
const cache = process.env.XDG_CACHE_HOME || join(process.env.HOME || "/", ".cache");
export const defaultDriver = join(cache, "leafhop-web", "driver");
const chromiumPath = process.env.LEAFHOP_CHROMIUM || "/usr/bin/chromium";

export function skip(why) {
  console.log(`SKIP: ${why}`);
  process.exit(77);
}

// Chromium headless on its software rasterizer, or a skip when something is missing.
export async function launchChromium(driver = defaultDriver) {
  if (!existsSync(chromiumPath)) skip(`no Chromium at ${chromiumPath} (./web.sh installs it)`);
  if (!existsSync(join(driver, "node_modules", "playwright-core")))
    skip(`no playwright-core in ${driver} (scripts/web-driver.sh installs it)`);
  const { chromium } = createRequire(join(driver, "package.json"))("playwright-core");
  return chromium.launch({
    executablePath: chromiumPath,
    args: ["--headless=new", "--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader"],
  });
}

// Serves `folder` on a free port; `requests` fills with what the server answered.
export async function serve(folder) {
  const server = spawn(process.execPath, [join(here, "../../scripts/web-serve.mjs"), folder, "0", "--log"], {
    stdio: ["ignore", "pipe", "inherit"],
  });
  const requests = [];
  let address = null;
  let rest = "";
  await new Promise((done, fail) => {
    server.stdout.on("data", (chunk) => {
      const lines = (rest + chunk).split("\n");
      rest = lines.pop();
      for (const line of lines) {
        if (address === null) {
          address = line.trim();
          done();
          continue;
        }
        const [method, path, status, bytes] = line.split(" ");
        requests.push({ method, path: new URL(path, address).pathname, status: Number(status), bytes: Number(bytes) });
      }
    });
    server.once("exit", () => fail(new Error("the server did not start")));
  });
  return { address, requests, stop: () => server.kill() };
}

export function checker() {
  const failures = [];
  const check = (ok, what) => {
    console.log(`${ok ? "ok  " : "FAIL"} ${what}`);
    if (!ok) failures.push(what);
  };
  const finish = () => {
    if (failures.length) {
      console.log(`${failures.length} check(s) failed`);
      process.exit(1);
    }
    console.log("all checks passed");
  };
  return { check, finish };
}

// Errors on the page, its console's and the game's own (its log starts them "error: "), into `problems`.
export function collectProblems(page, problems) {
  page.on("pageerror", (e) => problems.push(`page error: ${e.message}`));
  page.on("console", (m) => {
    console.log(`page: ${m.text()}`);
    if (m.type() === "error" || /^error: |\[error\]|Aborted|exception/i.test(m.text()))
      problems.push(`console ${m.type()}: ${m.text()}`);
  });
}

export const started = (page, frames = 10) => page.waitForFunction(
  (n) => window.Module && Module.calledRun && Module._LeafhopFrames() >= n, frames, { timeout: 45000 });

// A quick swipe from the middle of the screen as a finger makes it: down, three moves of 25
// CSS pixels a frame apart, up.
// A finger: down, one move of 30 CSS pixels, up, each step in a frame of its own however
// slow the machine. The game counts a swipe each time a finger has travelled 20 screen pixels,
// so a drag in several moves is several swipes, and on a slow machine the later ones come after
// the hop has landed and hop again: one move keeps it to one hop.
export async function toucher(context, page) {
  const cdp = await context.newCDPSession(page);
  const touch = (type, x, y) => cdp.send("Input.dispatchTouchEvent", {
    type, touchPoints: type === "touchEnd" ? [] : [{ x, y, id: 1 }],
  });
  const frames = async (n) => {
    const now = await page.evaluate(() => Module._LeafhopFrames());
    await page.waitForFunction((f) => Module._LeafhopFrames() >= f, now + n, { timeout: 10000 });
  };
  return async (dx, dy) => {
    const x = 195, y = 420;
    await touch("touchStart", x, y);
    await frames(2);
    await touch("touchMove", x + 30 * dx, y + 30 * dy);
    await frames(2);
    await touch("touchEnd", x + 30 * dx, y + 30 * dy);
  };
}
