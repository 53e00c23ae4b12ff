#pragma once

#include "platform/monotonic_clock.h"
#include "render/tool_services.h"

// zorvane-render's services from the POSIX tool code: files read whole, outputs written to a
// temporary file beside their name and renamed into place, the standard streams.
class PosixToolServices final : public ToolServices {
public:
    WholeFile readFile(const std::string& path, std::size_t maxBytes) override;
    WholeFile readStandardInput(std::size_t maxBytes) override;
    std::unique_ptr<ToolOutput> createOutput(const std::string& path) override;
    std::unique_ptr<ToolOutput> standardOutput() override;
    void writeStandardOutput(std::string_view bytes) override;
    void writeStandardError(std::string_view bytes) override;
    bool standardErrorIsTerminal() override;
    double seconds() override { return static_cast<double>(clock.milliseconds()) / 1000; }

private:
    MonotonicClock clock;
};
