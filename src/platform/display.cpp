#include "platform/display.h"

Display::~Display() = default;
