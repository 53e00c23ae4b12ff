// Drives the whole program through the scripted platform, the program's own keyboard over scripted
// keys, with an arbitrary byte string: key codes, typed lines for the file-name prompt and key
// arrival times that interrupt drawings.
//
// Input format, byte by byte:
//   0xF0 n     the following keys arrive n x 16 ms later than the one before (n one byte); a poll
//              of the keyboard is a millisecond of the scripted clock, and a drawing polls on 16
//              rows of every 32, so a pause can stop it at any of those runs, and one of 4 s lets
//              the whole grid (720 polls) be drawn some five times over in the automatic loop
//   0xF1 k c   a typed line for the file-name prompt: a length code k (0 to 250 as given; 251: 255,
//              252: 256, 253: 1,024 characters), the character c and then tildes, with a '/' in the
//              middle. A line that arrives where no prompt waits is read as commands, and a line of
//              one command key (a thousand exports, or two hundred new sets of trees) took a
//              hundred times the usual run, while no menu takes a tilde. Longer lines are left to
//              the line editor's tests
//   0xF2 ...   a typed line of the bytes that follow, up to the next 0xF2 or the end
//   0xF3       from here on lines are read as someone types them, edited and echoed
//   any other  one key code, a 0 and the code after it one named key; 0xF0 and 0xF1 are taken as
//              keys too when their operands are missing at the end
// Typed lines are keys like the others, ended by a line feed. At the end of the script a key is
// always waiting, as at the end of piped input, so every drawing and the automatic loop end and
// the program quits.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/random.h"
#include "picture/video.h"
#include "platform/console.h"
#include "platform/display.h"
#include "platform/emulated_adapter.h"
#include "platform/platform.h"
#include "platform/scripted/memory_files.h"
#include "platform/scripted/scripted_clock.h"
#include "platform/scripted/scripted_key_source.h"
#include "platform/source_keyboard.h"
#include "workspace/program.h"
#include "workspace/workspace.h"

namespace {

std::size_t lengthOf(std::uint8_t code) {
    switch (code) {
        case 251: return 255;
        case 252: return 256;
        case 253: return 1024;
        default: return code;
    }
}

void typeLine(ScriptedKeySource& keys, const std::string& line, std::int64_t inMs) {
    keys.type(line, inMs);
    keys.type("\n", inMs);
}

void script(ScriptedKeySource& keys, const std::uint8_t* data, std::size_t size) {
    std::int64_t inMs = 0;
    for (std::size_t i = 0; i < size; ++i) {
        const std::uint8_t byte = data[i];
        if (byte == 0xF0 && i + 1 < size) {
            inMs += 16 * data[++i];
            continue;
        }
        if (byte == 0xF1 && i + 2 < size) {
            std::string line(lengthOf(data[i + 1]), '~');
            if (!line.empty()) {
                line[0] = static_cast<char>(data[i + 2]);
                line[line.size() / 2] = '/';
            }
            typeLine(keys, line, inMs);
            i += 2;
            continue;
        }
        if (byte == 0xF2) {
            std::string line;
            while (i + 1 < size && data[i + 1] != 0xF2) line.push_back(static_cast<char>(data[++i]));
            typeLine(keys, line, inMs);
            continue;
        }
        if (byte == 0xF3) {
            keys.setInteractive(true);
            continue;
        }
        if (byte == 0 && i + 1 < size) {
            keys.add(Key{0, data[++i]}, inMs);
            continue;
        }
        keys.add(characterKey(byte), inMs);
    }
    keys.endWhenUsedUp();
}

// Counts what the program writes: a long script writes megabytes (the menu after every key).
class CountingConsole final : public Console {
public:
    void write(std::string_view text) override { bytes += text.size(); }
    void flush() override {}

    std::size_t bytes = 0;
};

// The scripted platform of one run, as the tests build it, except that the video adapter (a
// megabyte of memory) is made once and reset for each run, the console and written files keep no
// contents, and the key source keeps no timeouts.
struct Machine {
    explicit Machine(EmulatedAdapter& adapter) : video(adapter) {}
    Platform services() { return Platform{console, keyboard, clock, files, video}; }

    CountingConsole console;
    ScriptedClock clock;
    ScriptedKeySource keys{clock};
    NullDisplay display;
    SourceKeyboard keyboard{keys, display, console, clock};
    MemoryFileSystem files{false};
    EmulatedAdapter& video;
};

}  // namespace

// Every run grows nine trees node by node and walks them with stacks of a thousand entries, so the
// allocator's costs lead. Recording thirty frames for each allocation took a third of the time: a
// report still names the allocating function and its callers, and ASAN_OPTIONS asks for more when
// a crash is reproduced. Filling each new block with a pattern and keeping 256 MB of freed blocks
// in quarantine touched fresh memory at every walk; a quarantine of 16 MB still holds the blocks
// of some two thousand walks.
extern "C" const char* __asan_default_options() {
    return "malloc_context_size=4:max_malloc_fill_size=0:quarantine_size_mb=16";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 4096) return 0;  // Longer scripts only take longer; make fuzz keeps them under 512.
    static EmulatedAdapter adapter;
    adapter.reset();
    Machine machine(adapter);
    machine.keys.keepTimeouts(false);
    seedRandom(1);
    machine.keys.type(" ");
    script(machine.keys, data, size);
    // The whole run, as runProgram makes it, except that the pictures decide nothing that follows
    // and W's file keeps no contents here: W still writes it row by row, with its progress mark.
    Workspace workspace(machine.services());
    workspace.video.drawsPixels = false;
    startUp(workspace);
    runCommandLoop(workspace);
    shutDown(workspace);
    return 0;
}
