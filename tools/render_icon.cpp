// Renders the program's icon: a fixed tree drawn by the program's own drawing code through its
// colour-cube palette, written as a binary PPM image on standard output (tools/make_pictures.sh
// turns it into PNG).

#include <cstdio>

#include "picture/palette.h"
#include "picture/render.h"
#include "picture/video.h"
#include "platform/frame.h"
#include "platform/scripted/scripted_platform.h"
#include "tree/build.h"

int main() {
    constexpr int kSize = 128;
    ScriptedPlatform machine;
    VideoLayer video(machine.adapter);
    setVideoMode(video, kMode640x480);
    loadRgbPalette(machine.adapter);
    // ((abs(X) * Y) / 7) ^ (X * X + Y * Y) / 37: rings crossed by a bow.
    using namespace make;
    Node* bow = binary<Divide>(binary<Multiply>(unary<Absolute>(x()), y()), number(7));
    Node* rings = binary<Divide>(binary<Plus>(binary<Multiply>(x(), x()), binary<Multiply>(y(), y())), number(37));
    const std::unique_ptr<Tree> icon = make::tree(binary<XOr>(bow, rings));
    drawTree(*icon, 0, 0, kSize, kSize, video, machine.keyboard);
    std::printf("P6\n%d %d\n255\n", kSize, kSize);
    const Frame frame = frameOf(machine.adapter);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const Rgb colour = frame.colours[frame.pixels[static_cast<std::size_t>(y) * frame.width + x]];
            const unsigned char rgb[3] = {colour.red, colour.green, colour.blue};
            std::fwrite(rgb, 1, 3, stdout);
        }
    }
    return 0;
}
