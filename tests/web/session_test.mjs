// Sessions across the page and the native program, in Debian's Chromium and Firefox ESR, headless: a session
// bred in the page and shared as a link replays natively to the same files, a session recorded
// natively opens in the page from its file and, bred on there, writes the same files as the native
// program, and a tree's link offers to continue its session.
//
// Usage: node session_test.mjs SITE_FOLDER NATIVE_BUILD_FOLDER
import { spawnSync } from "node:child_process";
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { deflateRawSync, inflateRawSync } from "node:zlib";
import { downloaded, engines, kWaitMs, launch, press, serve } from "./page_driver.mjs";

const [siteFolder, nativeBuild] = process.argv.slice(2);
const zorvane = resolve(nativeBuild, "src", "zorvane");
const work = mkdtempSync(join(tmpdir(), "zorvane-session-test-"));
const pageLog = [];
let base = work;  // The folder of the engine whose sessions run.

async function openPage(browser, url, name) {
  const folder = join(base, name);
  mkdirSync(folder);
  const context = await browser.createBrowserContext({ downloadBehavior: { policy: "allow", downloadPath: folder } });
  const page = await context.newPage();
  page.on("console", (message) => pageLog.push(`${name}: ${message.text()}`));
  page.on("pageerror", (error) => pageLog.push(`${name} page error: ${error.message}`));
  await page.goto(url, { timeout: kWaitMs });
  await page.waitForFunction(() => document.body.dataset.program === "waiting", { timeout: kWaitMs });
  return { page, context, folder };
}

async function pageFiles(page, folder, names) {
  await page.waitForFunction((wanted) => wanted.every((name) => document.querySelector(`#file-list a[download="${name}"]`)),
    { timeout: kWaitMs }, names);
  const files = {};
  for (const name of names) {
    await page.$eval(`#file-list a[download="${name}"]`, (link) => link.click());
    files[name] = await downloaded(folder, name);
  }
  return files;
}

// The native program in a folder of its own, keys piped in; its files by name.
function runNative(name, keys, args) {
  const folder = join(base, name);
  mkdirSync(folder);
  const env = { ...process.env };
  for (const variable of ["DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"]) delete env[variable];
  const run = spawnSync(zorvane, args, { cwd: folder, input: keys, env });
  if (run.status !== 1) throw new Error(`zorvane ${args.join(" ")} ended with ${run.status}: ${run.stderr}`);
  return (names) => Object.fromEntries(names.map((file) => [file, readFileSync(join(folder, file))]));
}

function expectSameFiles(got, expected, what) {
  for (const [name, bytes] of Object.entries(expected)) {
    if (!got[name] || Buffer.compare(Buffer.from(got[name]), bytes) !== 0) throw new Error(`${what}: ${name} differs`);
  }
}

const toBase64Url = (bytes) => Buffer.from(bytes).toString("base64url");

