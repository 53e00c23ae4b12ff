// Wiring between the viewer page and the tree renderer compiled to WebAssembly
// (zorvane-viewer.js): the link's fragment and the palette go in, a picture or the reader's message
// comes out. The page says what it is doing in data-viewer: "loading", "shown" or "failed", and
// how long the last picture took in data-render-ms.
"use strict";

(() => {
  const canvas = document.getElementById("picture");
  const context = canvas.getContext("2d", { alpha: false });
  const palette = document.getElementById("palette");
  const save = document.getElementById("save");
  const error = document.getElementById("error");
  let viewer = null;

  function fitCanvas() {
    const room = Math.min(document.documentElement.clientWidth, window.innerWidth);
    const scale = room >= canvas.width + 16 ? Math.floor((room - 16) / canvas.width) || 1 : room / canvas.width;
    canvas.style.width = `${Math.floor(canvas.width * Math.min(scale, 2))}px`;
    canvas.style.height = `${Math.floor(canvas.height * Math.min(scale, 2))}px`;
  }

  const shown = {
    showPicture(rgba, width, height) {
      canvas.width = width;
      canvas.height = height;
      context.putImageData(new ImageData(new Uint8ClampedArray(rgba.buffer), width, height), 0, 0);
      error.hidden = true;
      canvas.hidden = false;
      document.getElementById("choices").hidden = false;
      document.body.dataset.viewer = "shown";
      fitCanvas();
    },
    showError(message) {
      error.textContent = `This link holds no picture that can be drawn: ${message}`;
      error.hidden = false;
      canvas.hidden = true;
      document.getElementById("choices").hidden = true;
      document.body.dataset.viewer = "failed";
    },
  };

  // A link from the page carries the session that bred the tree after "&session=": the viewer
  // offers to go on breeding from it.
  const kSessionPart = "&session=";
  function treeFragment() {
    const at = location.hash.indexOf(kSessionPart);
    const session = at < 0 ? "" : location.hash.slice(at + kSessionPart.length);
    const goOn = document.getElementById("continue");
    goOn.hidden = session === "";
    document.getElementById("continue-link").href = session === "" ? "./" : `index.html#session=${session}`;
    return at < 0 ? location.hash : location.hash.slice(0, at);
  }

  function draw() {
    save.href = "#";
    const fragment = viewer.allocateUTF8(treeFragment());
    try {
      const started = performance.now();
      viewer._zorvaneViewLink(fragment, Number(palette.value));
      document.body.dataset.renderMs = (performance.now() - started).toFixed(1);
    } finally {
      viewer._free(fragment);
    }
  }

  save.addEventListener("click", (event) => {
    if (save.href.startsWith("blob:")) return;
    event.preventDefault();
    canvas.toBlob((blob) => {
      save.href = URL.createObjectURL(blob);
      save.download = `zorvane-${palette.options[palette.selectedIndex].text.replace(/ /g, "-")}.png`;
      save.click();
      const made = save.href;
      setTimeout(() => URL.revokeObjectURL(made), 60000);
    }, "image/png");
  });

  document.body.dataset.viewer = "loading";
  palette.addEventListener("change", draw);
  window.addEventListener("hashchange", draw);
  window.addEventListener("resize", fitCanvas);
  createZorvaneViewer({ viewer: shown }).then((module) => {
    viewer = module;
    draw();
  });
  if ("serviceWorker" in navigator) navigator.serviceWorker.register("service-worker.js").catch(() => {});
})();
