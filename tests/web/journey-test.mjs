// A new player's whole first visit in the browser, played the three ways a page is played: by
// touch on a phone, by mouse drags on a desktop, and by keys and a gamepad. The tutorial's
// three lessons, the run going on to its end, the end-of-run screen, and a reload that opens the
// main menu with the progress kept. Screenshots at a small phone, a large phone and a tablet.
// Usage: node journey-test.mjs SITE_FOLDER SCREENSHOT_FOLDER [DRIVER_FOLDER]
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { check, desktop, newPlayerThroughLessons, openSettings, phone, playUntilTheEnd, run } from "./play.mjs";

// The end of a run, then a reload: the main menu, not the tutorial, with the best score kept.
async function endAndReload(game, move, press, size) {
  check(await playUntilTheEnd(game, move, press), `the run goes on to its end (shown: ${JSON.stringify(await game.shown())})`);
  const shown = await game.shown();
  check(shown.includes("Score") && shown.includes("Run over"), `the end-of-run screen shows the score (${JSON.stringify(shown)})`);
  await game.screenshot(`web-end-of-run-${size}.png`);
  const best = await game.best();
  check(best >= 3, `the best score stands at ${best} (at least the run's)`);
  // The run's end was reported to analytics: a line in the browser's storage, nowhere else.
  const events = () => game.page.evaluate(() => {
    const path = "/saves/leafhop/analytics.jsonl";
    return Module.FS.analyzePath(path).exists ? Module.FS.readFile(path, { encoding: "utf8" }) : "";
  });
  check(await game.until(() => Module.FS.analyzePath("/saves/leafhop/analytics.jsonl").exists),
    "the analytics lines are kept beside the saves");
  const ends = (await events()).split("\n").filter((line) => /"event":"end_game"/.test(line));
  check(ends.length === 1, `the run's end is one analytics line (${ends.length})`);
  await game.reload();
  check((await events()).split("\n").filter((line) => /"event":"end_game"/.test(line)).length === 1,
    "the analytics line outlasts a reload");
  check(await game.showing("Play"), `after a reload the main menu opens (shown: ${JSON.stringify(await game.shown())})`);
  check(!(await game.shown()).includes("Swipe up"), "the tutorial does not come again");
  check(await game.best() === best, `the best score was kept (${await game.best()}, was ${best})`);
  return best;
}

// LEAFHOP_WEB_PARTS=touch,mouse,pad plays only those (to look into one).
const parts = (process.env.LEAFHOP_WEB_PARTS || "touch,mouse,pad").split(",");

// The settings' export downloads the record as `leafhop save show` prints it; the import takes
// a file through the same checks as `leafhop save import`: a changed record starts the game
// again on it, a refused one says why on the page and changes nothing.
async function exportAndImport(game) {
  const page = game.page;
  const exported = page.waitForEvent("download", { timeout: 20000 }).catch(() => null);
  await game.tap(await game.waitButton("Export"));
  const download = await exported;
  if (!check(download !== null, "the export downloads a file")) return;
  check(download.suggestedFilename() === "leafhop-save.json", `it is named leafhop-save.json (${download.suggestedFilename()})`);
  const text = readFileSync(await download.path(), "utf8");
  let record = null;
  try { record = JSON.parse(text); } catch (e) { check(false, `the download is JSON (${e.message})`); }
  if (!record) return;
  const best = await game.best();
  check(record.bestScore === best && record.tutorialCompleted === true,
    `the download is the player's record (best ${record.bestScore} of ${best}, tutorial done ${record.tutorialCompleted})`);
  const scratch = mkdtempSync(join(tmpdir(), "leafhop-web-"));
  const upload = async (name, body) => {
    const path = join(scratch, name);
    writeFileSync(path, body);
    const chooser = page.waitForEvent("filechooser", { timeout: 20000 }).catch(() => null);
    await game.tap(await game.waitButton("Import"));
    const picker = await chooser;
    if (!check(picker !== null, `the import opens the browser's file picker (${name})`)) return false;
    await picker.setFiles(path);
    return true;
  };
  // A record with members no record has is refused, as the save tool refuses it.
  if (await upload("extra.json", JSON.stringify({ ...record, coins: 5 }))) {
    const notice = await page.waitForFunction(() => !document.getElementById("notice").hidden, null, { timeout: 20000 })
      .then(() => page.locator("#notice-text").textContent(), () => "none");
    check(/^The save was not imported: the file has members a saved record does not have: coins/.test(notice),
      `a refused file is named on the page with its reason (${notice})`);
    check(await game.best() === best, "the refused file changed nothing");
    await game.screenshot("web-import-refused-390x844.png");
    await page.click("#notice-close");
    check(await page.locator("#notice").isHidden(), "the notice can be put away");
  }
  // A good one replaces the save, keeps the old one aside and the game starts on it.
  const changed = { ...record, bestScore: best + 50 };
  if (await upload("changed.json", JSON.stringify(changed, null, 1))) {
    await page.waitForEvent("load", { timeout: 30000 }).catch(() => {});
    await game.started();
    check(await game.until((b) => Module._LeafhopBest() === b, best + 50),
      `after the import the game plays the imported record (best ${await game.best()})`);
    check(await page.evaluate(() => Module.FS.analyzePath("/saves/leafhop/data.fr.bak").exists),
      "the save it replaced is kept as data.fr.bak");
    check(await openSettings(game, (at) => game.tap(at)), `the settings open again (shown: ${JSON.stringify(await game.shown())})`);
  }
  rmSync(scratch, { recursive: true, force: true });
}

