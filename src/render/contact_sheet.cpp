#include "render/contact_sheet.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "render/bitmap_font.h"

namespace {
constexpr std::int32_t kLabelHeight = kLabelGap + kGlyphHeight + kLabelGap;
}

SheetLayout layoutSheet(std::int32_t count, std::int32_t pictureWidth, std::int32_t pictureHeight) {
    auto columns = static_cast<std::int32_t>(std::ceil(std::sqrt(static_cast<double>(count))));
    if (columns < 1) columns = 1;
    const std::int32_t rows = (count + columns - 1) / columns;
    const std::int64_t width = std::int64_t{kSheetMargin} + std::int64_t{columns} * (pictureWidth + kSheetMargin);
    const std::int64_t height =
        std::int64_t{kSheetMargin} + std::int64_t{rows} * (pictureHeight + kLabelHeight + kSheetMargin);
    // Sizes beyond 32 bits are clipped; the caller refuses any sheet that large.
    return {columns,
            rows,
            pictureWidth,
            pictureHeight,
            static_cast<std::int32_t>(std::min<std::int64_t>(width, INT32_MAX)),
            static_cast<std::int32_t>(std::min<std::int64_t>(height, INT32_MAX))};
}

SheetLayout::Place SheetLayout::pictureAt(std::int32_t index) const {
    return {kSheetMargin + (index % columns) * (pictureWidth + kSheetMargin),
            kSheetMargin + (index / columns) * (pictureHeight + kLabelHeight + kSheetMargin)};
}

SheetLayout::Place SheetLayout::labelAt(std::int32_t index) const {
    const Place picture = pictureAt(index);
    return {picture.x, picture.y + pictureHeight + kLabelGap};
}

std::int32_t SheetLayout::labelLength() const { return std::max(pictureWidth / kGlyphWidth, 1); }

std::string sheetLabel(const std::string& path, std::int32_t length) {
    const std::size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (static_cast<std::int32_t>(name.size()) <= length) return name;
    name.resize(static_cast<std::size_t>(length));
    name.back() = '~';
    return name;
}
