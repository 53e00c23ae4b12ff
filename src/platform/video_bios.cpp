#include "platform/video_bios.h"

VideoBios::~VideoBios() = default;

void VideoBios::storeBytes(std::uint32_t physicalAddress, const std::uint8_t* bytes, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) storeByte(physicalAddress + static_cast<std::uint32_t>(i), bytes[i]);
}
