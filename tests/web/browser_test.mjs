// Drives the web page in Debian's Chromium and Firefox ESR, headless, as a user would: the banner, a
// key, a typed file name, G and P, a click on a grid cell, W twice, the downloads, D, A stopped by
// one key, Q, and starting again.
// The downloaded Targa must equal what the native renderer makes of the downloaded tree file, its
// PNG the pixels of the renderer's PNG, and the canvas after D must show that Targa's grey levels pixel for pixel.
// Then the first screen of a desktop (1440 x 900) and of a phone: the canvas and the start control in
// it, the help behind "How to play".
// Then, as a phone (touch, 390 x 844): the layout, the help, a whole breeding journey through the
// buttons with a name typed in the text field, the downloads against the native renderer, the
// tree's link opened in the viewer against the native renderer in all three palettes, a cut link,
// and a reload with the network off. Last, 4,000 W in a row with the page's memory measured, and
// the page's own cost of a key that draws nothing.
//
// Usage: node browser_test.mjs SITE_FOLDER NATIVE_BUILD_FOLDER
import { execFileSync, spawnSync } from "node:child_process";
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { inflateSync } from "node:zlib";
import { downloaded, engines, kWaitMs, launch, press, serve, settle, tapButton } from "./page_driver.mjs";

const [siteFolder, nativeBuild] = process.argv.slice(2);
const kWidth = 640;
const kHeight = 480;
const kTargaSize = 18 + kWidth * kHeight * 3;

const pageLog = [];
const work = mkdtempSync(join(tmpdir(), "zorvane-web-test-"));
let downloads = "";  // The folder of the engine whose journeys run.
// While set, the server answers nothing: each request's connection is closed and its path kept.
let refusing = null;

const canvasText = (page) => page.$eval("#screen", (canvas) => canvas.textContent);

async function expectText(page, text) {
  const shown = await canvasText(page);
  if (!shown.includes(text)) throw new Error(`the canvas does not show "${text}"; it shows:\n${shown}`);
}

async function canvasPixels(page, selector = "#screen") {
  const base64 = await page.$eval(selector, (canvas) => {
    const data = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
    let text = "";
    for (let i = 0; i < data.length; i += 0x8000) text += String.fromCharCode(...data.subarray(i, i + 0x8000));
    return btoa(text);
  });
  return Buffer.from(base64, "base64");
}

