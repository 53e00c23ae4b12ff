#pragma once

#include <cstdint>
#include <vector>

#include "platform/frame.h"
#include "platform/status_line.h"
#include "platform/terminal/picture_encoder.h"

// The grid's selection frame for a terminal, which can only be sent pictures: the picture is copied
// into `copy` and a ring of the palette's brightest entry, with a ring of its darkest inside it, is
// drawn there just inside `cell`, so that it shows under any palette and any picture. Each ring is
// two shown pixels thick (`shown`), or one source pixel where that is shown larger, laid on the
// source pixels that those shown pixels cover, so that scaling neither drops it nor blurs it into
// the picture. Returns the framed copy; the picture
// itself is left as it is, since video memory never holds the frame.
FrameView frameSelection(const FrameView& picture, PictureRect cell, ShownPixels shown,
                         std::vector<std::uint8_t>& copy);