await run(async (browser, address) => {
  // By touch on a phone.
  if (parts.includes("touch")) await (async () => {
    const played = await newPlayerThroughLessons(browser, address, phone(390, 844),
      (game) => (dx, dy) => game.swipe(dx, dy), "web-lesson-390x844.png");
    if (!played) return;
    const { context, problems, game } = played;
    const drawn = await game.colours(await game.screenshot("web-in-play-390x844.png"));
    check(drawn > 40, `the page shows a drawn scene (${drawn} colours sampled)`);
    await endAndReload(game, (dx, dy) => game.swipe(dx, dy), (at) => game.tap(at), "390x844");
    await game.screenshot("web-main-menu-390x844.png");
    // Smaller and larger screens: the same menu and the settings, each fitted and letterboxed.
    check(await openSettings(game, (at) => game.tap(at)), `a tap on the gear opens the settings (shown: ${JSON.stringify(await game.shown())})`);
    check(await game.showing("Export save") && await game.showing("Import save"),
      "the settings offer the save's export and import in the browser");
    for (const [w, h] of [[360, 640], [768, 1024], [390, 844]]) {
      await game.page.setViewportSize({ width: w, height: h });
      await game.until((size) => Module.canvas.clientWidth === size, w);
      await game.screenshot(`web-settings-${w}x${h}.png`);
    }
    await exportAndImport(game);
    await game.page.keyboard.press("Escape");
    check(await game.gone("Settings"), "Escape closes the settings");
    await game.page.setViewportSize({ width: 360, height: 640 });
    await game.screenshot("web-main-menu-360x640.png");
    check(problems.length === 0, `no problem on the phone's page${problems.length ? ":\n  " + problems.join("\n  ") : ""}`);
    await context.close();
  })();

  // By mouse on a desktop-sized page with no touch.
  if (parts.includes("mouse")) await (async () => {
    const played = await newPlayerThroughLessons(browser, address, desktop(768, 1024),
      (game) => (dx, dy) => game.drag(dx, dy), "web-lesson-768x1024.png");
    if (!played) return;
    const { context, problems, game } = played;
    await endAndReload(game, (dx, dy) => game.drag(dx, dy), (at) => game.click(at), "768x1024");
    await game.screenshot("web-main-menu-768x1024.png");
    check(problems.length === 0, `no problem on the desktop's page${problems.length ? ":\n  " + problems.join("\n  ") : ""}`);
    await context.close();
  })();

  // By keys and a gamepad. Headless Chromium has no pads of its own: the page is given one
  // through the browser's Gamepad interface, standard layout, as a plugged-in pad appears.
  if (parts.includes("pad")) await (async () => {
    const plugPad = (context) => context.addInitScript(() => {
      const buttons = Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 }));
      const pad = { id: "Test pad (STANDARD GAMEPAD)", index: 0, connected: true, mapping: "standard",
        timestamp: 1, axes: [0, 0, 0, 0], buttons };
      window.leafhopTestPad = {
        plugIn() {
          const e = new Event("gamepadconnected");
          e.gamepad = pad;
          window.dispatchEvent(e);
        },
        set(button, down) {
          buttons[button] = { pressed: down, touched: down, value: down ? 1 : 0 };
          pad.timestamp += 1;
        },
      };
      navigator.getGamepads = () => [pad, null, null, null];
    });
    // The standard layout's D-pad: 12 up, 13 down, 14 left, 15 right. Pad and keys take turns:
    // the first lesson is answered by the pad, its hop by W, and so on.
    const padButton = { "0,-1": 12, "0,1": 13, "-1,0": 14, "1,0": 15 };
    const keyOf = { "0,-1": "w", "0,1": "s", "-1,0": "a", "1,0": "d" };
    const padOrKey = (game) => {
      let turn = 0;
      return async (dx, dy) => {
        const way = `${dx},${dy}`;
        if (turn === 0) {
          // Plugged in, it is opened on a later frame, with the buttons as they are then: a
          // press must come after that to be a press.
          const frames = await game.page.evaluate(() => { window.leafhopTestPad.plugIn(); return Module._LeafhopFrames(); });
          await game.until((f) => Module._LeafhopFrames() > f + 10, frames);
        }
        if (turn++ % 2 === 0) {
          await game.page.evaluate((b) => window.leafhopTestPad.set(b, true), padButton[way]);
          await game.frames(3);
          await game.page.evaluate((b) => window.leafhopTestPad.set(b, false), padButton[way]);
        } else {
          await game.page.keyboard.down(keyOf[way]);
          await game.frames(2);
          await game.page.keyboard.up(keyOf[way]);
        }
      };
    };
    const played = await newPlayerThroughLessons(browser, address, desktop(360, 640), padOrKey, null, plugPad);
    if (!played) return;
    const { context, problems, game } = played;
    // The pad's Start pauses a run, as on the desktop; Escape resumes it through the countdown.
    await game.heroReady();
    await game.page.evaluate(() => window.leafhopTestPad.set(9, true));
    await game.frames(3);
    await game.page.evaluate(() => window.leafhopTestPad.set(9, false));
    check(await game.showing("Paused"), `the pad's Start pauses the run (shown: ${JSON.stringify(await game.shown())})`);
    await game.screenshot("web-paused-360x640.png");
    await game.page.keyboard.press("Escape");
    check(await game.gone("Paused"), "Escape resumes the run");
    check(problems.length === 0, `no problem on the page played by pad and keys${problems.length ? ":\n  " + problems.join("\n  ") : ""}`);
    await context.close();
  })();
});
