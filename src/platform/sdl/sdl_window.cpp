#include "platform/sdl/sdl_window.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <string_view>

#include "core/keypad_grid.h"
#include "platform/frame.h"
#include "platform/screen_layout.h"
#include "platform/sdl/sdl_keys.h"

struct SdlWindow::Resources {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* picture = nullptr;
    TTF_Font* font = nullptr;
    int cellWidth = 10;
    int cellHeight = 20;
    int barHeight = 0;  // The status line's, below the picture: a line of text and a margin.
    SDL_Rect pictureArea{0, 0, 640, 480};
};

namespace {

constexpr int kPictureWidth = 640;
constexpr int kPictureHeight = 480;

constexpr const char* kFontPaths[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf",
    "/usr/share/fonts/TTF/DejaVuSansMono.ttf",
    "/usr/share/fonts/dejavu/DejaVuSansMono.ttf",
    "/usr/local/share/fonts/DejaVuSansMono.ttf",
};

bool isRealDriver(const char* name) {
    if (name == nullptr) return false;
    const std::string_view driver(name);
    return driver != "offscreen" && driver != "dummy" && driver != "evdev";
}

// The largest size whose 80 columns fit the window's first width, so that text is not shrunk.
TTF_Font* openFont() {
    for (const char* path : kFontPaths) {
        for (int size = 16; size >= 8; --size) {
            TTF_Font* font = TTF_OpenFont(path, size);
            if (font == nullptr) break;
            int width = 0, height = 0;
            TTF_SizeUTF8(font, "M", &width, &height);
            if (width * 80 <= kPictureWidth || size == 8) return font;
            TTF_CloseFont(font);
        }
    }
    return nullptr;
}

constexpr int kBarMargin = 4;

// The largest area of the picture's shape that fits the window above the status bar, in whole
// multiples of width x height where one fits, centred.
ScreenLayout fitLayout(int windowWidth, int windowHeight, int width, int height, int barHeight) {
    return inWholeMultiples(layoutScreen(windowWidth, windowHeight, width, height, barHeight), width, height);
}

SDL_Rect rectOf(const Area& area) { return {area.left, area.top, area.width, area.height}; }

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::open(const EmulatedAdapter& adapter, const TextScreen& screen) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return nullptr;
    if (!isRealDriver(SDL_GetCurrentVideoDriver())) {
        SDL_Quit();
        return nullptr;
    }
    auto resources = std::make_unique<Resources>();
    if (TTF_Init() == 0) resources->font = openFont();
    if (resources->font != nullptr) {
        TTF_SizeUTF8(resources->font, "M", &resources->cellWidth, &resources->cellHeight);
        resources->cellHeight = std::max(resources->cellHeight, TTF_FontLineSkip(resources->font));
        resources->barHeight = resources->cellHeight + kBarMargin;
    }
    resources->window = SDL_CreateWindow("Zorvane", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kPictureWidth,
                                         kPictureHeight + resources->barHeight, SDL_WINDOW_RESIZABLE);
    if (resources->window != nullptr) resources->renderer = SDL_CreateRenderer(resources->window, -1, 0);
    if (resources->renderer == nullptr) {
        if (resources->window != nullptr) SDL_DestroyWindow(resources->window);
        SDL_Quit();
        return nullptr;
    }
    resources->picture = SDL_CreateTexture(resources->renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                           EmulatedAdapter::kMemoryWidth, EmulatedAdapter::kMemoryHeight);
    SDL_StartTextInput();
    auto window = std::unique_ptr<SdlWindow>(new SdlWindow(adapter, screen, std::move(resources)));
    window->present(true);
    return window;
}

SdlWindow::SdlWindow(const EmulatedAdapter& shown, const TextScreen& text, std::unique_ptr<Resources> resources)
    : adapter(shown), screen(text), sdl(std::move(resources)) {}

SdlWindow::~SdlWindow() { close(); }

void SdlWindow::close() {
    if (!sdl) return;
    if (sdl->font != nullptr) TTF_CloseFont(sdl->font);
    if (TTF_WasInit()) TTF_Quit();
    if (sdl->picture != nullptr) SDL_DestroyTexture(sdl->picture);
    SDL_DestroyRenderer(sdl->renderer);
    SDL_DestroyWindow(sdl->window);
    SDL_Quit();
    sdl.reset();
}

void SdlWindow::modeSet(std::int32_t) { present(true); }

