#pragma once

#include <cstdint>
#include <string>

#include "picture/palette.h"

class Tree;

inline constexpr std::int32_t kThumbnailWidth = 256;
inline constexpr std::int32_t kThumbnailHeight = 192;
inline constexpr std::int32_t kPictureWidth = 640;
inline constexpr std::int32_t kPictureHeight = 480;

// The tree's picture of an area width x height as a PNG file's bytes, its palette as the PNG's:
// the same file that zorvane-render writes with --size WIDTHxHEIGHT --palette NAME.
std::string renderPng(const Tree& tree, Palette palette, std::int32_t width, std::int32_t height);
