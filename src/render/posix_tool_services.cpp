#include "render/posix_tool_services.h"

#include "platform/posix/replacing_file.h"
#include "platform/posix/standard_output_file.h"
#include "platform/posix/standard_streams.h"
#include "platform/posix/whole_file.h"

namespace {

class ReplacingOutput final : public ToolOutput {
public:
    explicit ReplacingOutput(const std::string& path) : file(path) {}
    bool isOpen() const override { return file.isOpen(); }
    void write(std::string_view bytes) override { file.write(bytes); }
    void flush() override { file.flush(); }
    bool finish() override { return file.commit(); }
    const std::string& error() const override { return file.error(); }

private:
    ReplacingFile file;
};

class StandardOutput final : public ToolOutput {
public:
    bool isOpen() const override { return file.isOpen(); }
    void write(std::string_view bytes) override { file.write(bytes); }
    void flush() override { file.flush(); }
    bool finish() override { return file.finish(); }
    const std::string& error() const override { return file.error(); }

private:
    StandardOutputFile file;
};

}  // namespace

WholeFile PosixToolServices::readFile(const std::string& path, std::size_t maxBytes) {
    return readWholeFile(path, maxBytes);
}

WholeFile PosixToolServices::readStandardInput(std::size_t maxBytes) { return ::readStandardInput(maxBytes); }

std::unique_ptr<ToolOutput> PosixToolServices::createOutput(const std::string& path) {
    return std::make_unique<ReplacingOutput>(path);
}

std::unique_ptr<ToolOutput> PosixToolServices::standardOutput() { return std::make_unique<StandardOutput>(); }

void PosixToolServices::writeStandardOutput(std::string_view bytes) { ::writeStandardOutput(bytes); }

void PosixToolServices::writeStandardError(std::string_view bytes) { ::writeStandardError(bytes); }

bool PosixToolServices::standardErrorIsTerminal() { return ::standardErrorIsTerminal(); }