// Waits up to kWaitMs for the canvas to show something other than the pixels given.
async function changedCanvas(page, pixels, what) {
  const deadline = Date.now() + kWaitMs;
  while ((await canvasPixels(page)).equals(pixels)) {
    if (Date.now() > deadline) throw new Error(`${what} within ${kWaitMs} ms`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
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

async function download(page, name, folder = downloads) {
  await page.$eval(`#file-list a[download="${name}"]`, (link) => link.click());
  return downloaded(folder, name);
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


// The grid cell's rectangle in picture pixels of keypad digit d (7 8 9 / 4 5 6 / 1 2 3).
function cellOf(digit) {
  const index = "789456123".indexOf(String(digit));
  return { x: 200 * (index % 3), y: 160 * Math.floor(index / 3) };
}

// A canvas against a Targa of zorvane-render: the grey Targa holds each pixel's palette index, shown
// as greyShown gives it; the Targa of the four colours and of the cube holds the colours (blue,
// green, red).
function compareWithTarga(pixels, targa, palette, what) {
  let differences = 0;
  let first = "";
  for (let i = 0; i < kWidth * kHeight; ++i) {
    const stored = targa.subarray(18 + 3 * i, 21 + 3 * i);
    const expected = palette === "grey" ? [greyShown(stored[0]), greyShown(stored[0]), greyShown(stored[0])]
      : [stored[2], stored[1], stored[0]];
    if (pixels[4 * i] === expected[0] && pixels[4 * i + 1] === expected[1] && pixels[4 * i + 2] === expected[2]) continue;
    if (differences++ === 0) first = `first at (${i % kWidth}, ${Math.floor(i / kWidth)}): ${pixels.subarray(4 * i, 4 * i + 3).join(",")} instead of ${expected.join(",")}`;
  }
  if (differences > 0) throw new Error(`${what} (${palette}) differs from zorvane-render's in ${differences} pixels, ${first}`);
}

// The pixels of an 8-bit PNG (grey, RGB, palette or RGBA, not interlaced) as RGB, row by row.
function pngPixels(png, what) {
  if (png.toString("latin1", 1, 4) !== "PNG") throw new Error(`${what} is not a PNG`);
  let width = 0, height = 0, depth = 0, type = 0, interlace = 0, palette = null;
  const data = [];
  for (let at = 8; at < png.length;) {
    const length = png.readUInt32BE(at);
    const kind = png.toString("latin1", at + 4, at + 8);
    const body = png.subarray(at + 8, at + 8 + length);
    if (kind === "IHDR") [width, height, depth, type, interlace] = [body.readUInt32BE(0), body.readUInt32BE(4), body[8], body[9], body[12]];
    if (kind === "PLTE") palette = body;
    if (kind === "IDAT") data.push(body);
    at += 12 + length;
  }
  const channels = { 0: 1, 2: 3, 3: 1, 6: 4 }[type];
  if (depth !== 8 || interlace !== 0 || channels === undefined) throw new Error(`${what}: a PNG of depth ${depth}, type ${type}`);
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const left = x >= channels ? rows[y * stride + x - channels] : 0;
      const up = y > 0 ? rows[(y - 1) * stride + x] : 0;
      const corner = x >= channels && y > 0 ? rows[(y - 1) * stride + x - channels] : 0;
      const estimate = left + up - corner;
      const [a, b, c] = [Math.abs(estimate - left), Math.abs(estimate - up), Math.abs(estimate - corner)];
      const predicted = [0, left, up, (left + up) >> 1, a <= b && a <= c ? left : b <= c ? up : corner][filter];
      rows[y * stride + x] = (line[x] + predicted) & 0xff;
    }
  }
  const rgb = Buffer.alloc(width * height * 3);
  for (let i = 0; i < width * height; ++i) {
    const pixel = rows.subarray(i * channels, (i + 1) * channels);
    const colour = type === 3 ? palette.subarray(3 * pixel[0], 3 * pixel[0] + 3) : type === 0 ? [pixel[0], pixel[0], pixel[0]] : pixel;
    rgb[3 * i] = colour[0];
    rgb[3 * i + 1] = colour[1];
    rgb[3 * i + 2] = colour[2];
  }
  return { width, height, rgb };
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

async function buttonLabels(page) {
  return page.$$eval("#controls button", (all) => all.map((button) => button.textContent));
}

// The layout at 390 CSS pixels: the canvas the full width at 4:3, the status line wrapping between
// items inside the width, every button, field and menu of the page at least 44 pixels each way.
async function checkPhoneLayout(page) {
  const layout = await page.evaluate(() => {
    const canvas = document.getElementById("screen").getBoundingClientRect();
    const status = document.getElementById("status");
    const buttons = [...document.querySelectorAll("button, input, select")]
      .filter((element) => element.offsetParent !== null)
      .map((element) => ({ text: element.textContent || element.id, ...element.getBoundingClientRect().toJSON() }));
    const items = [...status.querySelectorAll("span")].map((span) => span.getBoundingClientRect().toJSON());
    return { width: document.documentElement.clientWidth, canvas: canvas.toJSON(), buttons, items,
      statusWidth: status.getBoundingClientRect().width, statusScroll: status.scrollWidth, statusClient: status.clientWidth };
  });
  if (Math.abs(layout.canvas.width - layout.width) > 1 || layout.canvas.left !== 0) {
    throw new Error(`the canvas is ${layout.canvas.width} pixels wide at ${layout.canvas.left}, not the page's ${layout.width}`);
  }
  if (Math.abs(layout.canvas.height - (layout.canvas.width * 3) / 4) > 1) throw new Error(`the canvas is not 4:3: ${JSON.stringify(layout.canvas)}`);
  if (layout.buttons.length === 0) throw new Error("no buttons are shown on a touch screen");
  const small = layout.buttons.filter((button) => button.width < 44 || button.height < 44);
  if (small.length > 0) throw new Error(`buttons smaller than 44 pixels: ${JSON.stringify(small)}`);
  const rows = new Set(layout.items.map((item) => Math.round(item.top)));
  if (layout.items.length < 3 || rows.size < 2) throw new Error(`the status line does not wrap between items: ${JSON.stringify(layout.items)}`);
  if (layout.statusScroll > layout.statusClient) throw new Error("the status line is wider than the page");
  console.log(`phone layout: canvas ${layout.canvas.width}x${layout.canvas.height}, ${layout.buttons.length} buttons, status on ${rows.size} rows`);
}

// The first screen of the page, from its top and without scrolling: the canvas and the control that
// starts the program lie wholly within it, and so does "How to play", behind which the help waits.
// Opened, the help shows the steps and the keys table; the control folds it again.
async function checkFirstScreen(page, what) {
  const screen = await page.evaluate(() => {
    const place = (element) => {
      if (element === null || element.offsetParent === null) return null;
      const box = element.getBoundingClientRect();
      return { top: box.top + window.scrollY, bottom: box.bottom + window.scrollY, left: box.left, right: box.right };
    };
    return { width: window.innerWidth, height: window.innerHeight, scrolled: window.scrollY,
      canvas: place(document.getElementById("screen")), start: place(document.querySelector('#controls button[data-key=" "]')),
      howToPlay: place(document.getElementById("how-to-play")), helpHidden: document.getElementById("help").hidden };
  });
  for (const name of ["canvas", "start", "howToPlay"]) {
    const box = screen[name];
    if (box === null) throw new Error(`on ${what} the ${name} is not shown: ${JSON.stringify(screen)}`);
    if (box.top < 0 || box.bottom > screen.height || box.left < 0 || box.right > screen.width) {
      throw new Error(`on ${what} (${screen.width} x ${screen.height}) the ${name} is not within the first screen: ${JSON.stringify(box)}`);
    }
  }
  if (!screen.helpHidden) throw new Error(`on ${what} the help is open before it was asked for`);
  await page.click("#how-to-play");
  const help = await page.evaluate(() => ({ hidden: document.getElementById("help").hidden, heading: document.querySelector("h1").textContent,
    table: document.getElementById("keys-table").textContent, steps: document.querySelectorAll("#help ol li").length,
    expanded: document.getElementById("how-to-play").getAttribute("aria-expanded") }));
  if (help.hidden || help.expanded !== "true" || help.heading !== "Zorvane" || help.steps !== 3) {
    throw new Error(`"How to play" did not open the help: ${JSON.stringify(help)}`);
  }
  for (const row of ["Pgrid", "Ggraphics", "Mmutate", "4bands"]) {
    if (!help.table.replace(/\s/g, "").includes(row)) throw new Error(`the keys table lacks "${row}": ${help.table}`);
  }
  await page.click("#how-to-play");
  if (!(await page.$eval("#help", (section) => section.hidden))) throw new Error(`"How to play" did not fold the help again`);
  console.log(`${what}: canvas at ${screen.canvas.top.toFixed(0)} to ${screen.canvas.bottom.toFixed(0)} and the start control ` +
    `at ${screen.start.top.toFixed(0)} to ${screen.start.bottom.toFixed(0)} of ${screen.height} pixels`);
}

// A desktop's first screen (1440 x 900, a mouse): the program starts from its control there, and the
// buttons then give way to "Show buttons".
async function desktopFirstScreen(browser, origin) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  page.on("pageerror", (error) => pageLog.push(`desktop page error: ${error.message}`));
  await page.setViewport({ width: 1440, height: 900 });
  await page.goto(`${origin}/`, { timeout: kWaitMs });
  await page.waitForFunction(() => document.body.dataset.program === "waiting" &&
    document.getElementById("screen").textContent.includes("Press any key to continue"), { timeout: kWaitMs });
  await checkFirstScreen(page, "a desktop");
  await settle(page, "the start control", () => page.click('#controls button[data-key=" "]'));
  await expectText(page, "Text Menu");
  const after = await page.evaluate(() => ({ help: document.getElementById("help").hidden,
    buttons: document.getElementById("controls").offsetParent !== null,
    choice: document.getElementById("show-controls").offsetParent !== null }));
  if (!after.help || after.buttons || !after.choice) throw new Error(`after the start on a desktop: ${JSON.stringify(after)}`);
  await context.close();
}

async function phoneJourney(browser, origin) {
  const folder = join(downloads, "phone");
  const context = await browser.createBrowserContext({ downloadBehavior: { policy: "allow", downloadPath: folder } });
  const page = await context.newPage();
  page.on("console", (message) => pageLog.push(`phone: ${message.text()}`));
  page.on("pageerror", (error) => pageLog.push(`phone page error: ${error.message}`));
  await page.emulate({ viewport: { width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 3 },
    userAgent: "Mozilla/5.0 (Linux; Android 14; Phone) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120 Mobile Safari/537.36" });
  await page.goto(`${origin}/`, { timeout: kWaitMs });
  await page.waitForFunction(() => document.body.dataset.program === "waiting" &&
    document.getElementById("screen").textContent.includes("Press any key to continue"), { timeout: kWaitMs });

  await checkFirstScreen(page, "a phone");
  await page.click("#how-to-play");
  await tapButton(page, " ");
  if (!(await page.$eval("#help", (section) => section.hidden))) throw new Error("the help is not folded once the program runs");
  if (await page.$eval("#show-controls", (button) => button.offsetParent !== null)) {
    if (engine.touch) throw new Error("on a touch screen the buttons are not shown without asking");
    await page.click("#show-controls");
  }
  await expectText(page, "Text Menu");
  await tapButton(page, "o");
  await tapButton(page, "u");
  await tapButton(page, "g");  // Breeding, from the mutation-type menu.
  await tapButton(page, "g");  // Graphics mode.
  await tapButton(page, "p");
  await checkPhoneLayout(page);
  const labels = await buttonLabels(page);
  if (!labels.includes("M breed") || !labels.includes("P grid")) throw new Error(`the graphics buttons are ${labels.join(", ")}`);

  const cell = cellOf(9);
  const tapped = await settle(page, "a tap on cell 9", async () => {
    const area = await page.$eval("#screen", (canvas) => canvas.getBoundingClientRect().toJSON());
    await page.touchscreen.tap(area.left + ((cell.x + 100) * area.width) / kWidth, area.top + ((cell.y + 80) * area.height) / kHeight);
  });
  const status = await page.$eval("#status", (line) => line.textContent);
  if (!status.includes("tree 9")) throw new Error(`a tap on cell 9 did not select it: the status says ${status}`);
  console.log(`tap drawn in ${tapped.lastKeyMs} ms`);
  await tapButton(page, "m");
  await tapButton(page, "m");
  await tapButton(page, "p");

  await tapButton(page, "t");
  await tapButton(page, "o");
  await tapButton(page, "f");
  if (await page.$eval("#line", (form) => form.hidden)) throw new Error("the file-name prompt shows no text field");
  await page.tap("#line-text");
  await page.type("#line-text", "phone");
  await settle(page, "the typed name", () => page.tap("#line button"));
  await expectText(page, "You selected 'phone' as a filename.");
  await tapButton(page, "g");
  await tapButton(page, "w");
  const offered = await offeredFiles(page);
  if (!offered.includes("phone.tga") || !offered.includes("phone.pt")) throw new Error(`W offered ${offered.join(", ")}`);
  const targa = await download(page, "phone.tga", folder);
  const tree = await download(page, "phone.pt", folder);
  const rendered = join(work, "phone-native.tga");
  execFileSync(findRenderer(nativeBuild), ["-o", rendered, join(folder, "phone.pt")], { stdio: "inherit" });
  if (!readFileSync(rendered).equals(targa)) throw new Error("phone.tga differs from what zorvane-render makes of phone.pt");

  // The tree's link: its address carries the tree, and the viewer draws what zorvane-render draws.
  // The session that the link carries after its tree is session_test.mjs's matter.
  const link = (await page.$eval('#file-list a[download="phone.pt"] ~ a.tree-link', (anchor) => anchor.href))
    .split("&session=")[0];
  const fragment = new URL(link).hash;
  if (!Buffer.from(fragment.slice("#tree=".length), "base64url").equals(tree)) throw new Error(`the link ${link} does not hold phone.pt`);
  await page.tap('#file-list a.tree-link');
  await page.waitForFunction(() => !document.getElementById("link-note").hidden, { timeout: kWaitMs });

  const viewer = await context.newPage();
  await viewer.setViewport({ width: 390, height: 844, isMobile: true, hasTouch: true });
  await viewer.goto(link, { timeout: kWaitMs });
  await viewer.waitForFunction(() => document.body.dataset.viewer === "shown", { timeout: kWaitMs });
  const controls = await viewer.$$eval("#palette, #save", (all) => all.map((element) =>
    ({ id: element.id, height: element.getBoundingClientRect().height, width: element.getBoundingClientRect().width })));
  const smallControls = controls.filter((control) => control.height < 44 || control.width < 44);
  if (controls.length !== 2 || smallControls.length > 0) throw new Error(`the viewer's controls on a phone: ${JSON.stringify(controls)}`);
  const renderMs = [];
  for (const [value, palette] of [["0", "grey"], ["1", "bands"], ["2", "cube"]]) {
    await viewer.select("#palette", value);
    renderMs.push(Number(await viewer.evaluate(() => document.body.dataset.renderMs)));
    const native = join(work, `view-${palette}.tga`);
    execFileSync(findRenderer(nativeBuild), ["--palette", palette, "--size", `${kWidth}x${kHeight}`, "-o", native, join(folder, "phone.pt")]);
    compareWithTarga(await canvasPixels(viewer, "#picture"), readFileSync(native), palette, "the viewer's picture");
  }
  await viewer.click("#save");
  const png = await downloaded(folder, "zorvane-RGB-cube.png");
  if (png.readUInt32BE(16) !== kWidth || png.readUInt32BE(20) !== kHeight || png.toString("latin1", 1, 4) !== "PNG") {
    throw new Error("the viewer's download is not a PNG of the picture");
  }
  for (let i = 0; i < 4; ++i) {
    await viewer.select("#palette", String(i % 3));
    renderMs.push(Number(await viewer.evaluate(() => document.body.dataset.renderMs)));
  }
  compareComputeWithNative(renderMs, fragment);

  // A link with its last character cut off: the viewer says what the tree reader says.
  const cut = link.slice(0, -1);
  await viewer.goto("about:blank");
  await viewer.goto(cut, { timeout: kWaitMs });
  await viewer.waitForFunction(() => document.body.dataset.viewer !== "loading", { timeout: kWaitMs });
  const said = await viewer.$eval("#error", (line) => (line.hidden ? "" : line.textContent));
  const cutFile = join(work, "cut.pt");
  writeFileSync(cutFile, Buffer.from(new URL(cut).hash.slice("#tree=".length), "base64url"));
  const reader = spawnSync(findRenderer(nativeBuild), ["-o", join(work, "cut.tga"), cutFile], { encoding: "utf8" });
  const located = /cut\.pt:(\d+:\d+: .*)/.exec(reader.stderr);
  if (reader.status !== 2 || !located) throw new Error(`zorvane-render read the cut tree: ${reader.status} ${reader.stderr}`);
  if (!said.includes(located[1])) throw new Error(`the viewer says "${said}" of a cut link, not "${located[1]}"`);
  console.log(`a cut link: ${said}`);
  await viewer.close();

  // Offline: the service worker has kept the page; a reload without the network starts the program.
  // The network is off as the server sees it: it answers nothing, so a file of the site that the
  // cache failed to give shows as a request, where the browser's offline mode would stop the
  // request unseen (and a missing style sheet or icon does not keep the program from starting).
  // Other requests fail as they would offline: the page's question whether a gallery serves it,
  // and the browser's own check for a new service worker after a reload, which comes at a moment
  // of the browser's choosing (Firefox sends it even in its offline mode) and leaves the kept
  // worker in place when it fails.
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: kWaitMs });
  refusing = [];
  try {
    await page.reload({ timeout: kWaitMs });
    await page.waitForFunction(() => document.body.dataset.program === "waiting" &&
      document.getElementById("screen").textContent.includes("Press any key to continue"), { timeout: kWaitMs });
    await tapButton(page, " ");
    await expectText(page, "Text Menu");
    const fromNetwork = refusing.filter((name) => name !== "/service-worker.js" && existsSync(join(siteFolder, name)));
    if (fromNetwork.length > 0) throw new Error(`the reload offline asked the server for ${fromNetwork.join(", ")}`);
    console.log(`offline: the page started again from its cache (requests the server refused: ${refusing.join(", ") || "none"})`);
  } finally {
    refusing = null;
  }
  await context.close();
}

