#pragma once

#include <functional>
#include <optional>
#include <string>

// Splits typed lines into white-space-delimited words for the file-name prompt. What follows a word
// on its line stays pending and is taken by the next call before any new line is read.
class WordSplitter {
public:
    // Gives the next typed line without its line end, or nothing at the end of input.
    using LineSource = std::function<std::optional<std::string>()>;

    // The next word, cut to maxLength characters (the rest of an over-long word is dropped); empty
    // lines are skipped; empty at the end of input.
    std::string nextWord(std::size_t maxLength, const LineSource& readLine);

private:
    std::string pending;
};
