// The page that a tree link opens: the link's tree rendered as zorvane-render renders it.

#include <emscripten.h>

#include "viewer/tree_view.h"

namespace {

constexpr std::int32_t kWidth = 640;
constexpr std::int32_t kHeight = 480;

EM_JS(void, showPicture, (const std::uint8_t* rgba, int width, int height),
      { Module.viewer.showPicture(HEAPU8.slice(rgba, rgba + width * height * 4), width, height); });

EM_JS(void, showError, (const char* message), { Module.viewer.showError(UTF8ToString(message)); });

}  // namespace

// palette: 0 grey, 1 four colours, 2 the colour cube, as zorvane-render's --palette grey, bands, cube.
extern "C" EMSCRIPTEN_KEEPALIVE void zorvaneViewLink(const char* fragment, int palette) {
    const PaletteChoice choice = palette == 1   ? PaletteChoice::bands
                                 : palette == 2 ? PaletteChoice::cube
                                                : PaletteChoice::grey;
    const TreeView view = viewLink(fragment, choice, kWidth, kHeight);
    if (!view.error.empty()) {
        showError(view.error.c_str());
        return;
    }
    showPicture(view.rgba.data(), view.width, view.height);
}

int main() { return 0; }
