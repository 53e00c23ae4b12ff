#pragma once

#include <string>

// Appends a number in decimal, with a minus sign when it is negative.
void appendDecimal(std::string& out, long long number);
