// The page served by zorvane-gallery, in Chromium on a phone (touch, 390 x 844): the page links to
// the gallery; breed with the buttons, W, publish the tree file with its session under a title with
// markup in it; the gallery lists it, newest first, with its title as text; its entry page shows it;
// its thumbnail and picture are the very PNG files that zorvane-render makes of the published tree.
// Then Continue breeding replays its session in the page, M, W and Publish make its child, and the
// child's lineage shows the parent.
//
// Usage: node gallery_journey.mjs SITE_FOLDER NATIVE_BUILD_FOLDER
import { execFileSync, spawn } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { chromium, kWaitMs, launch, tapButton } from "./page_driver.mjs";

const [siteFolder, nativeBuild] = process.argv.slice(2);
const gallery = join(nativeBuild, "src", "gallery", "zorvane-gallery");
const renderer = join(nativeBuild, "src", "render", "zorvane-render");
if (!existsSync(gallery)) {
  console.log(`gallery journey: not run, this build has no gallery server (${gallery})`);
  process.exit(0);
}
const work = mkdtempSync(join(tmpdir(), "zorvane-gallery-journey-"));
const pageLog = [];

// The gallery on a free port, serving the site; resolves to its origin once it listens.
function startGallery() {
  const server = spawn(gallery, ["--listen", "127.0.0.1:0", "--database", `sqlite:${join(work, "gallery.db")}`,
    "--page", siteFolder], { stdio: ["ignore", "ignore", "pipe"] });
  let told = "";
  return new Promise((resolve, reject) => {
    server.stderr.on("data", (chunk) => {
      told += chunk;
      const found = /serving (http:\/\/127\.0\.0\.1:\d+)\//.exec(told);
      if (found) resolve({ server, origin: found[1] });
    });
    server.on("exit", (status) => reject(new Error(`the gallery ended with ${status}: ${told}`)));
  });
}

async function bytesOf(url) {
  const answer = await fetch(url);
  if (!answer.ok) throw new Error(`${url} answered ${answer.status}`);
  return Buffer.from(await answer.arrayBuffer());
}

