#include "platform/sdl/sdl_window.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "core/keypad_grid.h"
#include "platform/frame.h"
#include "platform/screen_layout.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/sdl/window_scale.h"

struct SdlWindow::Resources {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* picture = nullptr;
    TTF_Font* font = nullptr;       // The status bar's, sized for the scale the window opened at.
    TTF_Font* textFont = nullptr;   // The text screen's, sized to the area it is shown in.
    SDL_Rect textArea{0, 0, 0, 0};  // The area that textFont was sized for.
    int textCellWidth = 8;
    int textLineSkip = 16;
    int cellWidth = 10;
    int cellHeight = 20;
    int barHeight = 0;  // The status line's, below the picture: its lines of text and a margin.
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

constexpr int kSmallestFontSize = 6;

// Sets the font to the largest size at most maxSize whose 80 columns fit `width` and whose 25 lines
// fit `height`, or to the smallest size.
void fitFont(TTF_Font* font, int maxSize, int width, int height) {
    for (int size = std::max(maxSize, kSmallestFontSize); size >= kSmallestFontSize; --size) {
        if (TTF_SetFontSize(font, size) != 0) return;
        int advance = 0, lineHeight = 0;
        TTF_SizeUTF8(font, "M", &advance, &lineHeight);
        const int lineSkip = std::max(lineHeight, TTF_FontLineSkip(font));
        if (advance * TextScreen::kColumns <= width && lineSkip * TextScreen::kRows <= height) return;
    }
}

TTF_Font* openFont() {
    for (const char* path : kFontPaths) {
        if (TTF_Font* font = TTF_OpenFont(path, 16)) return font;
    }
    return nullptr;
}

// The scale at which the window opens on the first display's desktop; 1 when SDL cannot tell its size.
int desktopScale() {
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return 1;
    return openingScale(mode.w, mode.h, kPictureWidth, kPictureHeight);
}

constexpr int kBarMargin = 4;
// The status line wraps to a second line rather than drop the keys that leave or save.
constexpr int kBarLines = 2;

// The largest area of the picture's shape that fits the window above the status bar, in whole
// multiples of width x height where one fits, centred.
ScreenLayout fitLayout(int windowWidth, int windowHeight, int width, int height, int barHeight) {
    return inWholeMultiples(layoutScreen(windowWidth, windowHeight, width, height, barHeight), width, height);
}

SDL_Rect rectOf(const Area& area) { return {area.left, area.top, area.width, area.height}; }

// A desktop answered, so a window was expected: the program goes on in the terminal or without a
// display, and says why rather than leave a person looking for the window.
std::nullptr_t noWindow(const char* why) {
    std::fprintf(stderr, "zorvane: the window could not be opened: %s\n", why);
    return nullptr;
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::open(const EmulatedAdapter& adapter, const TextScreen& screen) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return noWindow(SDL_GetError());
    if (const char* driver = SDL_GetCurrentVideoDriver(); !isRealDriver(driver)) {
        const std::string why =
            std::string("SDL reached no desktop, only its ") + (driver ? driver : "(none)") + " driver";
        SDL_Quit();
        return noWindow(why.c_str());
    }
    auto resources = std::make_unique<Resources>();
    const int scale = desktopScale();
    if (TTF_Init() == 0) {
        resources->font = openFont();
        resources->textFont = openFont();
    }
    if (resources->font != nullptr) {
        // The bar's text as large as 80 columns of it across the picture at the opening scale.
        fitFont(resources->font, 16 * scale, kPictureWidth * scale, std::numeric_limits<int>::max());
        TTF_SizeUTF8(resources->font, "M", &resources->cellWidth, &resources->cellHeight);
        resources->cellHeight = std::max(resources->cellHeight, TTF_FontLineSkip(resources->font));
        resources->barHeight = kBarLines * resources->cellHeight + kBarMargin;
    }
    resources->window =
        SDL_CreateWindow("Zorvane", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kPictureWidth * scale,
                         kPictureHeight * scale + resources->barHeight, SDL_WINDOW_RESIZABLE);
    if (resources->window != nullptr) resources->renderer = SDL_CreateRenderer(resources->window, -1, 0);
    if (resources->renderer == nullptr) {
        const std::string why = SDL_GetError();
        if (resources->window != nullptr) SDL_DestroyWindow(resources->window);
        SDL_Quit();
        return noWindow(why.c_str());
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
    if (sdl->textFont != nullptr) TTF_CloseFont(sdl->textFont);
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
    const bool graphics = adapter.inGraphicsMode();
    const ShownState shown{graphics, graphics ? adapter.changeCount() : screen.version(),
                           status != nullptr ? status->changes() : 0};
    if (gate.due({urgent, false, false, shown})) draw();
}

void SdlWindow::draw() {
    SDL_SetRenderDrawColor(sdl->renderer, 0, 0, 0, 255);
    SDL_RenderClear(sdl->renderer);
    if (adapter.inGraphicsMode()) {
        drawPicture();
        drawSelectedCell();
        drawStatus();
    } else {
        drawText();
        drawStatus();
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

namespace {

// A ring of the given thickness just inside the rectangle.
void fillRing(SDL_Renderer* renderer, const SDL_Rect& outside, int thickness) {
    const int inner = std::max(outside.h - 2 * thickness, 0);
    const SDL_Rect sides[] = {{outside.x, outside.y, outside.w, thickness},
                              {outside.x, outside.y + outside.h - thickness, outside.w, thickness},
                              {outside.x, outside.y + thickness, thickness, inner},
                              {outside.x + outside.w - thickness, outside.y + thickness, thickness, inner}};
    SDL_RenderFillRects(renderer, sides, 4);
}

}  // namespace

// A light ring with a dark one inside it, to be seen on any picture, each two window pixels thick
// or one picture pixel where those are shown larger.
void SdlWindow::drawSelectedCell() {
    if (status == nullptr || !status->status().selectedCell) return;
    const PictureRect cell = *status->status().selectedCell;
    const SDL_Rect& area = sdl->pictureArea;
    const int width = std::max(adapter.width(), 1), height = std::max(adapter.height(), 1);
    const int ring = std::max(2, area.w / width);
    SDL_Rect frame{area.x + cell.x0 * area.w / width, area.y + cell.y0 * area.h / height,
                   (cell.x1 - cell.x0) * area.w / width, (cell.y1 - cell.y0) * area.h / height};
    SDL_SetRenderDrawColor(sdl->renderer, 255, 255, 255, 255);
    fillRing(sdl->renderer, frame, ring);
    frame = {frame.x + ring, frame.y + ring, frame.w - 2 * ring, frame.h - 2 * ring};
    SDL_SetRenderDrawColor(sdl->renderer, 0, 0, 0, 255);
    fillRing(sdl->renderer, frame, ring);
}

void SdlWindow::drawStatus() {
    if (status == nullptr) return;
    if (sdl->font == nullptr || sdl->barHeight == 0) return;
    // The bar is the same in text mode, where the adapter has no picture size.
    int windowWidth = 0, windowHeight = 0;
    SDL_GetRendererOutputSize(sdl->renderer, &windowWidth, &windowHeight);
    const SDL_Rect bar =
        rectOf(fitLayout(windowWidth, windowHeight, kPictureWidth, kPictureHeight, sdl->barHeight).status);
    SDL_SetRenderDrawColor(sdl->renderer, 48, 48, 48, 255);
    SDL_RenderFillRect(sdl->renderer, &bar);
    const auto columns = static_cast<std::size_t>(std::max(bar.w / std::max(sdl->cellWidth, 1), 1));
    const int lineHeight = std::max(sdl->cellHeight, 1);
    const auto maxLines = static_cast<std::size_t>(std::clamp((bar.h - kBarMargin) / lineHeight, 1, kBarLines));
    const std::vector<std::string> lines = statusLines(status->status(), columns, maxLines);
    // The lines drawn, centred in the bar together.
    int top = bar.y + (bar.h - static_cast<int>(lines.size()) * lineHeight) / 2;
    for (const std::string& text : lines) {
        SDL_Surface* surface = TTF_RenderUTF8_Blended(sdl->font, text.c_str(), SDL_Color{224, 224, 224, 255});
        if (surface == nullptr) return;
        SDL_Texture* texture = SDL_CreateTextureFromSurface(sdl->renderer, surface);
        const SDL_Rect at{bar.x + kBarMargin / 2, top + (lineHeight - surface->h) / 2, surface->w, surface->h};
        SDL_FreeSurface(surface);
        if (texture == nullptr) return;
        SDL_RenderCopy(sdl->renderer, texture, nullptr, &at);
        SDL_DestroyTexture(texture);
        top += lineHeight;
    }
}

namespace {

// Sizes the text screen's font for the area it is shown in.
void sizeTextFont(SdlWindow::Resources& sdl, const SDL_Rect& area) {
    fitFont(sdl.textFont, area.h / TextScreen::kRows + 1, area.w, area.h);
    int height = 0;
    TTF_SizeUTF8(sdl.textFont, "M", &sdl.textCellWidth, &height);
    sdl.textLineSkip = std::max(height, TTF_FontLineSkip(sdl.textFont));
    sdl.textArea = area;
}

}  // namespace

// The text screen drawn at the size it is shown: the font is sized so that 80 columns and 25 rows
// fill the picture's area, and the text is rendered there pixel for pixel, never scaled.
void SdlWindow::drawText() {
    if (sdl->textFont == nullptr) return;
    int windowWidth = 0, windowHeight = 0;
    SDL_GetRendererOutputSize(sdl->renderer, &windowWidth, &windowHeight);
    const SDL_Rect area =
        rectOf(fitLayout(windowWidth, windowHeight, kPictureWidth, kPictureHeight, sdl->barHeight).picture);
    if (area.w != sdl->textArea.w || area.h != sdl->textArea.h) sizeTextFont(*sdl, area);
    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, area.w, area.h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (canvas == nullptr) return;
    SDL_FillRect(canvas, nullptr, SDL_MapRGB(canvas->format, 0, 0, 0));
    const int left = (area.w - TextScreen::kColumns * sdl->textCellWidth) / 2;
    const int rowHeight = area.h / TextScreen::kRows;
    const int lineTop = (rowHeight - sdl->textLineSkip) / 2;
    const SDL_Color grey{192, 192, 192, 255};
    for (int r = 0; r < TextScreen::kRows; ++r) {
        std::string line = screen.row(r);
        for (char& c : line) {
            if (static_cast<unsigned char>(c) >= 0x80 || static_cast<unsigned char>(c) < 32) c = '?';
        }
        if (line.find_first_not_of(' ') == std::string::npos) continue;
        SDL_Surface* text = TTF_RenderUTF8_Blended(sdl->textFont, line.c_str(), grey);
        if (text == nullptr) continue;
        SDL_Rect at{left, r * rowHeight + lineTop, text->w, text->h};
        SDL_BlitSurface(text, nullptr, canvas, &at);
        SDL_FreeSurface(text);
    }
    const int cursorHeight = std::max(2, sdl->textLineSkip / 8);
    SDL_Rect cursor{left + screen.cursorColumn() * sdl->textCellWidth,
                    screen.cursorRow() * rowHeight + lineTop + sdl->textLineSkip - cursorHeight - 1, sdl->textCellWidth,
                    cursorHeight};
    SDL_FillRect(canvas, &cursor, SDL_MapRGB(canvas->format, 192, 192, 192));
    SDL_Texture* texture = SDL_CreateTextureFromSurface(sdl->renderer, canvas);
    SDL_FreeSurface(canvas);
    if (texture == nullptr) return;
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
