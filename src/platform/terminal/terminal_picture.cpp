#include "platform/terminal/terminal_picture.h"

#include "platform/terminal/half_block_encoder.h"
#include "platform/terminal/kitty_encoder.h"
#include "platform/terminal/sixel_encoder.h"

namespace {

constexpr int kPaletteSize = 256;

TerminalPicture halfBlocksFor(std::string_view colourTerm) {
    const bool trueColour = colourTerm == "truecolor" || colourTerm == "24bit";
    return trueColour ? TerminalPicture::halfBlocksTrueColour : TerminalPicture::halfBlocks256;
}

}  // namespace

TerminalPicture choosePicture(const TerminalTraits& traits) {
    if (traits.requested == "kitty") return TerminalPicture::kittyGraphics;
    if (traits.requested == "sixel") return TerminalPicture::sixel;
    if (traits.requested == "blocks") return halfBlocksFor(traits.colourTerm);
    if (!traits.knowsCellSize) return halfBlocksFor(traits.colourTerm);
    const bool kittyByName = !traits.multiplexer && (traits.kittyWindow || traits.term == "xterm-kitty");
    if (traits.answersKitty || kittyByName) return TerminalPicture::kittyGraphics;
    const bool enoughRegisters = traits.colourRegisters == 0 || traits.colourRegisters >= kPaletteSize;
    if (traits.answersSixel && enoughRegisters) return TerminalPicture::sixel;
    return halfBlocksFor(traits.colourTerm);
}

bool insideMultiplexer(std::string_view term, bool tmuxSet, bool screenSet) {
    return tmuxSet || screenSet || term.starts_with("screen") || term.starts_with("tmux");
}

std::unique_ptr<PictureEncoder> makePictureEncoder(TerminalPicture picture) {
    switch (picture) {
        case TerminalPicture::kittyGraphics: return std::make_unique<KittyEncoder>();
        case TerminalPicture::sixel: return std::make_unique<SixelEncoder>();
        case TerminalPicture::halfBlocksTrueColour: return std::make_unique<HalfBlockEncoder>(true);
        case TerminalPicture::halfBlocks256: return std::make_unique<HalfBlockEncoder>(false);
    }
    return nullptr;
}
