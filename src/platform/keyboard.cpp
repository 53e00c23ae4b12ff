#include "platform/keyboard.h"

Keyboard::~Keyboard() = default;
