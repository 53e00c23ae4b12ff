// Wiring between the page and the program compiled to WebAssembly (zorvane.js): the canvas, keys,
// clicks and the list of files to download. What a key or a click means, and what the canvas
// shows, is decided in C++ (src/platform/web); this script only carries it across.
"use strict";

(() => {
  const kWidth = 640;
  const kHeight = 480;
  const kColumns = 80;
  const kRows = 25;

  const canvas = document.getElementById("screen");
  const context = canvas.getContext("2d", { alpha: false });
  const statusLine = document.getElementById("status");
  const selection = document.getElementById("selection");
  const endedLine = document.getElementById("ended");
  const endedText = document.getElementById("ended-text");
  const failedLine = document.getElementById("failed");
  const filesSection = document.getElementById("files");
  const fileList = document.getElementById("file-list");
  const links = new Map();  // File name -> its list item, for the files of the running program.
  let program = null;        // The running module, null before it starts and after it ends.
  let keyArrivedMs = null;   // When the key that the program is working on came.
  let selectedCell = null;   // The grid cell to frame, in picture pixels, or null.

  // The state that the page shows in data attributes, for tests and the curious: data-program is
  // "loading", "running", "waiting" (for a key, since it took its last one; A's dwells count) or
  // "ended"; data-waits counts those waits so far, and data-last-key-ms says how long the program
  // worked on the last key before it waited again.
  function setState(state) { document.body.dataset.program = state; }

  // Whole multiples of the picture where they fit, else the largest size that fits.
  function fitCanvas() {
    const room = Math.max(window.innerWidth - 16, 1);
    const height = Math.max(window.innerHeight - 120, 1);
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
    rows.forEach((row, index) => {
      for (let column = 0; column < row.length && column < kColumns; ++column) {
        if (row[column] !== " ") context.fillText(row[column], (column * 8) / squeeze, (index + 1) * cellHeight - 2);
      }
    });
    context.setTransform(1, 0, 0, 1, 0, 0);
    context.fillRect(cursorColumn * 8, (cursorRow + 1) * cellHeight - 3, 8, 2);
  }

  function offerFile(name, bytes) {
    const url = URL.createObjectURL(new Blob([bytes], { type: "application/octet-stream" }));
    const old = links.get(name);
    if (old) {
      URL.revokeObjectURL(old.querySelector("a").href);
      old.remove();
    }
    const item = document.createElement("li");
    const link = document.createElement("a");
    link.href = url;
    link.download = name;
    link.textContent = name;
    item.append(link, ` (${bytes.length.toLocaleString("en")} bytes)`);
    fileList.append(item);
    links.set(name, item);
    filesSection.hidden = false;
  }

  // What the program calls (through Module.page) to show itself.
  const page = {
    showPicture(rgba, width, height) {
      context.putImageData(new ImageData(new Uint8ClampedArray(rgba), width, height), 0, 0);
      canvas.textContent = `A picture of ${width} by ${height} pixels.`;
    },
    showText(text, cursorColumn, cursorRow) {
      const rows = text.split("\n");
      drawText(rows, cursorColumn, cursorRow);
      canvas.textContent = rows.map((row) => row.trimEnd()).join("\n").trim();
    },
    showStatus(text, cell) {
      statusLine.textContent = text;
      selectedCell = cell;
      placeSelection();
    },
    fileFinished: offerFile,
    waiting(isWaiting) {
      if (isWaiting) document.body.dataset.waits = Number(document.body.dataset.waits || 0) + 1;
      if (isWaiting && keyArrivedMs !== null) {
        document.body.dataset.lastKeyMs = (performance.now() - keyArrivedMs).toFixed(1);
        keyArrivedMs = null;
      }
      setState(isWaiting ? "waiting" : "running");
    },
    ended(line) {
      program = null;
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

  document.addEventListener("keydown", (event) => {
    if (program === null) return;
    const modifiers = (event.ctrlKey ? 1 : 0) | (event.altKey ? 2 : 0) | (event.metaKey ? 4 : 0);
    const taken = withCString(program, event.code, (code) =>
      withCString(program, event.key, (key) => program._zorvanePageKey(code, key, modifiers)));
    if (taken === 0) return;
    event.preventDefault();
    keyArrivedMs = performance.now();
  });

  canvas.addEventListener("mousedown", (event) => {
    if (program === null || event.button !== 0) return;
    const area = canvas.getBoundingClientRect();
    const x = Math.floor(((event.clientX - area.left) * kWidth) / area.width);
    const y = Math.floor(((event.clientY - area.top) * kHeight) / area.height);
    if (program._zorvanePageClick(x, y) !== 0) keyArrivedMs = performance.now();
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
    createZorvane({ page }).then((module) => {
      program = module;
      canvas.focus();
    }, (error) => {
      failedLine.textContent = `The program could not start: ${error}`;
      failedLine.hidden = false;
    });
  }

  document.getElementById("restart").addEventListener("click", start);
  window.addEventListener("resize", fitCanvas);
  fitCanvas();
  start();
})();
