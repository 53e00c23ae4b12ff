// Drives the whole program through the scripted platform with an arbitrary byte string: key codes,
// typed lines for the file-name prompt and key arrival times that interrupt drawings.
//
// Input format, byte by byte:
//   0xF0 n     the following keys arrive n polls later than the one before (n one byte, times 64)
//   0xF1 k c   a typed line for the file-name prompt: a length code k (0 to 250 as given; 251: 255,
//              252: 256, 253: 100,000 characters) of the character c, with a '/' in the middle
//   0xF2 ...   a typed line of the bytes that follow, up to the next 0xF2 or the end
//   any other  one key code; 0xF3 to 0xFF are taken as keys too when they stand alone at the end
// At the end of the script a key is always waiting, like the end of piped input, so every drawing
// and the automatic loop end and the program quits.

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/random.h"
#include "picture/video.h"
#include "platform/scripted/scripted_platform.h"
#include "workspace/program.h"

namespace {

std::size_t lengthOf(std::uint8_t code) {
    switch (code) {
        case 251: return 255;
        case 252: return 256;
        case 253: return 100000;
        default: return code;
    }
}

void script(ScriptedKeyboard& keyboard, const std::uint8_t* data, std::size_t size) {
    long arrival = 0;
    for (std::size_t i = 0; i < size; ++i) {
        const std::uint8_t byte = data[i];
        if (byte == 0xF0 && i + 1 < size) {
            arrival += 64L * data[++i];
            continue;
        }
        if (byte == 0xF1 && i + 2 < size) {
            std::string line(lengthOf(data[i + 1]), static_cast<char>(data[i + 2]));
            if (!line.empty()) line[line.size() / 2] = '/';
            keyboard.addLine(std::move(line));
            i += 2;
            continue;
        }
        if (byte == 0xF2) {
            std::string line;
            while (i + 1 < size && data[i + 1] != 0xF2) line.push_back(static_cast<char>(data[++i]));
            keyboard.addLine(std::move(line));
            continue;
        }
        keyboard.addKey(byte, arrival);
    }
    keyboard.endLikeAPipe();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 4096) return 0;  // Longer scripts only take longer; make fuzz keeps them under 512.
    ScriptedKeyboard keyboard;
    RecordingConsole console;
    ScriptedClock clock;
    MemoryFileSystem files;
    // One adapter for the whole run, put back to its state at start by a copy into its memory.
    static const EmulatedAdapter atStart;
    static EmulatedAdapter adapter;
    adapter = atStart;
    const PlatformInstallation installation(Platform{&console, &keyboard, &clock, &files, &adapter});
    resetVideoLayer();
    videoLayer.drawsPixels = false;  // The pictures decide nothing that follows; W's export is still computed.
    seedRandom(1);
    keyboard.addKey(' ');
    script(keyboard, data, size);
    runProgram();
    return 0;
}
