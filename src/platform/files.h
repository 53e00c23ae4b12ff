#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/decimal.h"

// An output file stream. One that failed to open ignores every write.
class OutputFile {
public:
    virtual ~OutputFile() = default;
    virtual bool isOpen() const = 0;
    virtual void write(std::string_view bytes) = 0;
    virtual void flush() = 0;

    void writeByte(std::uint8_t byte) {
        const char c = static_cast<char>(byte);
        write(std::string_view(&c, 1));
    }
    // Signed decimal.
    void writeNumber(std::int32_t number) {
        std::string digits;
        appendDecimal(digits, number);
        write(digits);
    }
    // A line end (CR LF in a text stream), then flush.
    void endLine() {
        write("\n");
        flush();
    }
};

// A file's whole content read by name, or the system's text for why it could not be read.
struct WholeFile {
    bool read;
    std::string content;  // When read.
    std::string error;    // When not, such as "No such file or directory".
};

// How giving a new file its name ended.
struct FileResult {
    enum class Kind : std::uint8_t {
        written,  // The file is whole under its name.
        taken,    // Something has the name already (only when claiming); the file waits for another.
        refused,  // The file or the name could not be created (no such folder, no permission, a folder
                  // or a symbolic link of that name), as when a file fails to open.
        failed,   // Its bytes could not all be written (a full disk, the file-size limit); the name
                  // was not touched.
    };
    Kind kind;
    std::string error;  // Unless written: the system's text, such as "No space left on device".

    bool operator==(const FileResult&) const = default;
};

enum class FileKind : std::uint8_t {
    text,    // Every line end written as CR LF.
    binary,  // The bytes unchanged.
};

enum class Placement : std::uint8_t {
    replace,  // Takes the name from whatever has it: the name is replaced, never written through, so a
              // FIFO is not waited on and a hard link's other names keep their content. A symbolic
              // link or a folder of that name is left alone: the name is refused.
    claim,    // Takes the name only when nothing has it: a file, a folder or a link, even one that
              // leads nowhere, makes it taken.
};

// A file being written. Its bytes go to a temporary file beside the name it was created for, and
// appear under a name only whole, when it is placed; dropped unplaced (or on any way out of the
// program meanwhile) it leaves nothing behind. One that could not be created, or whose writing
// failed, ignores later writes and is never placed.
class NewFile : public OutputFile {
public:
    // Gives the file its name. Once written it takes no more bytes and no other name; after any other
    // result it may be placed again (the next numbered name, say).
    virtual FileResult place(const std::string& name, Placement how) = 0;
};

// A file that could not be created: it ignores every write, and every placement is refused for the
// reason it was given.
class RefusedFile final : public NewFile {
public:
    explicit RefusedFile(std::string why) : reason(std::move(why)) {}
    bool isOpen() const override { return false; }
    void write(std::string_view) override {}
    void flush() override {}
    FileResult place(const std::string&, Placement) override { return {FileResult::Kind::refused, reason}; }

private:
    std::string reason;
};

// Output files made by name. New files get the permission bits 0644.
class FileSystem {
public:
    virtual ~FileSystem() = default;
    // A new file meant for name (it need not be placed under that name, but in the same folder).
    virtual std::unique_ptr<NewFile> create(const std::string& name, FileKind kind) = 0;
    // Whether something has that name: a file, a folder, or a link, even one that leads nowhere.
    virtual bool exists(const std::string& name) = 0;
};
