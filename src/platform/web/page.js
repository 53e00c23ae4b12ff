// Wiring between the page and the program compiled to WebAssembly (zorvane.js): the canvas, keys,
// clicks, the buttons, the help's keys table and the list of files to download with their links.
// What a key, a click or a button means, which buttons there are and what the canvas shows, is
// decided in C++ (src/platform/web); this script only carries it across.
"use strict";

(() => {
  const kWidth = 640;
  const kHeight = 480;
  const kColumns = 80;
  const kRows = 25;
  const kKeptFiles = 100;  // The downloads offered; older ones are taken off the list and freed.

  const canvas = document.getElementById("screen");
  const context = canvas.getContext("2d", { alpha: false });
  const statusLine = document.getElementById("status");
  const selection = document.getElementById("selection");
  const endedLine = document.getElementById("ended");
  const endedText = document.getElementById("ended-text");
  const failedLine = document.getElementById("failed");
  const filesSection = document.getElementById("files");
  const fileList = document.getElementById("file-list");
  const linkNote = document.getElementById("link-note");
  const help = document.getElementById("help");
  const howToPlay = document.getElementById("how-to-play");
  const buttons = document.getElementById("buttons");
  const keypad = document.getElementById("keypad");
  const lineForm = document.getElementById("line");
  const lineText = document.getElementById("line-text");
  const galleryLink = document.getElementById("gallery-link");
  const links = new Map();  // File name -> its list item, for the files of the running program.
  const offered = [];       // The list items offered, oldest first, each with its object address.
  let program = null;        // The running module, null before it starts and after it ends.
  let keyArrivedMs = null;   // When the key that the program is working on came.
  let selectedCell = null;   // The grid cell to frame, in picture pixels, or null.
  let palette = "grey";      // The palette that the status line names: a published tree's.
  let gallery = false;       // Whether the server that served the page is a gallery.

  // The state that the page shows in data attributes, for tests and the curious: data-program is
  // "loading", "running", "waiting" (for a key, since it took its last one; A's dwells count) or
  // "ended"; data-waits counts those waits so far, and data-last-key-ms says how long the program
  // worked on the last key before it waited again; data-heap-bytes is the size of the program's
  // memory then.
  function setState(state) { document.body.dataset.program = state; }

  // Whole multiples of the picture where they fit, else the largest size that fits.
  function fitCanvas() {
    const narrow = window.innerWidth < kWidth + 20;
    const room = Math.max(narrow ? document.documentElement.clientWidth : window.innerWidth - 16, 1);
    const height = narrow ? Infinity : Math.max(window.innerHeight - 120, 1);
    const scale = Math.min(room / kWidth, height / kHeight);
    const whole = scale >= 1 ? Math.floor(scale) : scale;
    canvas.style.width = `${Math.floor(kWidth * whole)}px`;
    canvas.style.height = `${Math.floor(kHeight * whole)}px`;
    placeSelection();
  }

  // The frame around the selected grid cell, over the canvas but not in it, just inside the cell: a
  // light ring with a dark one inside it, so that it shows on any picture, each two pixels thick or
  // one of the picture's pixels where those are shown larger.
  function placeSelection() {
    selection.hidden = selectedCell === null;
    if (selectedCell === null) return;
    const scale = canvas.clientWidth / kWidth;
    const ring = Math.max(2, Math.floor(scale));
    selection.style.borderWidth = `${ring}px`;
    selection.style.boxShadow = `inset 0 0 0 ${ring}px #000`;
    selection.style.left = `${selectedCell.x0 * scale}px`;
    selection.style.top = `${selectedCell.y0 * scale}px`;
    selection.style.width = `${(selectedCell.x1 - selectedCell.x0) * scale}px`;
    selection.style.height = `${(selectedCell.y1 - selectedCell.y0) * scale}px`;
  }

  // Text cells of 8 x 19.2 pixels: a 16-pixel monospace font squeezed to eight pixels a column.
  const textFont = "16px monospace";
  function drawText(rows, cursorColumn, cursorRow) {
    const cellHeight = kHeight / kRows;
    context.setTransform(1, 0, 0, 1, 0, 0);
    context.fillStyle = "#000";
    context.fillRect(0, 0, kWidth, kHeight);
    context.font = textFont;
    const squeeze = 8 / context.measureText("M").width;
    context.fillStyle = "#c0c0c0";
    context.textBaseline = "bottom";
    context.setTransform(squeeze, 0, 0, 1, 0, 0);
    // A row at a time: the monospace font's advance, squeezed, is the column's eight pixels.
    rows.forEach((row, index) => {
      const text = row.slice(0, kColumns).trimEnd();
      if (text !== "") context.fillText(text, 0, (index + 1) * cellHeight - 2);
    });
    context.setTransform(1, 0, 0, 1, 0, 0);
    context.fillRect(cursorColumn * 8, (cursorRow + 1) * cellHeight - 3, 8, 2);
  }

  // A tap on a tree's link shares it where the browser can, else copies its address; a click with
  // a modifier opens it as any link.
  async function shareLink(event) {
    if (event.ctrlKey || event.metaKey || event.shiftKey || event.altKey) return;
    event.preventDefault();
    const url = event.currentTarget.href;
    const title = `Zorvane: ${event.currentTarget.dataset.tree}`;
    try {
      if (navigator.share) {
        await navigator.share({ title, url });
        return;
      }
      await navigator.clipboard.writeText(url);
      linkNote.textContent = "The link is copied: paste it to send the picture.";
    } catch (error) {
      if (error && error.name === "AbortError") return;
      linkNote.textContent = `Copy this link to send the picture: ${url}`;
    }
    linkNote.hidden = false;
  }

  // The grey level that the screen shows for a palette index of the grey palette: entry n has the
  // 6-bit level n / 4, which shows as that level widened to eight bits.
  function shownGrey(index) {
    const level = index >> 2;
    return (level << 2) | (level >> 4);
  }

  // The picture of a Targa that the program wrote (24 bits a pixel, each pixel's three bytes its
  // palette index, rows from the top) as PNG, in the grey that the screen shows; null for any other
  // layout.
  async function targaAsPng(targa) {
    const width = targa[12] | (targa[13] << 8);
    const height = targa[14] | (targa[15] << 8);
    const start = 18 + targa[0];
    if (targa[2] !== 2 || targa[16] !== 24 || width === 0 || height === 0 || targa.length < start + width * height * 3) {
      return null;
    }
    const fromTop = (targa[17] & 0x20) !== 0;
    const image = new ImageData(width, height);
    for (let y = 0; y < height; ++y) {
      const row = start + (fromTop ? y : height - 1 - y) * width * 3;
      for (let x = 0; x < width; ++x) {
        const grey = shownGrey(targa[row + 3 * x]);
        const at = 4 * (y * width + x);
        image.data[at] = image.data[at + 1] = image.data[at + 2] = grey;
        image.data[at + 3] = 255;
      }
    }
    const canvas = document.createElement("canvas");
    canvas.width = width;
    canvas.height = height;
    canvas.getContext("2d").putImageData(image, 0, 0);
    return new Promise((resolve) => canvas.toBlob(resolve, "image/png"));
  }

  // A Targa's PNG is made when first asked for, from the Targa's own download, and then offered
  // as any file.
  async function offerPng(event, entry) {
    const link = event.currentTarget;
    if (entry.png !== null) return;
    event.preventDefault();
    if (entry.makingPng) return;
    entry.makingPng = true;
    const targa = new Uint8Array(await (await fetch(entry.url)).arrayBuffer());
    const png = await targaAsPng(targa);
    if (png === null || !offered.includes(entry)) return;
    entry.png = URL.createObjectURL(png);
    link.href = entry.png;
    link.click();
  }

  // A tree file published to the gallery that served the page, under a title asked for. Offline or
  // refused, it says so beside the file, which stays offered as it was.
  async function publishTree(item, name, tree, session) {
    const title = window.prompt("A title for the gallery", name.slice(0, -".pt".length));
    if (title === null) return;
    const note = item.querySelector(".published") ?? item.appendChild(document.createElement("span"));
    note.className = "published";
    note.textContent = " publishing\u2026";
    let answer;
    try {
      answer = await fetch("api/entries", {
        method: "POST",
        headers: { "Content-Type": "application/json" },
        body: JSON.stringify({ title, tree, palette, session, parent: parentEntry }),
      });
    } catch {
      note.textContent = navigator.onLine === false ? " not published: offline (the file is still here)"
        : " not published: the gallery does not answer (the file is still here)";
      return;
    }
    const body = await answer.json().catch(() => ({}));
    if (!answer.ok) {
      note.textContent = ` not published: ${body.error ?? answer.statusText}`;
      return;
    }
    // The delete token is shown once: the browser keeps it for whoever published the entry.
    localStorage.setItem(`zorvane-delete-token-${body.id}`, body.deleteToken);
    const entry = document.createElement("a");
    entry.className = "entry";
    entry.href = new URL(body.url.replace(/^\//, ""), document.baseURI).href;
    entry.textContent = "in the gallery";
    note.replaceChildren(" published ", entry);
  }

  function offerFile(name, bytes, treeLink) {
    const url = URL.createObjectURL(new Blob([bytes], { type: "application/octet-stream" }));
    const old = links.get(name);
    if (old) forget(old);
    const item = document.createElement("li");
    const link = document.createElement("a");
    link.href = url;
    link.download = name;
    link.textContent = name;
    item.append(link, ` (${bytes.length.toLocaleString("en")} bytes)`);
    const entry = { item, url, png: null, makingPng: false };
    if (name.endsWith(".tga")) {
      const png = document.createElement("a");
      png.className = "png";
      png.href = "#";
      png.download = `${name.slice(0, -".tga".length)}.png`;
      png.textContent = "PNG";
      png.addEventListener("click", (event) => offerPng(event, entry));
      item.append(" ", png);
    }
    if (gallery && name.endsWith(".pt")) {
      const tree = new TextDecoder().decode(bytes);
      // The session as it was once the program had written the file: its last tree file is this one.
      // A microtask runs once the program has recorded the write and given the browser its turn,
      // before any later key reaches it; a timer could run after the next key.
      let session = null;
      queueMicrotask(() => {
        const journal = currentSession();
        if (journal !== null) session = base64Of(journal);
      });
      const publish = document.createElement("a");
      publish.className = "publish";
      publish.href = "#";
      publish.textContent = "Publish";
      publish.addEventListener("click", (event) => {
        event.preventDefault();
        publishTree(item, name, tree, session);
      });
      item.append(" ", publish);
    }
    if (treeLink) {
      const share = document.createElement("a");
      share.className = "tree-link";
      share.href = new URL(`view.html#${treeLink}`, document.baseURI).href;
      share.dataset.tree = name;
      share.textContent = "Link";
      share.addEventListener("click", shareLink);
      item.append(" ", share);
      addSessionTo(share, treeLink);
    }
    fileList.append(item);
    links.set(name, item);
    offered.push(entry);
    while (offered.length > kKeptFiles) forget(offered[0].item);
    filesSection.hidden = false;
  }

  function forget(item) {
    const at = offered.findIndex((entry) => entry.item === item);
    if (at >= 0) {
      const [entry] = offered.splice(at, 1);
      URL.revokeObjectURL(entry.url);
      if (entry.png !== null) URL.revokeObjectURL(entry.png);
    }
    if (links.get(item.querySelector("a").download) === item) links.delete(item.querySelector("a").download);
    item.remove();
  }

  // The buttons for what the program waits for: "key TAB shown TAB label" lines; those without a
  // label are the keypad's digits, and the Enter of the file-name prompt comes with the text field.
  function showControls(text) {
    buttons.replaceChildren();
    keypad.replaceChildren();
    let prompt = false;
    for (const line of text.split("\n").filter((row) => row !== "")) {
      const [key, shown, label] = line.split("\t");
      if (key === "Enter") {
        prompt = true;
        continue;
      }
      const button = document.createElement("button");
      button.type = "button";
      button.dataset.key = key;
      const name = document.createElement("b");
      name.textContent = shown;
      button.append(name);
      if (label) button.append(` ${label}`);
      button.addEventListener("click", () => {
        sendKey(key);
        canvas.focus({ preventScroll: true });
      });
      (label ? buttons : keypad).append(button);
    }
    lineForm.hidden = !prompt;
    if (!prompt) lineText.blur();
  }

  function fillKeysTable(module) {
    const body = document.querySelector("#keys-table tbody");
    body.replaceChildren();
    for (const line of module.UTF8ToString(module._zorvanePageKeysTable()).split("\n")) {
      if (line === "") continue;
      const row = document.createElement("tr");
      if (line.startsWith("= ")) {
        const heading = document.createElement("th");
        heading.colSpan = 2;
        heading.textContent = line.slice(2);
        row.append(heading);
      } else {
        for (const part of line.split("\t")) {
          const cell = document.createElement("td");
          cell.textContent = part;
          row.append(cell);
        }
      }
      body.append(row);
    }
  }

  // Sessions. The program records every session; "Share session" makes its journal a link,
  // index.html#session= and the journal deflated in URL-safe Base64, and a page opened with one
  // replays it before the person goes on. A session file (a journal the native program recorded)
  // opens as its link.
  const kSessionPrefix = "#session=";
  const replaying = document.getElementById("replaying");
  const replayProgress = document.getElementById("replay-progress");
  const sessionNote = document.getElementById("session-note");
  let sessionToReplay = null;  // The journal for the next start, once.

  function base64Of(bytes) {
    let text = "";
    for (let at = 0; at < bytes.length; at += 0x8000) text += String.fromCharCode(...bytes.subarray(at, at + 0x8000));
    return btoa(text);
  }

  function toBase64Url(bytes) {
    return base64Of(bytes).replace(/\+/g, "-").replace(/\//g, "_").replace(/=+$/, "");
  }

  function fromBase64Url(code) {
    const text = atob(code.replace(/-/g, "+").replace(/_/g, "/"));
    return Uint8Array.from(text, (character) => character.charCodeAt(0));
  }

  async function through(bytes, stream) {
    return new Uint8Array(await new Response(new Blob([bytes]).stream().pipeThrough(stream)).arrayBuffer());
  }

  async function sessionLinkOf(journal) {
    const code = toBase64Url(await through(journal, new CompressionStream("deflate-raw")));
    return new URL(`index.html${kSessionPrefix}${code}`, document.baseURI).href;
  }

  // The journal of the running program's session so far, or null when none runs.
  function currentSession() {
    if (program === null) return null;
    const pointer = program._zorvanePageSession();
    return program.HEAPU8.slice(pointer, pointer + program._zorvanePageSessionLength());
  }

  async function shareSession() {
    const journal = currentSession();
    if (journal === null) return;
    const url = await sessionLinkOf(journal);
    document.body.dataset.sessionLink = url;
    try {
      if (navigator.share) {
        await navigator.share({ title: "A Zorvane session", url });
        return;
      }
      await navigator.clipboard.writeText(url);
      sessionNote.textContent = "The link is copied: whoever opens it goes on from where you are now.";
    } catch (error) {
      if (error && error.name === "AbortError") return;
      sessionNote.textContent = `Copy this link to send the session: ${url}`;
    }
    sessionNote.hidden = false;
  }
  document.getElementById("share-session").addEventListener("click", shareSession);

  // A session file opens as its link would.
  document.getElementById("open-session").addEventListener("change", async (event) => {
    const [file] = event.target.files;
    if (!file) return;
    const url = await sessionLinkOf(new Uint8Array(await file.arrayBuffer()));
    const samePage = new URL(url).pathname === location.pathname;
    location.href = url;
    if (samePage) location.reload();  // A new fragment alone loads nothing.
  });

  // The journal of the link the page was opened with, if it holds one.
  async function linkedSession() {
    if (!location.hash.startsWith(kSessionPrefix)) return null;
    try {
      return await through(fromBase64Url(location.hash.slice(kSessionPrefix.length)), new DecompressionStream("deflate-raw"));
    } catch (error) {
      failedLine.textContent = "The session link is damaged: it holds no session that can be read.";
      failedLine.hidden = false;
      return null;
    }
  }

  // A tree's link carries the session that bred it, as it was once the program had written the
  // file (read in a microtask, as the published session is), so that the viewer can offer to go on
  // breeding.
  function addSessionTo(share, treeLink) {
    queueMicrotask(async () => {
      const journal = currentSession();
      if (journal === null) return;
      const session = (await sessionLinkOf(journal)).split(kSessionPrefix)[1];
      share.href = new URL(`view.html#${treeLink}&session=${session}`, document.baseURI).href;
    });
  }

  // What the program calls (through Module.page) to show itself.
  const page = {
    sessionToReplay: null,
    // The replay's progress, shown while it lasts (data-replay: "replaying", then "done").
    replayProgress(done, total) {
      const finished = done >= total;
      replaying.hidden = finished;
      replayProgress.value = total > 0 ? done / total : 1;
      document.body.dataset.replay = finished ? "done" : "replaying";
    },
    sessionRefused(why) {
      failedLine.textContent = `The session could not be replayed: ${why}`;
      failedLine.hidden = false;
    },
    showPicture(rgba, width, height) {
      // A view of the program's memory, not a copy: putImageData copies it before the program goes on.
      context.putImageData(new ImageData(new Uint8ClampedArray(rgba.buffer, rgba.byteOffset, rgba.length), width, height), 0, 0);
      canvas.textContent = `A picture of ${width} by ${height} pixels.`;
    },
    showText(text, cursorColumn, cursorRow) {
      const rows = text.split("\n");
      drawText(rows, cursorColumn, cursorRow);
      canvas.textContent = rows.map((row) => row.trimEnd()).join("\n").trim();
    },
    showStatus(text, cell) {
      const named = text.split("\n").find((item) => item === "grey" || item === "bands" || item === "cube");
      if (named) palette = named;
      statusLine.replaceChildren(...text.split("\n").filter((item) => item !== "").map((item) => {
        const span = document.createElement("span");
        span.textContent = item;
        return span;
      }));
      selectedCell = cell;
      placeSelection();
    },
    fileFinished: offerFile,
    showControls,
    waiting(isWaiting) {
      if (isWaiting) document.body.dataset.waits = Number(document.body.dataset.waits || 0) + 1;
      if (isWaiting && program !== null) document.body.dataset.heapBytes = program.HEAPU8.length;
      if (isWaiting && keyArrivedMs !== null) {
        document.body.dataset.lastKeyMs = (performance.now() - keyArrivedMs).toFixed(1);
        keyArrivedMs = null;
      }
      setState(isWaiting ? "waiting" : "running");
    },
    ended(line) {
      program = null;
      showControls("");
      setState("ended");
      endedText.textContent = line;
      endedLine.hidden = false;
      document.getElementById("restart").focus();
    },
  };

  // Hands a string to the program as a C string that it must not keep.
  function withCString(module, text, use) {
    const pointer = module.allocateUTF8(text);
    try {
      return use(pointer);
    } finally {
      module._free(pointer);
    }
  }

  // Hands a key to the program as a keydown event names it; whether the program took it.
  function sendKey(key, code = "", modifiers = 0) {
    if (program === null) return false;
    const taken = withCString(program, code, (codeText) =>
      withCString(program, key, (keyText) => program._zorvanePageKey(codeText, keyText, modifiers)));
    if (taken === 0) return false;
    tookKey();
    return true;
  }

  // A key or a click that the program took: the help folds away, and the page is started.
  function tookKey() {
    keyArrivedMs = performance.now();
    if (!help.hidden) showHelp(false);
    if (!("started" in document.body.dataset)) document.body.dataset.started = "";
  }

  // The help is behind its control, so that the page opens on the program.
  function showHelp(shown) {
    help.hidden = !shown;
    howToPlay.setAttribute("aria-expanded", String(shown));
  }
  howToPlay.addEventListener("click", () => showHelp(help.hidden));

  document.addEventListener("keydown", (event) => {
    if (event.target === lineText) return;
    const modifiers =
      (event.ctrlKey ? 1 : 0) | (event.altKey ? 2 : 0) | (event.metaKey ? 4 : 0) | (event.shiftKey ? 8 : 0);
    if (sendKey(event.key, event.code, modifiers)) event.preventDefault();
  });

  // The typed line goes to the program key by key, as if typed on its screen, and Enter ends it.
  lineForm.addEventListener("submit", (event) => {
    event.preventDefault();
    for (const character of lineText.value) sendKey(character);
    sendKey("Enter");
    lineText.value = "";
  });

  document.getElementById("show-controls").addEventListener("click", () => {
    document.body.dataset.controls = "shown";
  });

  canvas.addEventListener("mousedown", (event) => {
    if (program === null || event.button !== 0) return;
    const area = canvas.getBoundingClientRect();
    const x = Math.floor(((event.clientX - area.left) * kWidth) / area.width);
    const y = Math.floor(((event.clientY - area.top) * kHeight) / area.height);
    if (program._zorvanePageClick(x, y) !== 0) tookKey();
    canvas.focus();
    event.preventDefault();
  });

  // A program started again writes into a new, empty file system: the files of the one before stay
  // in the list, marked, and are no longer replaced by new files of the same name.
  function start() {
    for (const item of links.values()) item.append(" (earlier run)");
    links.clear();
    endedLine.hidden = true;
    failedLine.hidden = true;
    page.showStatus("", null);
    setState("loading");
    page.sessionToReplay = sessionToReplay;
    sessionToReplay = null;
    createZorvane({ page }).then((module) => {
      program = module;
      fillKeysTable(module);
      canvas.focus({ preventScroll: true });
    }, (error) => {
      failedLine.textContent = `The program could not start: ${error}`;
      failedLine.hidden = false;
    });
  }

  document.getElementById("restart").addEventListener("click", start);
  window.addEventListener("resize", fitCanvas);
  fitCanvas();
  linkedSession().then((journal) => {
    sessionToReplay = journal;
    start();
  });

  // Opened from a gallery's entry to continue it (?parent=ID with its session's link), what the page
  // publishes is that entry's child.
  const parentEntry = (() => {
    const id = Number(new URLSearchParams(location.search).get("parent"));
    return location.hash.startsWith(kSessionPrefix) && Number.isSafeInteger(id) && id > 0 ? id : null;
  })();

  // Served by a gallery (its health check names it, even while its database is down), the page links
  // to it and offers each tree file written to be published there.
  fetch("healthz", { cache: "no-store" }).then((answer) => answer.json()).then((body) => {
    gallery = body.gallery === "zorvane-gallery";
    galleryLink.hidden = !gallery;
  }).catch(() => {});

  // Once loaded, the page and the viewer work without the network, and can be installed.
  if ("serviceWorker" in navigator) {
    navigator.serviceWorker.register("service-worker.js").catch((error) => console.log(`No offline copy: ${error}`));
  }
})();
