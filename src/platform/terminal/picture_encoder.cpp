#include "platform/terminal/picture_encoder.h"

PictureEncoder::~PictureEncoder() = default;