void SdlWindow::present(bool urgent) {
    if (!sdl) return;
    const auto now = std::chrono::steady_clock::now();
    if (!urgent && now - lastPresent < kPresentInterval) return;
    const bool graphics = adapter.inGraphicsMode();
    const bool statusChanged = graphics && status != nullptr && status->changes() != shownStatus;
    const bool unchanged = graphics == shownGraphics && !statusChanged &&
                           (graphics ? adapter.changeCount() == shownChanges : screen.version() == shownText);
    if (unchanged) return;
    draw();
    lastPresent = now;
}

void SdlWindow::draw() {
    shownGraphics = adapter.inGraphicsMode();
    SDL_SetRenderDrawColor(sdl->renderer, 0, 0, 0, 255);
    SDL_RenderClear(sdl->renderer);
    if (shownGraphics) {
        drawPicture();
        drawSelectedCell();
        drawStatus();
        shownChanges = adapter.changeCount();
    } else {
        drawText();
        shownText = screen.version();
    }
    SDL_RenderPresent(sdl->renderer);
}

// SDL has no paletted textures: the bytes go through a 256-entry table of 32-bit colours.
void SdlWindow::drawPicture() {
    const Frame frame = frameOf(adapter);
    std::array<std::uint32_t, 256> colours{};
    for (std::size_t index = 0; index < colours.size(); ++index) {
        const Rgb c = frame.colours[index];
        colours[index] = 0xFF000000u | std::uint32_t{c.red} << 16 | std::uint32_t{c.green} << 8 | c.blue;
    }
    const int width = frame.width;
    const int height = frame.height;
    void* pixels = nullptr;
    int pitch = 0;
    const SDL_Rect source{0, 0, width, height};
    if (SDL_LockTexture(sdl->picture, &source, &pixels, &pitch) != 0) return;
    const std::uint8_t* memory = frame.pixels;
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(pixels) +
                                                     static_cast<std::ptrdiff_t>(y) * pitch);
        const std::uint8_t* indices = memory + static_cast<std::size_t>(y) * width;
        for (int x = 0; x < width; ++x) row[x] = colours[indices[x]];
    }
    SDL_UnlockTexture(sdl->picture);
    sdl->pictureArea = rectOf(layout().picture);
    SDL_RenderCopy(sdl->renderer, sdl->picture, &source, &sdl->pictureArea);
}

ScreenLayout SdlWindow::layout() const {
    int windowWidth = 0, windowHeight = 0;
    SDL_GetRendererOutputSize(sdl->renderer, &windowWidth, &windowHeight);
    return fitLayout(windowWidth, windowHeight, adapter.width(), adapter.height(), sdl->barHeight);
}

// A white line with a black one inside it, to be seen on any picture.
void SdlWindow::drawSelectedCell() {
    if (status == nullptr || !status->status().selectedCell) return;
    const PictureRect cell = *status->status().selectedCell;
    const SDL_Rect& area = sdl->pictureArea;
    const int width = std::max(adapter.width(), 1), height = std::max(adapter.height(), 1);
    SDL_Rect frame{area.x + cell.x0 * area.w / width, area.y + cell.y0 * area.h / height,
                   (cell.x1 - cell.x0) * area.w / width, (cell.y1 - cell.y0) * area.h / height};
    SDL_SetRenderDrawColor(sdl->renderer, 255, 255, 255, 255);
    SDL_RenderDrawRect(sdl->renderer, &frame);
    frame = {frame.x + 1, frame.y + 1, frame.w - 2, frame.h - 2};
    SDL_SetRenderDrawColor(sdl->renderer, 0, 0, 0, 255);
    SDL_RenderDrawRect(sdl->renderer, &frame);
}

void SdlWindow::drawStatus() {
    if (status == nullptr) return;
    shownStatus = status->changes();
    if (sdl->font == nullptr || sdl->barHeight == 0) return;
    const SDL_Rect bar = rectOf(layout().status);
    SDL_SetRenderDrawColor(sdl->renderer, 48, 48, 48, 255);
    SDL_RenderFillRect(sdl->renderer, &bar);
    const auto columns = static_cast<std::size_t>(std::max(bar.w / std::max(sdl->cellWidth, 1), 1));
    const std::string text = statusText(status->status(), columns);
    if (text.empty()) return;
    SDL_Surface* surface = TTF_RenderUTF8_Blended(sdl->font, text.c_str(), SDL_Color{224, 224, 224, 255});
    if (surface == nullptr) return;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(sdl->renderer, surface);
    const SDL_Rect at{bar.x + kBarMargin / 2, bar.y + (bar.h - surface->h) / 2, surface->w, surface->h};
    SDL_FreeSurface(surface);
    if (texture == nullptr) return;
    SDL_RenderCopy(sdl->renderer, texture, nullptr, &at);
    SDL_DestroyTexture(texture);
}

