#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// An output file stream. One that failed to open ignores every write.
class OutputFile {
public:
    virtual ~OutputFile();
    virtual bool isOpen() const = 0;
    virtual void write(std::string_view bytes) = 0;
    virtual void flush() = 0;

    void writeByte(std::uint8_t byte);
    void writeNumber(std::int32_t number);  // Signed decimal.
    void endLine();                         // A line end (CR LF in a text stream), then flush.
};

// The stream of a file that could not be opened.
class ClosedFile final : public OutputFile {
public:
    bool isOpen() const override { return false; }
    void write(std::string_view) override {}
    void flush() override {}
};

// Output files opened by name. New files get the permission bits 0644; closing is destruction.
class FileSystem {
public:
    virtual ~FileSystem();
    // Text: created, or emptied when it exists. A symbolic link of that name is not followed: it
    // counts as a file that cannot be written, so a link planted beside the program's files cannot
    // make it truncate another file.
    virtual std::unique_ptr<OutputFile> createText(const std::string& name) = 0;
    // Binary: opens only when no file of that name exists.
    virtual std::unique_ptr<OutputFile> createNewBinary(const std::string& name) = 0;
    // Whether something has that name: a file, a folder, or a link, even one that leads nowhere.
    virtual bool exists(const std::string& name) = 0;
};
