#include "platform/video_bios.h"

VideoBios::~VideoBios() = default;