// The sessions' journey in one engine's browser.
async function sessions(browser, origin) {
  step = "breeding in the page";
  // Bred in the page: breeding chosen, a breeding, graphics, W; then shared.
  const bred = await openPage(browser, `${origin}/`, "page");
  for (const key of [" ", "o", "u", "g", "m", "5", "m", "g", "w"]) await press(bred.page, key);
  const pageWrote = await pageFiles(bred.page, bred.folder, written);
  await bred.page.click("#share-session");
  await bred.page.waitForFunction(() => document.body.dataset.sessionLink, { timeout: kWaitMs });
  const link = await bred.page.evaluate(() => document.body.dataset.sessionLink);
  if (!link.startsWith(`${origin}/index.html#session=`)) throw new Error(`the session link is ${link}`);
  const journal = inflateRawSync(Buffer.from(link.split("#session=")[1], "base64url"));
  writeFileSync(join(base, "page.zvj"), journal);

  step = "replaying the page's session natively";
  // Replayed natively, where the page was: in graphics mode, the W just done. The next W writes
  // the same two files in an empty folder.
  const nativeWrote = runNative("native-from-page", "w", ["--replay", join(base, "page.zvj")])(written);
  expectSameFiles(nativeWrote, pageWrote, "the page's session replayed natively");

  step = "the tree's link in the viewer";
  // The tree's link carries the session; the viewer offers to continue it.
  const treeLink = await bred.page.$eval('#file-list a.tree-link[data-tree="OutPut.pt"]', (share) => share.href);
  if (!treeLink.includes("&session=")) throw new Error(`the tree's link carries no session: ${treeLink}`);
  // On a phone its controls are large enough for a finger: the palette menu, the download and that
  // offer, at least 44 pixels tall.
  const viewer = await bred.context.newPage();
  await viewer.setViewport({ width: 390, height: 844, isMobile: true, hasTouch: engine.devTools });
  await viewer.goto(treeLink, { timeout: kWaitMs });
  await viewer.waitForFunction(() => document.body.dataset.viewer === "shown", { timeout: kWaitMs });
  const goOn = await viewer.$eval("#continue-link", (anchor) => ({ href: anchor.href, shown: !anchor.closest("p").hidden }));
  if (!goOn.shown || !goOn.href.includes("index.html#session=")) throw new Error(`the viewer's continue link: ${JSON.stringify(goOn)}`);
  const controls = await viewer.$$eval("#palette, #save, #continue-link", (all) => all.map((element) =>
    ({ id: element.id, height: element.getBoundingClientRect().height, width: element.getBoundingClientRect().width })));
  const small = controls.filter((control) => control.height < 44 || control.width < 44);
  if (controls.length !== 3 || small.length > 0) throw new Error(`the viewer's controls on a phone: ${JSON.stringify(controls)}`);
  await bred.context.close();

  step = "a native session opened in the page";
  // Recorded natively, opened in the page from its file: after the replay, W writes what the native
  // program wrote at that point.
  const nativeFiles = runNative("native", " ougm5mgxw", ["--record", join(base, "native.zvj")])(written);
  const opened = await openPage(browser, `${origin}/`, "page-from-native");
  const input = await opened.page.$("#open-session");
  await Promise.all([opened.page.waitForNavigation({ timeout: kWaitMs }), input.uploadFile(join(base, "native.zvj"))]);
  try {
    await opened.page.waitForFunction(() => document.body.dataset.replay === "done" &&
      document.body.dataset.program === "waiting", { timeout: kWaitMs });
  } catch (error) {
    const seen = await opened.page.evaluate(() => ({ ...document.body.dataset, failed: document.getElementById("failed").textContent,
      hash: location.hash.slice(0, 40) }));
    throw new Error(`the replay did not end: ${JSON.stringify(seen)}`);
  }
  const refused = await opened.page.$eval("#failed", (line) => (line.hidden ? "" : line.textContent));
  if (refused !== "") throw new Error(`the page refused the native journal: ${refused}`);
  await press(opened.page, "w");
  expectSameFiles(await pageFiles(opened.page, opened.folder, written), nativeFiles, "the native session in the page");

  step = "a changed journal";
  // A link whose journal was changed is refused, and the page starts afresh.
  const changed = Buffer.from(readFileSync(join(base, "native.zvj")));
  changed[changed.length - 5] ^= 1;
  const damaged = await openPage(browser, `${origin}/index.html#session=${toBase64Url(deflateRawSync(changed))}`, "damaged");
  const message = await damaged.page.$eval("#failed", (line) => line.textContent);
  if (!message.includes("checksum does not match")) throw new Error(`a changed journal: "${message}"`);
  await damaged.context.close();
}

const server = await serve(siteFolder);
const origin = `http://127.0.0.1:${server.address().port}`;
const written = ["OutPut.pt", "OutPut.tga"];
let failed = false;
let step = "";
let engine = null;
try {
  for (engine of engines) {
    base = join(work, engine.name);
    mkdirSync(base);
    pageLog.length = 0;
    const browser = await launch(engine, join(base, "profile"));
    try {
      await sessions(browser, origin);
      console.log(`${engine.name} (${await browser.version()}): the sessions checked`);
    } finally {
      await browser.close();
    }
  }
  console.log("sessions across the page and the native program, in Chromium and in Firefox: all checks passed");
} catch (error) {
  failed = true;
  console.error(`FAIL${engine ? ` in ${engine.name}` : ""}: ${step}: ${error.message}`);
  for (const line of pageLog.slice(-20)) console.error(`  ${line}`);
} finally {
  server.close();
  rmSync(work, { recursive: true, force: true });
}
process.exit(failed ? 1 : 0);
