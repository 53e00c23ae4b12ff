// Drives the web page in Debian's Chromium, headless, as a user would: the banner, a key, a typed
// file name, G and P, a click on a grid cell, W twice, the downloads, D, A stopped by one key, Q,
// and starting again.
// The downloaded Targa must equal what the native renderer makes of the downloaded tree file, and
// the canvas after D must show that Targa's grey levels pixel for pixel.
//
// Usage: node browser_test.mjs SITE_FOLDER NATIVE_BUILD_FOLDER
import { execFileSync } from "node:child_process";
import { existsSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync } from "node:fs";
import { createServer } from "node:http";
import { tmpdir } from "node:os";
import { extname, join } from "node:path";
import puppeteer from "puppeteer-core";

const [siteFolder, nativeBuild] = process.argv.slice(2);
const chromium = process.env.CHROMIUM ?? "/usr/bin/chromium";
const kWaitMs = 30000;
const kWidth = 640;
const kHeight = 480;
const kTargaSize = 18 + kWidth * kHeight * 3;

const pageLog = [];
const work = mkdtempSync(join(tmpdir(), "zorvane-web-test-"));
const downloads = join(work, "downloads");

// The site over HTTP on a free port of 127.0.0.1, as `make serve-web` serves it.
function serve(folder) {
  const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm", ".css": "text/css",
    ".png": "image/png", ".webmanifest": "application/manifest+json" };
  const server = createServer((request, response) => {
    const name = new URL(request.url, "http://localhost").pathname.replace(/^\/$/, "/index.html");
    const path = join(folder, name);
    if (name.includes("..") || !existsSync(path) || !statSync(path).isFile()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { "Content-Type": types[extname(path)] ?? "application/octet-stream" });
    response.end(readFileSync(path));
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

function launch() {
  const args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync", `--user-data-dir=${join(work, "profile")}`];
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  return puppeteer.launch({ executablePath: chromium, headless: true, args, timeout: kWaitMs });
}

const state = (page) => page.evaluate(() => ({ ...document.body.dataset }));
const canvasText = (page) => page.$eval("#screen", (canvas) => canvas.textContent);

// Runs act (a key, a click) and waits until the program has taken it and waits for the next key.
async function settle(page, what, act) {
  const before = Number((await state(page)).waits ?? 0);
  await act();
  try {
    await page.waitForFunction((count) => document.body.dataset.program === "waiting" &&
      Number(document.body.dataset.waits) > count, { timeout: kWaitMs }, before);
  } catch (error) {
    throw new Error(`the program did not wait for a key again after ${what}: ${error.message}`);
  }
  return state(page);
}

const press = (page, key) => settle(page, `the key ${key}`, () => page.keyboard.press(key));

async function expectText(page, text) {
  const shown = await canvasText(page);
  if (!shown.includes(text)) throw new Error(`the canvas does not show "${text}"; it shows:\n${shown}`);
}

async function canvasPixels(page) {
  const base64 = await page.$eval("#screen", (canvas) => {
    const data = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
    let text = "";
    for (let i = 0; i < data.length; i += 0x8000) text += String.fromCharCode(...data.subarray(i, i + 0x8000));
    return btoa(text);
  });
  return Buffer.from(base64, "base64");
}

// Whether any pixel of the area (picture coordinates) differs from black.
function hasNonBlack(pixels, left, top, width, height) {
  for (let y = top; y < top + height; ++y) {
    for (let x = left; x < left + width; ++x) {
      const at = 4 * (y * kWidth + x);
      if (pixels[at] !== 0 || pixels[at + 1] !== 0 || pixels[at + 2] !== 0) return true;
    }
  }
  return false;
}

// Clicks the canvas at a picture position, wherever the page has placed and scaled it.
async function clickPicture(page, x, y) {
  const area = await page.$eval("#screen", (canvas) => {
    const box = canvas.getBoundingClientRect();
    return { left: box.left, top: box.top, width: box.width, height: box.height };
  });
  await page.mouse.click(area.left + ((x + 0.5) * area.width) / kWidth, area.top + ((y + 0.5) * area.height) / kHeight);
}

async function offeredFiles(page) {
  return page.$$eval("#file-list a", (links) => links.map((link) => link.download));
}

async function download(page, name) {
  await page.$eval(`#file-list a[download="${name}"]`, (link) => link.click());
  const path = join(downloads, name);
  const deadline = Date.now() + kWaitMs;
  while (!(existsSync(path) && !readdirSync(downloads).some((file) => file.endsWith(".crdownload")))) {
    if (Date.now() > deadline) throw new Error(`${name} was not downloaded within ${kWaitMs} ms`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  return readFileSync(path);
}

function findRenderer(folder) {
  const path = join(folder, "src", "render", "zorvane-render");
  if (!existsSync(path)) throw new Error(`the native renderer ${path} is missing`);
  return path;
}

// The 8-bit level that the grey palette shows for a palette index: 6-bit level index / 4.
function greyShown(index) {
  const level = index >> 2;
  return (level << 2) | (level >> 4);
}

function compareCanvasWithTarga(pixels, targa) {
  let differences = 0;
  let first = "";
  for (let i = 0; i < kWidth * kHeight; ++i) {
    const expected = greyShown(targa[18 + 3 * i]);
    const same = pixels[4 * i] === expected && pixels[4 * i + 1] === expected && pixels[4 * i + 2] === expected;
    if (same) continue;
    if (differences++ === 0) first = `first at (${i % kWidth}, ${Math.floor(i / kWidth)}): ${pixels.subarray(4 * i, 4 * i + 3).join(",")} instead of ${expected}`;
  }
  if (differences > 0) throw new Error(`the canvas after D differs from the Targa in ${differences} pixels, ${first}`);
}

async function run() {
  const server = await serve(siteFolder);
  const browser = await launch();
  try {
    const page = await browser.newPage();
    page.on("console", (message) => pageLog.push(message.text()));
    page.on("pageerror", (error) => pageLog.push(`page error: ${error.message}`));
    await page.setViewport({ width: 1000, height: 800 });
    const client = await page.createCDPSession();
    await client.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: downloads });

    await page.goto(`http://127.0.0.1:${server.address().port}/`, { timeout: kWaitMs });
    await page.waitForFunction(() => document.body.dataset.program === "waiting" &&
      document.getElementById("screen").textContent.includes("Press any key to continue"), { timeout: kWaitMs });
    await expectText(page, "Welcome to Zorvane!");
    if (!hasNonBlack(await canvasPixels(page), 0, 0, kWidth, 6 * 19)) throw new Error("the banner is not drawn on the canvas");

    await press(page, "Space");
    await expectText(page, "Text Menu");
    const seed = /Random Seed=(-?\d+)/.exec(pageLog.join("\n"));
    if (!seed) throw new Error("the page printed no seed");
    console.log(`seed ${seed[1]}`);

    await press(page, "o");
    await press(page, "f");
    await expectText(page, "Enter the filename.");
    for (const key of "bredx") await press(page, key);
    await expectText(page, "bredx");
    await press(page, "Backspace");
    await press(page, "Enter");
    await expectText(page, "You selected 'bred' as a filename.");

    // About one grown tree in fourteen is black all over (values 0 to 3 wherever the cell is), so half
    // of all sets of nine have a black cell; new trees are grown until all nine cells show something.
    await press(page, "g");
    let gridPixels = null;
    for (let tries = 1; gridPixels === null; ++tries) {
      const grid = await press(page, "p");
      const pixels = await canvasPixels(page);
      const blackCells = [0, 1, 2, 3, 4, 5, 6, 7, 8].filter((cell) =>
        !hasNonBlack(pixels, 200 * (cell % 3), 160 * Math.floor(cell / 3), 200, 160));
      if (blackCells.length === 0) {
        console.log(`grid drawn in ${grid.lastKeyMs} ms; nine pictures after ${tries} set(s) of trees`);
        gridPixels = pixels;
      } else if (tries === 20) {
        throw new Error(`twenty sets of trees in a row had black grid cells, the last ${blackCells.join(", ")}`);
      } else {
        await press(page, "n");
      }
    }

    await settle(page, "a click on the centre cell", () => clickPicture(page, 300, 240));
    await press(page, "w");
    await press(page, "w");
    const offered = await offeredFiles(page);
    for (const name of ["bred.tga", "bred.pt", "bre1.tga", "bre1.pt"]) {
      if (!offered.includes(name)) throw new Error(`${name} is not offered; the list holds ${offered.join(", ")}`);
    }

    const targa = await download(page, "bred.tga");
    await download(page, "bred.pt");
    if (targa.length !== kTargaSize) throw new Error(`bred.tga has ${targa.length} bytes instead of ${kTargaSize}`);
    const rendered = join(work, "native.tga");
    execFileSync(findRenderer(nativeBuild), ["-o", rendered, join(downloads, "bred.pt")], { stdio: "inherit" });
    if (!readFileSync(rendered).equals(targa)) throw new Error("bred.tga differs from what zorvane-render makes of bred.pt");

    const full = await press(page, "d");
    console.log(`full screen drawn in ${full.lastKeyMs} ms`);
    const fullPixels = await canvasPixels(page);
    compareCanvasWithTarga(fullPixels, targa);
    // The centre cell shows X from -100 to 99 and Y from -80 to 79, as the middle of the full screen
    // does: the click selected it.
    for (let y = 0; y < 160; ++y) {
      const cellRow = gridPixels.subarray(4 * ((160 + y) * kWidth + 200), 4 * ((160 + y) * kWidth + 400));
      const fullRow = fullPixels.subarray(4 * ((160 + y) * kWidth + 220), 4 * ((160 + y) * kWidth + 420));
      if (!cellRow.equals(fullRow)) throw new Error(`the centre cell's row ${y} is not the middle of D's picture`);
    }

    // A shows each generation for a moment, waiting for a key; one key press ends it.
    await press(page, "a");
    const early = await canvasPixels(page);
    await new Promise((resolve) => setTimeout(resolve, 1000));
    if ((await canvasPixels(page)).equals(early)) throw new Error("A showed no new generation in a second");
    await page.keyboard.press("x");
    try {
      await page.waitForFunction(() => document.body.dataset.program === "waiting" &&
        document.getElementById("screen").textContent.includes("Text Menu"), { timeout: kWaitMs });
    } catch (error) {
      throw new Error(`one key did not end A: ${error.message}`);
    }
    await press(page, "g");

    await page.keyboard.press("q");
    await page.waitForFunction(() => document.body.dataset.program === "ended" &&
      !document.getElementById("ended").hidden, { timeout: kWaitMs });
    await expectText(page, "Thanks for using Zorvn.");
    await page.click("#restart");
    await page.waitForFunction(() => document.body.dataset.program === "waiting" &&
      document.getElementById("screen").textContent.includes("Press any key to continue"), { timeout: kWaitMs });
    if (!(await offeredFiles(page)).includes("bred.tga")) throw new Error("starting again took the earlier files off the list");
  } finally {
    await browser.close();
    server.close();
  }
}

try {
  await run();
  console.log("PASS: the page breeds, draws, writes and downloads as the native program does");
  rmSync(work, { recursive: true, force: true });
} catch (error) {
  console.error(`FAIL: ${error.message}`);
  console.error(`The page's console log:\n${pageLog.map((line) => `  ${line}`).join("\n")}`);
  console.error(`Downloads and the browser profile are kept in ${work}`);
  process.exit(1);
}
