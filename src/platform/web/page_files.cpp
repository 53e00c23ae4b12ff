#include "platform/web/page_files.h"

#include <emscripten.h>

namespace {

EM_JS(void, offerDownload, (const char* name), {
    const fileName = UTF8ToString(name);
    Module.page.fileFinished(fileName, FS.readFile(fileName));
});

// A file that is offered for download once it is written under its name.
class OfferedFile final : public NewFile {
public:
    explicit OfferedFile(std::unique_ptr<NewFile> file) : written(std::move(file)) {}

    bool isOpen() const override { return written->isOpen(); }
    void write(std::string_view bytes) override { written->write(bytes); }
    void flush() override { written->flush(); }
    FileResult place(const std::string& name, Placement how) override {
        FileResult result = written->place(name, how);
        if (result.kind == FileResult::Kind::written) offerDownload(name.c_str());
        return result;
    }

private:
    std::unique_ptr<NewFile> written;
};

}  // namespace

std::unique_ptr<NewFile> PageFileSystem::create(const std::string& name, FileKind kind) {
    return std::make_unique<OfferedFile>(files.create(name, kind));
}
