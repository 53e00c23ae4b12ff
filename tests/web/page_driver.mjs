// What the browser tests share: the two engines, how each is started, and the waits that tell when
// the page's program has taken a key or a download has been written whole.
import { existsSync, readdirSync, readFileSync, statSync } from "node:fs";
import { createServer } from "node:http";
import { extname, join } from "node:path";
import puppeteer from "puppeteer-core";

// Chromium over the DevTools protocol, Firefox ESR over WebDriver BiDi. Only Chromium measures the
// JavaScript heap, which BiDi does not report, and emulates a touch screen.
export const engines = [
  { name: "Chromium", path: process.env.CHROMIUM ?? "/usr/bin/chromium", devTools: true, touch: true },
  { name: "Firefox", path: process.env.FIREFOX ?? "/usr/bin/firefox-esr", devTools: false, touch: false },
];
export const chromium = engines[0];

// How long any one wait may take before the test fails naming what it waited for.
export const kWaitMs = 60000;

// The site in folder over HTTP on a free port of 127.0.0.1, as `make serve-web` serves it. A request
// whose path dropped(path) is true gets no answer: its connection is closed, as with no network.
export function serve(folder, dropped = () => false) {
  const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm", ".css": "text/css",
    ".png": "image/png", ".webmanifest": "application/manifest+json" };
  const server = createServer((request, response) => {
    const name = new URL(request.url, "http://localhost").pathname.replace(/^\/$/, "/index.html");
    if (dropped(name)) {
      request.socket.destroy();
      return;
    }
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

// Starts engine headless with its profile in the folder given.
export function launch(engine, profile) {
  if (!engine.devTools) {
    return puppeteer.launch({ browser: "firefox", executablePath: engine.path, headless: true, userDataDir: profile,
      timeout: kWaitMs });
  }
  const args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync", `--user-data-dir=${profile}`];
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  return puppeteer.launch({ executablePath: engine.path, headless: true, args, timeout: kWaitMs });
}

// The page's state as its body's data attributes show it.
export const state = (page) => page.evaluate(() => ({ ...document.body.dataset }));

// Runs act (a key, a click) and waits until the program has taken it and waits for the next key;
// returns the page's state then.
export async function settle(page, what, act) {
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

export const press = (page, key) => settle(page, `the key ${key}`, () => page.keyboard.press(key));

// Taps the button that sends key, and waits for the program to take it.
export async function tapButton(page, key) {
  const selector = `#controls button[data-key="${key}"]`;
  if (!(await page.$(selector))) {
    const shown = await page.$$eval("#controls button", (all) => all.map((button) => button.textContent));
    throw new Error(`there is no button for "${key}"; the buttons are ${shown.join(", ")}`);
  }
  await page.$eval(selector, (button) => button.scrollIntoView({ block: "nearest" }));
  return settle(page, `the button ${key}`, () => page.tap(selector));
}

// The bytes of a download once the engine has written it whole.
export async function downloaded(folder, name) {
  const path = join(folder, name);
  const deadline = Date.now() + kWaitMs;
  // Chromium writes a download under .crdownload and Firefox under .part until it is whole.
  const partial = (file) => file.endsWith(".crdownload") || file.endsWith(".part");
  while (!(existsSync(path) && !readdirSync(folder).some(partial))) {
    if (Date.now() > deadline) throw new Error(`${name} was not downloaded within ${kWaitMs} ms`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  return readFileSync(path);
}