// The WebAssembly viewer's time for a picture against the same rendering built natively
// (tools/view_link_timer.cpp), each the median of its runs over the three palettes.
function compareComputeWithNative(viewerMs, fragment) {
  const timer = join(nativeBuild, "tools", "zorvane-view-timer");
  if (!existsSync(timer)) throw new Error(`the native viewer timer ${timer} is missing`);
  const nativeMs = Number(execFileSync(timer, [fragment, "9"], { encoding: "utf8" }));
  console.log(`picture computed in ${median(viewerMs).toFixed(1)} ms in WebAssembly, ${nativeMs.toFixed(2)} ms natively: ` +
    `wasm/native ${(median(viewerMs) / nativeMs).toFixed(1)}`);
}

// 4,000 W in a row: each file leaves the in-memory file system once handed over, the list keeps the
// latest hundred and frees the others, and the page's memory stays bounded.
async function manyWrites(browser, origin) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  page.on("pageerror", (error) => pageLog.push(`writes page error: ${error.message}`));
  await page.goto(`${origin}/`, { timeout: kWaitMs });
  await page.waitForFunction(() => document.body.dataset.program === "waiting", { timeout: kWaitMs });
  await press(page, " ");
  await press(page, "g");
  await press(page, "p");
  const kWrites = 4000;
  const times = await page.evaluate(async (count) => {
    const body = document.body;
    const taken = (before) => new Promise((resolve) => {
      const check = () => body.dataset.program === "waiting" && Number(body.dataset.waits) > before;
      if (check()) return resolve();
      const observer = new MutationObserver(() => {
        if (!check()) return;
        observer.disconnect();
        resolve();
      });
      observer.observe(body, { attributes: true });
    });
    const spent = [];
    let firstLink = null;
    for (let i = 0; i < count; ++i) {
      const before = Number(body.dataset.waits);
      document.dispatchEvent(new KeyboardEvent("keydown", { key: "w", code: "KeyW", bubbles: true }));
      await taken(before);
      spent.push(Number(body.dataset.lastKeyMs));
      if (i === 0) firstLink = document.querySelector("#file-list a").href;
    }
    let revoked = false;
    try {
      await fetch(firstLink);
    } catch {
      revoked = true;
    }
    return { spent, revoked, listed: document.querySelectorAll("#file-list li").length,
      last: [...document.querySelectorAll("#file-list a[download]:not(.png)")].slice(-2).map((link) => link.download),
      status: document.getElementById("status").textContent };
  }, kWrites);
  // The keys above came in one go, each as soon as the program waited, so the page reads the tree
  // links' sessions only now; the memory is measured once it has, as a person's keys would leave it.
  await page.waitForFunction(() => [...document.querySelectorAll("#file-list a.tree-link")].every((link) =>
    link.href.includes("&session=")), { timeout: kWaitMs });
  let usedSize = 0;
  if (engine.devTools) {
    const client = await page.createCDPSession();
    await client.send("HeapProfiler.collectGarbage");
    usedSize = (await client.send("Runtime.getHeapUsage")).usedSize;
  }
  const wasmBytes = Number(await page.evaluate(() => document.body.dataset.heapBytes));
  const total = usedSize + wasmBytes;
  const first = median(times.spent.slice(0, 20));
  const last = median(times.spent.slice(-20));
  const heap = engine.devTools ? `JavaScript heap ${(usedSize / 1e6).toFixed(1)} MB, ` : "";
  console.log(`${kWrites} W: ${heap}program memory ${(wasmBytes / 1e6).toFixed(1)} MB; ` +
    `a W took ${first.toFixed(1)} ms at first and ${last.toFixed(1)} ms at the end (medians of 20); the last image's name has ` +
    `${times.last[0].length} characters`);
  if (!(total < 200e6)) throw new Error(`after ${kWrites} W the page holds ${(total / 1e6).toFixed(1)} MB`);
  if (times.listed !== 100) throw new Error(`the download list holds ${times.listed} files instead of the latest 100`);
  if (!times.revoked) throw new Error("the first file's download address was not freed");
  if (!times.last.every((name) => /^OutPu\d+\.(tga|pt)$/.test(name)) || times.last[0] === "OutPut.tga") {
    throw new Error(`the numbered names did not count on: the last files are ${times.last.join(", ")}`);
  }
  await context.close();
}