void SdlWindow::drawText() {
    if (sdl->font == nullptr) return;
    const int width = TextScreen::kColumns * sdl->cellWidth;
    const int height = TextScreen::kRows * sdl->cellHeight;
    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (canvas == nullptr) return;
    SDL_FillRect(canvas, nullptr, SDL_MapRGB(canvas->format, 0, 0, 0));
    const SDL_Color grey{192, 192, 192, 255};
    for (int r = 0; r < TextScreen::kRows; ++r) {
        std::string line = screen.row(r);
        for (char& c : line) {
            if (static_cast<unsigned char>(c) >= 0x80 || static_cast<unsigned char>(c) < 32) c = '?';
        }
        if (line.find_first_not_of(' ') == std::string::npos) continue;
        SDL_Surface* text = TTF_RenderUTF8_Blended(sdl->font, line.c_str(), grey);
        if (text == nullptr) continue;
        SDL_Rect at{0, r * sdl->cellHeight, text->w, text->h};
        SDL_BlitSurface(text, nullptr, canvas, &at);
        SDL_FreeSurface(text);
    }
    SDL_Rect cursor{screen.cursorColumn() * sdl->cellWidth, (screen.cursorRow() + 1) * sdl->cellHeight - 3,
                    sdl->cellWidth, 2};
    SDL_FillRect(canvas, &cursor, SDL_MapRGB(canvas->format, 192, 192, 192));
    SDL_Texture* texture = SDL_CreateTextureFromSurface(sdl->renderer, canvas);
    SDL_FreeSurface(canvas);
    if (texture == nullptr) return;
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);  // Thin strokes survive a smaller window.
    int windowWidth = 0, windowHeight = 0;
    SDL_GetRendererOutputSize(sdl->renderer, &windowWidth, &windowHeight);
    const SDL_Rect area = rectOf(fitLayout(windowWidth, windowHeight, width, height, sdl->barHeight).picture);
    SDL_RenderCopy(sdl->renderer, texture, nullptr, &area);
    SDL_DestroyTexture(texture);
}

void SdlWindow::collectInput(std::deque<Key>& keys, bool& closed, int timeoutMs) {
    if (!sdl) return;
    SDL_Event event;
    bool redraw = false;
    int wait = timeoutMs;
    while (wait > 0 ? SDL_WaitEventTimeout(&event, wait) : SDL_PollEvent(&event)) {
        wait = 0;
        switch (event.type) {
            case SDL_QUIT: closed = true; break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_CLOSE) closed = true;
                if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                    event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    redraw = true;
                }
                break;
            case SDL_KEYDOWN: {
                const auto pressed = sdlKeys::keyFor(event.key.keysym.sym, event.key.keysym.mod);
                if (pressed) keys.push_back(pressed->key);
                suppressedText = pressed ? pressed->textToDrop : 0;
                break;
            }
            case SDL_TEXTINPUT: {
                if (sdlKeys::isDroppedText(suppressedText, event.text.text)) {
                    suppressedText = 0;
                    break;
                }
                for (const char c : std::string_view(event.text.text)) {
                    keys.push_back(characterKey(static_cast<std::uint8_t>(c)));
                }
                break;
            }
            case SDL_MOUSEBUTTONDOWN: {
                if (event.button.button != SDL_BUTTON_LEFT || !adapter.inGraphicsMode()) break;
                const SDL_Rect& area = sdl->pictureArea;
                const int x = (event.button.x - area.x) * adapter.width() / area.w;
                const int y = (event.button.y - area.y) * adapter.height() / area.h;
                const bool inside = event.button.x >= area.x && event.button.y >= area.y;
                const char digit = inside ? keypadGrid::cellDigitAt(x, y) : 0;
                if (digit != 0) keys.push_back(characterKey(static_cast<std::uint8_t>(digit)));
                break;
            }
            default: break;
        }
    }
    if (redraw) draw();
}
