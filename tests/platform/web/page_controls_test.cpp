#include "platform/web/page_controls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scripted/scripted_platform.h"
#include "platform/status_line.h"
#include "workspace/program.h"

namespace {

// A display that, as the page's does, makes the buttons for the status line's prompt whenever a
// wait begins (an urgent present); a run of the same buttons is kept once.
class ButtonsAtWaits final : public Display {
public:
    explicit ButtonsAtWaits(const KeptStatusLine& line) : status(line) {}
    void modeSet(std::int32_t) override {}
    void present(bool urgent) override {
        if (!urgent) return;
        std::string buttons = pageButtons(status.status().prompt);
        if (seen.empty() || seen.back() != buttons) seen.push_back(std::move(buttons));
    }
    void close() override {}

    std::vector<std::string> seen;

private:
    const KeptStatusLine& status;
};

// The real program on the scripted platform, with a status line that is shown and a keyboard
// that presents on the display above before each wait.
struct PageRun {
    ScriptedPlatform machine;
    KeptStatusLine status;
    ButtonsAtWaits display{status};
    SourceKeyboard keyboard{machine.keys, display, machine.console, machine.clock};

    std::vector<std::string> buttonsAtWaits(std::string_view keys) {
        machine.keys.type(keys);
        machine.keys.endWhenUsedUp();
        Platform services{machine.console, keyboard, machine.clock, machine.files, machine.adapter, &status};
        runProgram(services);
        return display.seen;
    }
};

constexpr const char* kKeypad = "7\t7\n8\t8\n9\t9\n4\t4\n5\t5\n6\t6\n1\t1\n2\t2\n3\t3\n";

std::string textMenu(const char* mutate) {
    return std::string(kKeypad) + "m\tM\t" + mutate + "\nq\tQ\tquit\nn\tN\tnew\nr\tR\tseed\ng\tG\tgraphics\n" +
           "d\tD\tshow\no\tO\toptions\nw\tW\twrite\n";
}

}  // namespace

// Each menu and prompt of the real program offers its own keys as buttons, each sending its key
// as a keydown names it, labelled key first; the digits come as a keypad.
TEST(PageControls, EachPromptOfTheProgramOffersItsKeys) {
    PageRun run;
    // Through the banner, the palette menu, the mutation-type menu (breed), the typed file name,
    // a shown tree, graphics mode and A, which the key after it stops; then Q.
    const std::vector<std::string> seen = run.buttonsAtWaits(" op4 oug ofname\nd gax q");
    const std::string options = "p\tP\tpalette\nf\tF\tfile name\nu\tU\tmutation\n";
    const std::vector<std::string> expected = {
        " \tSpace\tgo on\n",
        textMenu("mutate"),
        options,
        "g\tG\tgrey\n4\t4\tbands\nr\tR\tcube\n",
        textMenu("mutate"),
        options,
        "p\tP\tpoint\na\tA\tadd\ns\tS\tsubtract\nr\tR\trandom\ng\tG\tbreed\n",
        textMenu("breed"),
        options,
        "Enter\tEnter\tuse the name\n",
        textMenu("breed"),
        " \tSpace\tgo on\n",
        textMenu("breed"),
        std::string("p\tP\tgrid\nd\tD\tfull\n") + kKeypad + "m\tM\tbreed\na\tA\tauto\nw\tW\texport\nt\tT\ttext\n" +
            "q\tQ\tquit\nn\tN\tnew\nr\tR\tseed\n",
        " \tSpace\tstop\n",
        textMenu("breed"),
    };
    ASSERT_EQ(seen.size(), expected.size());
    for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], expected[i]) << "at wait " << i;
    EXPECT_EQ(run.machine.keysUnread(), 0u);
}

// A prompt's buttons follow its keys alone: what the text screen shows has no part in them.
TEST(PageControls, ButtonsAreMadeFromThePromptsKeys) {
    struct Case {
        Prompt prompt;
        const char* buttons;
    };
    const Case cases[] = {
        {{PromptKind::anyKey, {{' ', ' ', "go on"}}}, " \tSpace\tgo on\n"},
        {{PromptKind::line, {{'\r', '\r', "use the name"}}}, "Enter\tEnter\tuse the name\n"},
        {{PromptKind::choice, {{'4', '6', "pick"}, {'X', 'X', "cross"}}}, "4\t4\n5\t5\n6\t6\nx\tX\tcross\n"},
        {{PromptKind::choice, {}}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(pageButtons(c.prompt), c.buttons);
}