// The page's own cost of a key that draws nothing (an unbound key in graphics mode), and of P.
async function keyCost(browser, origin) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.goto(`${origin}/`, { timeout: kWaitMs });
  await page.waitForFunction(() => document.body.dataset.program === "waiting", { timeout: kWaitMs });
  await press(page, " ");
  await press(page, "g");
  await press(page, "p");
  const spent = [];
  for (let i = 0; i < 30; ++i) spent.push(Number((await press(page, "z")).lastKeyMs));
  console.log(`a key that draws nothing reaches the next wait in ${median(spent).toFixed(2)} ms (median of 30, at most ${Math.max(...spent).toFixed(2)} ms)`);
  // P once the page has run a while, as a person breeding sees it: the first grid also pays for
  // compiling the module's hot code.
  const grids = [];
  for (let i = 0; i < 30; ++i) grids.push(Number((await press(page, "p")).lastKeyMs));
  console.log(`P draws the grid in ${median(grids).toFixed(2)} ms (median of 30, at most ${Math.max(...grids).toFixed(2)} ms)`);
  await context.close();
}

async function desktopJourney(browser, origin) {
  const context = await browser.createBrowserContext({ downloadBehavior: { policy: "allow", downloadPath: downloads } });
  const page = await context.newPage();
  page.on("console", (message) => pageLog.push(message.text()));
  page.on("pageerror", (error) => pageLog.push(`page error: ${error.message}`));
  await page.setViewport({ width: 1000, height: 800 });

  await page.goto(`${origin}/`, { timeout: kWaitMs });
  await page.waitForFunction(() => document.body.dataset.program === "waiting" &&
    document.getElementById("screen").textContent.includes("Press any key to continue"), { timeout: kWaitMs });
  await expectText(page, "Welcome to Zorvane!");
  if (!hasNonBlack(await canvasPixels(page), 0, 0, kWidth, 6 * 19)) throw new Error("the banner is not drawn on the canvas");

  await press(page, " ");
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

  // The Targa's PNG, offered beside it, holds the pixels of zorvane-render's PNG of the same tree.
  await page.$eval('#file-list a.png[download="bred.png"]', (link) => link.click());
  const pagePng = pngPixels(await downloaded(downloads, "bred.png"), "the page's bred.png");
  const nativePngFile = join(work, "native.png");
  execFileSync(findRenderer(nativeBuild), ["-o", nativePngFile, join(downloads, "bred.pt")], { stdio: "inherit" });
  const nativePng = pngPixels(readFileSync(nativePngFile), "zorvane-render's PNG");
  if (pagePng.width !== kWidth || pagePng.height !== kHeight || !pagePng.rgb.equals(nativePng.rgb)) {
    const at = [...pagePng.rgb.keys()].find((i) => pagePng.rgb[i] !== nativePng.rgb[i]);
    throw new Error(`the page's bred.png (${pagePng.width} x ${pagePng.height}) differs from zorvane-render's PNG of bred.pt ` +
      `first at pixel ${Math.floor(at / 3)}`);
  }

  const full = await press(page, "d");
  console.log(`full screen drawn in ${full.lastKeyMs} ms`);
  const fullPixels = await canvasPixels(page);
  compareWithTarga(fullPixels, targa, "grey", "the canvas after D");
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
  await changedCanvas(page, early, "A showed no new generation");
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
  await context.close();
}

