#pragma once

#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <string>
#include <vector>

// A PNG as libpng reads it back, for the tests of the renderer's PNG output.
struct DecodedPng {
    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colourType = 0;
    std::vector<png_color> palette;
    std::vector<std::vector<std::uint8_t>> rows;
};

struct MemoryReader {
    const std::string& bytes;
    std::size_t at = 0;
};

// The image data of a PNG: its IDAT chunks' contents joined, one zlib stream.
inline std::string imageDataOf(const std::string& bytes) {
    std::string data;
    for (std::size_t at = 8; at + 12 <= bytes.size();) {
        const auto byte = [&](std::size_t i) {
            return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i]));
        };
        const std::uint32_t length = byte(at) << 24 | byte(at + 1) << 16 | byte(at + 2) << 8 | byte(at + 3);
        if (bytes.compare(at + 4, 4, "IDAT") == 0) data += bytes.substr(at + 8, length);
        at += 12 + std::size_t{length};
    }
    return data;
}

inline DecodedPng decodePng(const std::string& bytes) {
    DecodedPng decoded;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    MemoryReader reader{bytes};
    if (setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_read_struct(&png, &info, nullptr);
        ADD_FAILURE() << "libpng could not read the image";
        return {};
    }
    png_set_read_fn(png, &reader, [](png_structp p, png_bytep out, png_size_t count) {
        auto* source = static_cast<MemoryReader*>(png_get_io_ptr(p));
        if (source->at + count > source->bytes.size()) png_error(p, "read past the end");
        std::memcpy(out, source->bytes.data() + source->at, count);
        source->at += count;
    });
    png_read_info(png, info);
    png_get_IHDR(png, info, &decoded.width, &decoded.height, &decoded.bitDepth, &decoded.colourType, nullptr, nullptr,
                 nullptr);
    png_colorp entries = nullptr;
    int count = 0;
    png_get_PLTE(png, info, &entries, &count);
    decoded.palette.assign(entries, entries + count);
    decoded.rows.assign(decoded.height, std::vector<std::uint8_t>(decoded.width));
    for (auto& row : decoded.rows) png_read_row(png, row.data(), nullptr);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return decoded;
}
