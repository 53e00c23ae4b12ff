#include "platform/terminal/terminal_replies.h"

#include <algorithm>
#include <charconv>
#include <vector>

namespace {

constexpr char kEscape = '\x1b';

std::vector<int> numbersOf(std::string_view parameters) {
    std::vector<int> numbers;
    std::size_t at = 0;
    while (at <= parameters.size()) {
        const std::size_t end = std::min(parameters.find(';', at), parameters.size());
        int number = 0;
        std::from_chars(parameters.data() + at, parameters.data() + end, number);
        numbers.push_back(number);
        at = end + 1;
    }
    return numbers;
}

// A control sequence that answers one of the questions; false for any other, such as a key.
bool takeControlReply(std::string_view parameters, char finalByte, TerminalReplies& replies) {
    const bool isPrivate = !parameters.empty() && parameters.front() == '?';
    const std::vector<int> numbers = numbersOf(isPrivate ? parameters.substr(1) : parameters);
    if (isPrivate && finalByte == 'c') {
        replies.deviceAttributes = true;
        for (std::size_t i = 1; i < numbers.size(); ++i) replies.sixel = replies.sixel || numbers[i] == 4;
        return true;
    }
    if (isPrivate && finalByte == 'S' && numbers.size() >= 3) {
        const bool success = numbers[1] == 0;
        if (success && numbers[0] == 1) replies.colourRegisters = numbers[2];
        if (success && numbers[0] == 2 && numbers.size() == 4) {
            replies.sixelWidthPx = std::clamp(numbers[2], 0, kMaxSidePx);
            replies.sixelHeightPx = std::clamp(numbers[3], 0, kMaxSidePx);
        }
        return true;
    }
    if (!isPrivate && finalByte == 't' && numbers.size() == 3 && (numbers[0] == 6 || numbers[0] == 4)) {
        (numbers[0] == 6 ? replies.cellHeightPx : replies.textHeightPx) = numbers[1];
        (numbers[0] == 6 ? replies.cellWidthPx : replies.textWidthPx) = numbers[2];
        return true;
    }
    return false;
}

constexpr std::size_t kCutOff = 0;
constexpr std::size_t kMalformed = 1;

// The length of the control sequence at the start of bytes (ESC [ parameters final byte), or
// kCutOff when the bytes end inside it, or kMalformed when a byte that none may hold comes first.
std::size_t controlSequenceLength(std::string_view bytes) {
    for (std::size_t at = 2; at < bytes.size(); ++at) {
        const auto byte = static_cast<unsigned char>(bytes[at]);
        if (byte >= 0x40 && byte <= 0x7E) return at + 1;
        if (byte < 0x20 || byte > 0x3F) return kMalformed;
    }
    return kCutOff;
}

}  // namespace

TerminalReplies readReplies(std::string_view bytes) {
    TerminalReplies replies;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::string_view rest = bytes.substr(at);
        if (rest.size() >= 2 && rest[0] == kEscape && rest[1] == '_') {
            const std::size_t end = rest.find("\x1b\\");
            if (end == std::string_view::npos) break;
            const std::string_view command = rest.substr(2, end - 2);
            if (command.starts_with("Gi=31;"))
                replies.kittyGraphics = replies.kittyGraphics || command.ends_with(";OK");
            at += end + 2;
            continue;
        }
        if (rest.size() >= 2 && rest[0] == kEscape && rest[1] == '[') {
            const std::size_t length = controlSequenceLength(rest);
            if (length == kCutOff) break;
            if (length == kMalformed) {
                replies.keys += rest[0];
                ++at;
                continue;
            }
            const char finalByte = rest[length - 1];
            const std::string_view parameters = rest.substr(2, length - 3);
            if (!takeControlReply(parameters, finalByte, replies)) replies.keys.append(rest.substr(0, length));
            at += length;
            continue;
        }
        replies.keys += rest[0];
        ++at;
    }
    replies.keys.append(bytes.substr(at));
    return replies;
}

CellSize cellSizeOf(const TerminalReplies& replies, const TerminalSize& size) {
    if (replies.cellWidthPx > 0 && replies.cellHeightPx > 0) {
        return {std::min(replies.cellWidthPx, kMaxCellPx), std::min(replies.cellHeightPx, kMaxCellPx)};
    }
    for (const CellSize area :
         {CellSize{replies.textWidthPx, replies.textHeightPx}, CellSize{size.widthPx, size.heightPx}}) {
        const CellSize cell = cellOfArea(area.widthPx, area.heightPx, size.columns, size.rows);
        if (cell.widthPx > 0) return cell;
    }
    return {};
}
