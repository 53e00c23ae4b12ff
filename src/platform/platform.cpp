#include "platform/platform.h"

namespace {

class SilentConsole final : public Console {
public:
    void write(std::string_view) override {}
    void flush() override {}
};

class NoKeyboard final : public Keyboard {
public:
    std::uint8_t waitKey() override { return kEndOfInputKey; }
    bool keyWaiting() override { return false; }
    std::string readWord(std::size_t) override { return {}; }
};

class StoppedClock final : public Clock {
public:
    std::int32_t hundredths() override { return 0; }
    std::int64_t milliseconds() override { return 0; }
};

class NoFiles final : public FileSystem {
public:
    std::unique_ptr<NewFile> create(const std::string&, FileKind) override {
        return std::make_unique<RefusedFile>("No file system");
    }
    bool exists(const std::string&) override { return false; }
};

class NoVideo final : public VideoBios {
public:
    void setMode(std::int32_t) override {}
    void interrupt10(std::uint16_t, std::uint16_t, std::uint16_t) override {}
    void storeByte(std::uint32_t, std::uint8_t) override {}
    void setPaletteEntry(std::int32_t, std::uint32_t) override {}
};

class UnshownStatusLine final : public StatusLine {
public:
    void report(const Status&) override {}
};

SilentConsole silentConsole;
NoKeyboard noKeyboard;
StoppedClock stoppedClock;
NoFiles noFiles;
NoVideo noVideo;
UnshownStatusLine unshownStatus;
Platform installed{&silentConsole, &noKeyboard, &stoppedClock, &noFiles, &noVideo, &unshownStatus};

}  // namespace

StatusLine* unshownStatusLine() { return &unshownStatus; }

Platform& platform() { return installed; }

PlatformInstallation::PlatformInstallation(const Platform& services) : previous(installed) { installed = services; }

PlatformInstallation::~PlatformInstallation() { installed = previous; }
