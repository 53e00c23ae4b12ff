/*
 * Runs the whole renderer inside the test process against a machine kept in memory, so that a test
 * can set up the files, the standard input and the write errors it wants. Arguments and a
 * MemoryTool go into runRenderer; the exit status comes back, and the tool holds what was written
 * and reported. An output gathers its bytes privately and turns into a file when it is finished,
 * which lets the tests tell a completed output from an abandoned one.
 */
#include "render/renderer.h"

#include <gtest/gtest.h>

#include <map>

#include "render/tool_services.h"

namespace {

// The renderer's machine in memory: files by name, outputs that appear under their name only when
// finished (or fail to, when their name is in failing), standard output and error as text.
class MemoryTool final : public ToolServices {
public:
    // Holds a reference to the tool that created it, so it must not outlive that tool.
    class Output final : public ToolOutput {
    public:
        Output(MemoryTool& tool, std::string path) : owner(tool), name(std::move(path)) {}
        // Opening always succeeds here; a name listed in failing makes trouble in finish, not
        // before.
        bool isOpen() const override { return true; }
        void write(std::string_view bytes) override { bytes_.append(bytes); }
        void flush() override {}
        // On failure the reason is kept for error() and files stays untouched, so the output never
        // appears. On success the gathered bytes replace any earlier file of that name.
        bool finish() override {
            if (owner.failing.count(name) != 0) {
                failure = owner.failing.at(name);
                return false;
            }
            owner.files[name] = bytes_;
            return true;
        }
        const std::string& error() const override { return failure; }

    private:
        MemoryTool& owner;
        std::string name;
        std::string bytes_;
        std::string failure;
    };

    WholeFile readFile(const std::string& path, std::size_t) override {
        // Looked up with find because operator[] would add an empty file for a missing name, and
        // the test would then count it as written.
        const auto found = files.find(path);
        if (found == files.end()) return {false, {}, "No such file or directory"};
        return {true, found->second, {}};
    }
    WholeFile readStandardInput(std::size_t) override { return {true, input, {}}; }
    std::unique_ptr<ToolOutput> createOutput(const std::string& path) override {
        return std::make_unique<Output>(*this, path);
    }
    // An image sent to standard output ends up in files under this name, apart from the text
    // collected in out.
    std::unique_ptr<ToolOutput> standardOutput() override { return std::make_unique<Output>(*this, "(stdout)"); }
    void writeStandardOutput(std::string_view bytes) override { out.append(bytes); }
    void writeStandardError(std::string_view bytes) override { err.append(bytes); }
    bool standardErrorIsTerminal() override { return false; }
    // The clock stands still, so no result can depend on how long a run takes.
    double seconds() override { return 0; }

    std::map<std::string, std::string> files;
    std::map<std::string, std::string> failing;  // Output name, and why it cannot be written.
    std::string input, out, err;
};

constexpr const char* kTree = "[Tree1]\r\n((var[0]^var[1]));\r\n";

}  // namespace

// The render library reaches the machine only through the services it is handed: what it reads,
// writes and reports all goes through them.
TEST(Renderer, WorksThroughTheServicesItIsGiven) {
    // outStart is just the beginning of the expected standard output; left empty, it demands that
    // nothing at all is written there.
    struct Case {
        const char* label;
        std::vector<std::string> arguments;
        int status;
        std::vector<std::string> written;  // Files that exist afterwards besides the tree files.
        std::string err;
        std::string outStart;
    };
    const Case cases[] = {
        {"one Targa", {"--size", "8x4", "-o", "a.tga", "t.pt"}, 0, {"a.tga"}, "", ""},
        {"standard input's tape on standard output", {"--tape", "-"}, 0, {}, "", "-:\n"},
        {"a file that is not there",
         {"--size", "8x4", "-o", "a.tga", "none.pt"},
         2,
         {},
         "zorvane-render: none.pt: cannot read: No such file or directory\n",
         ""},
        {"an output that cannot be finished",
         {"--size", "8x4", "-o", "full.tga", "t.pt"},
         1,
         {},
         "zorvane-render: full.tga: cannot write: No space left on device\n",
         ""},
    };
    for (const Case& c : cases) {
        // A fresh tool for each case keeps files and messages of one run out of the next.
        MemoryTool tool;
        tool.files["t.pt"] = kTree;
        tool.input = kTree;
        tool.failing["full.tga"] = "No space left on device";
        EXPECT_EQ(runRenderer(c.arguments, tool), c.status) << c.label;
        EXPECT_EQ(tool.err, c.err) << c.label;
        EXPECT_EQ(tool.out.substr(0, c.outStart.size()), c.outStart) << c.label;
        // Needed beside the prefix check, since an empty prefix matches any text.
        EXPECT_EQ(tool.out.empty(), c.outStart.empty()) << c.label;
        // With the input gone, what remains was written by the run. The map yields names in sorted
        // order, so a row with several outputs must list them sorted.
        tool.files.erase("t.pt");
        std::vector<std::string> written;
        for (const auto& [name, bytes] : tool.files) written.push_back(name);
        EXPECT_EQ(written, c.written) << c.label;
    }
    MemoryTool tool;
    tool.files["t.pt"] = kTree;
    ASSERT_EQ(runRenderer({"--size", "8x4", "-o", "a.tga", "t.pt"}, tool), 0);
    // For 8x4 pixels that is 18 + 96 = 114 bytes.
    EXPECT_EQ(tool.files["a.tga"].size(), 18u + 3 * 8 * 4) << "the header and three bytes a pixel";
    ASSERT_EQ(runRenderer({"--version"}, tool), 0);
    EXPECT_EQ(tool.out.rfind("zorvane-render ", 0), 0u) << tool.out;
}