const { server, origin } = await startGallery();
const browser = await launch(chromium, join(work, "profile"));
try {
  const page = await browser.newPage();
  page.on("console", (message) => pageLog.push(message.text()));
  page.on("pageerror", (error) => pageLog.push(`page error: ${error.message}`));
  const title = "A <b>bred</b> fork & co";
  page.on("dialog", (dialog) => dialog.accept(title));
  await page.emulate({ viewport: { width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 3 },
    userAgent: "Mozilla/5.0 (Linux; Android 14; Phone) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120 Mobile Safari/537.36" });
  await page.goto(`${origin}/`, { timeout: kWaitMs });
  await page.waitForFunction(() => document.body.dataset.program === "waiting", { timeout: kWaitMs });
  await page.waitForFunction(() => !document.getElementById("gallery-link").hidden, { timeout: kWaitMs });

  if (await page.$eval("#show-controls", (button) => button.offsetParent !== null)) await page.click("#show-controls");
  await tapButton(page, " ");
  for (const key of ["o", "u", "g", "g", "m", "m"]) await tapButton(page, key);  // Breed twice in graphics mode.
  await tapButton(page, "w");
  await page.waitForSelector('#file-list a[download="OutPut.pt"] ~ a.publish', { timeout: kWaitMs });
  await page.tap('#file-list a[download="OutPut.pt"] ~ a.publish');
  await page.waitForSelector("#file-list .published a.entry", { timeout: kWaitMs });
  const entryUrl = await page.$eval("#file-list .published a.entry", (link) => link.href);
  const id = Number(/\/entries\/(\d+)$/.exec(entryUrl)[1]);

  const entry = await (await fetch(`${origin}/api/entries/${id}`)).json();
  if (entry.title !== title || entry.parent !== null) throw new Error(`the entry is ${JSON.stringify(entry)}`);
  const tree = await bytesOf(`${origin}/api/entries/${id}/tree.pt`);
  await page.$eval('#file-list a[download="OutPut.pt"]', (link) => link.click());

  await page.tap("#gallery-link");
  await page.waitForSelector(`#entry-${id} img`, { timeout: kWaitMs });
  const first = await page.$eval(".grid .entry", (item) => ({ id: item.id, title: item.querySelector(".title").textContent }));
  if (first.id !== `entry-${id}` || first.title !== title) throw new Error(`the gallery shows first ${JSON.stringify(first)}`);
  if (await page.$("#entry-" + id + " b")) throw new Error("the title's markup became elements");

  await page.tap(`#entry-${id} a.thumb`);
  await page.waitForSelector("h1.title", { timeout: kWaitMs });
  const shown = await page.$eval("h1.title", (heading) => heading.textContent);
  if (shown !== title) throw new Error(`the entry page's title is ${shown}`);
  for (const part of ["a.download", "a.tree-link", "ol.lineage li.self img"]) {
    if (!(await page.$(part))) throw new Error(`the entry page has no ${part}`);
  }
  if (entry.session === null) throw new Error("the page published the tree without its session");

  // The pictures are zorvane-render's of the published tree, byte for byte. The gallery writes each
  // on one thread, and a PNG written on one thread is deflated whole, not in bands.
  writeFileSync(join(work, "published.pt"), tree);
  for (const [path, size] of [[`/thumbs/${id}.png`, "256x192"], [`/pictures/${id}.png`, "640x480"]]) {
    const native = join(work, `native-${size}.png`);
    execFileSync(renderer, ["--threads", "1", "--palette", entry.palette, "--size", size, "-o", native, join(work, "published.pt")]);
    if (!readFileSync(native).equals(await bytesOf(`${origin}${path}`))) {
      throw new Error(`${path} differs from zorvane-render --threads 1 --size ${size} --palette ${entry.palette}`);
    }
  }
  // Continue breeding: the page replays the entry's session, breeds on, W, and publishes the child.
  await page.tap("a.continue");
  await page.waitForFunction(() => document.body.dataset.program === "waiting" && document.body.dataset.replay === "done",
    { timeout: kWaitMs });
  if (await page.$eval("#show-controls", (button) => button.offsetParent !== null)) await page.click("#show-controls");
  await tapButton(page, "m");
  await tapButton(page, "w");
  await page.waitForSelector('#file-list a[download="OutPut.pt"] ~ a.publish', { timeout: kWaitMs });
  await page.tap('#file-list a[download="OutPut.pt"] ~ a.publish');
  await page.waitForSelector("#file-list .published a.entry", { timeout: kWaitMs });
  const childUrl = await page.$eval("#file-list .published a.entry", (link) => link.href);
  const childId = Number(/\/entries\/(\d+)$/.exec(childUrl)[1]);
  const child = await (await fetch(`${origin}/api/entries/${childId}`)).json();
  if (child.parent !== id || child.ancestors.join() !== String(id) || child.session === null) {
    throw new Error(`the continued entry is ${JSON.stringify({ ...child, session: child.session !== null })}`);
  }
  // Offline, Publish says so beside the file, which stays offered as it was.
  const fileLink = '#file-list a[download="OutPut.pt"]';
  const offered = await page.$eval(fileLink, (link) => link.href);
  await page.setOfflineMode(true);
  await page.tap(`${fileLink} ~ a.publish`);
  await page.waitForFunction(() => document.querySelector("#file-list .published")?.textContent.includes("not published"),
    { timeout: kWaitMs });
  const offline = await page.$eval("#file-list .published", (note) => note.textContent);
  if (offline !== " not published: offline (the file is still here)") throw new Error(`offline, Publish said "${offline}"`);
  await page.setOfflineMode(false);
  // The gallery's Content-Security-Policy lets the page fetch nothing but its own origin, so the
  // file is known by its address: the same one, still offered.
  const kept = await page.$$eval(fileLink, (links) => links.map((link) => link.href));
  if (kept.join() !== offered) throw new Error(`after Publish offline the files offered are ${kept.join()} (was ${offered})`);

  await page.goto(childUrl, { timeout: kWaitMs });
  const strip = await page.$$eval("ol.lineage img", (images) => images.map((image) => new URL(image.src).pathname));
  if (strip.join() !== [`/thumbs/${id}.png`, `/thumbs/${childId}.png`].join()) throw new Error(`the child's lineage is ${strip}`);

  const errors = pageLog.filter((line) => line.startsWith("page error"));
  if (errors.length > 0) throw new Error(errors.join("\n"));
  console.log(`gallery journey: entry ${id} published from the phone with its session, listed, shown, its pictures ` +
    `zorvane-render's (${entry.palette}); continued in the page and published again as its child ${childId}; offline, Publish said so and kept the file`);
} finally {
  await browser.close();
  server.kill("SIGTERM");
  rmSync(work, { recursive: true, force: true });
}
