#include "platform/word_splitter.h"

namespace {
constexpr const char* kWhiteSpace = " \t\n\r\v\f";
}

std::string WordSplitter::nextWord(std::size_t maxLength, const LineSource& readLine) {
    for (;;) {
        const auto start = pending.find_first_not_of(kWhiteSpace);
        if (start != std::string::npos) {
            const auto end = pending.find_first_of(kWhiteSpace, start);
            std::string word = pending.substr(start, end == std::string::npos ? std::string::npos : end - start);
            pending.erase(0, end == std::string::npos ? pending.size() : end);
            if (word.size() > maxLength) word.resize(maxLength);
            return word;
        }
        std::optional<std::string> line = readLine();
        if (!line) {
            pending.clear();
            return {};
        }
        pending = std::move(*line);
    }
}
