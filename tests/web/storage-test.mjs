// The browser's storage when it lets the game down: refused altogether (private mode, storage
// switched off), and a damaged record in it. Play goes on in both; the player is told when
// progress will not be kept; a damaged save is kept aside as on the desktop. The page's
// language comes from the browser's.
// Usage: node storage-test.mjs SITE_FOLDER SCREENSHOT_FOLDER [DRIVER_FOLDER]
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { Game, check, newContext, newPlayerThroughLessons, openSettings, phone, playUntilTheEnd, run } from "./play.mjs";

// What a page is given when its browser refuses storage: IndexedDB will not open.
const refuseStorage = (context) => context.addInitScript(() => {
  IDBFactory.prototype.open = function () {
    throw new DOMException("The user denied permission to access the database.", "SecurityError");
  };
});

const save = "/saves/leafhop/data.fr";

await run(async (browser, address) => {
  // Storage refused before the game loads, in a German browser: the notice in German, and the
  // lesson too; a swipe answers it.
  {
    const { context, problems } = await newContext(browser, phone(360, 640, "de-DE"));
    await refuseStorage(context);
    const game = await Game.open(context, address);
    check(await game.page.evaluate(() => Module._LeafhopStorageKept()) === 0, "the page knows its storage is refused");
    const notice = await game.page.waitForFunction(() => !document.getElementById("notice").hidden, null, { timeout: 30000 })
      .then(() => game.page.locator("#notice-text").textContent(), () => "none");
    check(/^Der Fortschritt wird nicht gespeichert/.test(notice), `the page says, in German, that progress will not be kept (${notice})`);
    check(await game.showing("Nach oben wischen"), `the lesson is in German (shown: ${JSON.stringify(await game.shown())})`);
    await game.screenshot("web-storage-refused-de-360x640.png");
    await game.swipe(0, -1);
    check(await game.gone("Nach oben wischen"), "play goes on: a swipe answers the lesson");
    await game.page.click("#notice-close");
    check(await game.page.locator("#notice").isHidden(), "the notice can be put away");
    check(problems.length === 0, `no problem on the page${problems.length ? ":\n  " + problems.join("\n  ") : ""}`);
    await context.close();
  }

  // Without storage an import is refused: the page would start again on a save it cannot keep.
  {
    const played = await newPlayerThroughLessons(browser, address, phone(390, 844),
      (game) => (dx, dy) => game.swipe(dx, dy), null, refuseStorage);
    if (played) {
      const { context, problems, game } = played;
      const page = game.page;
      check(await playUntilTheEnd(game, (dx, dy) => game.swipe(dx, dy), (at) => game.tap(at)), "the run ends");
      await game.tap(await game.waitButton("Home"));
      await page.click("#notice-close");
      check(await openSettings(game, (at) => game.tap(at)), `the settings open (shown: ${JSON.stringify(await game.shown())})`);
      const exported = page.waitForEvent("download", { timeout: 20000 }).catch(() => null);
      await game.tap(await game.waitButton("Export"));
      const download = await exported;
      check(download !== null, "this visit's save can still be taken out");
      if (download) {
        const scratch = mkdtempSync(join(tmpdir(), "leafhop-web-"));
        const path = join(scratch, "leafhop-save.json");
        await download.saveAs(path);
        const chooser = page.waitForEvent("filechooser", { timeout: 20000 }).catch(() => null);
        await game.tap(await game.waitButton("Import"));
        const picker = await chooser;
        if (check(picker !== null, "the import opens the file picker")) {
          const frames = await page.evaluate(() => Module._LeafhopFrames());
          await picker.setFiles(path);
          const notice = await page.waitForFunction(() => !document.getElementById("notice").hidden, null, { timeout: 20000 })
            .then(() => page.locator("#notice-text").textContent(), () => "none");
          check(/^The save was not imported: the file cannot be kept/.test(notice), `the page says the import cannot be kept (${notice})`);
          check(await game.until((f) => Module._LeafhopFrames() > f + 30, frames), "the game plays on, not started again");
        }
        rmSync(scratch, { recursive: true, force: true });
      }
      check(problems.length === 0, `no problem on the page${problems.length ? ":\n  " + problems.join("\n  ") : ""}`);
      await context.close();
    }
  }

  // A damaged save in the browser's storage, planted while the game is closed.
  {
    const { context, problems } = await newContext(browser, phone(390, 844));
    let game = await Game.open(context, address);
    check(await game.showing("Swipe up"), "a new player's first lesson");
    await game.swipe(0, -1);
    check(await game.until((path) => Module.FS.analyzePath(path).exists && (Module.leafhopStorage || {}).flushes > 0
      && !Module.leafhopStorage.busy, save), "the first save reached the browser's storage");
    await game.page.close();

    // Where the browser keeps the page's folder: one database named after it, a record a file.
    const garbage = Array.from({ length: 300 }, (_, i) => (i * 37 + 11) & 0xff);
    const other = await context.newPage();
    await other.goto(address + "fonts-licence.txt");
    const planted = await other.evaluate(([path, bytes]) => new Promise((done) => {
      const open = indexedDB.open("/saves");
      open.onerror = () => done(`cannot open: ${open.error}`);
      open.onsuccess = () => {
        const db = open.result;
        const tx = db.transaction(["FILE_DATA"], "readwrite");
        tx.objectStore("FILE_DATA").put({ timestamp: new Date(), mode: 0o100644, contents: new Uint8Array(bytes) }, path);
        tx.oncomplete = () => { db.close(); done("planted"); };
        tx.onerror = () => done(`cannot write: ${tx.error}`);
      };
    }), [save, garbage]);
    check(planted === "planted", `a damaged save is planted in the browser's storage (${planted})`);
    await other.close();

    game = await Game.open(context, address);
    const hash = (bytes) => {
      let h = 0x811c9dc5;
      for (const b of bytes) h = Math.imul(h ^ b, 0x01000193) >>> 0;
      return `${bytes.length}:${h}`;
    };
    const opened = await game.page.evaluate(() => Module.leafhopStorage.opened);
    check(opened[save] === hash(garbage), `the game found the damaged save (${opened[save]})`);
    const kept = await game.page.evaluate((path) => {
      const aside = path + ".unreadable";
      return Module.FS.analyzePath(aside).exists ? Array.from(Module.FS.readFile(aside)) : null;
    }, save);
    check(kept !== null && hash(kept) === hash(garbage), "the damaged save is kept aside, byte for byte, as data.fr.unreadable");
    check(await game.showing("Swipe up"), `play goes on from a new start (shown: ${JSON.stringify(await game.shown())})`);
    await game.swipe(0, -1);
    check(await game.gone("Swipe up"), "a swipe answers the lesson");
    // The copy kept aside reaches the browser's storage too, and a new save beside it.
    await game.until(() => Module.leafhopStorage.flushes > 0 && !Module.leafhopStorage.busy);
    const stored = await game.page.evaluate((path) => new Promise((done) => {
      const open = indexedDB.open("/saves");
      open.onsuccess = () => {
        const store = open.result.transaction(["FILE_DATA"], "readonly").objectStore("FILE_DATA");
        const aside = store.get(path + ".unreadable");
        const fresh = store.get(path);
        aside.transaction.oncomplete = () => {
          open.result.close();
          done({ aside: aside.result ? Array.from(aside.result.contents) : null, fresh: fresh.result ? fresh.result.contents.length : 0 });
        };
      };
      open.onerror = () => done({ aside: null, fresh: 0 });
    }), save);
    check(stored.aside !== null && hash(stored.aside) === hash(garbage) && stored.fresh > 0,
      "the browser's storage keeps the damaged copy and the new save");
    // The game's one error line about the damaged save is what it should say; nothing else.
    const others = problems.filter((p) => !/Save file could not be read .*kept it as \/saves\/leafhop\/data\.fr\.unreadable/.test(p));
    check(problems.length === 1 && others.length === 0,
      `the damaged save is one error line and nothing else goes wrong${problems.length ? ":\n  " + problems.join("\n  ") : ""}`);
    await context.close();
  }
});