let engine = null;  // The engine whose journeys run.

async function run() {
  const server = await serve(siteFolder, (name) => {
    if (refusing === null) return false;
    refusing.push(name);
    return true;
  });
  const origin = `http://127.0.0.1:${server.address().port}`;
  try {
    for (engine of engines) {
      downloads = join(work, engine.name, "downloads");
      mkdirSync(join(downloads, "phone"), { recursive: true });
      pageLog.length = 0;
      const browser = await launch(engine, join(work, engine.name, "profile"));
      try {
        console.log(`${engine.name}: ${await browser.version()}`);
        await desktopJourney(browser, origin);
        await desktopFirstScreen(browser, origin);
        await phoneJourney(browser, origin);
        await keyCost(browser, origin);
        await manyWrites(browser, origin);
      } finally {
        await browser.close();
      }
    }
  } finally {
    server.close();
  }
}

try {
  await run();
  console.log("PASS: in Chromium and in Firefox the page breeds, draws, writes and downloads as the native program does, on a desktop and on a phone; " +
    "its links show the tree as zorvane-render does; it starts offline; its memory stays bounded");
  rmSync(work, { recursive: true, force: true });
} catch (error) {
  console.error(`FAIL${engine ? ` in ${engine.name}` : ""}: ${error.message}`);
  console.error(`The page's console log:\n${pageLog.map((line) => `  ${line}`).join("\n")}`);
  console.error(`Downloads and the browser profile are kept in ${work}`);
  process.exit(1);
}
