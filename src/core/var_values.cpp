#include "core/var_values.h"

std::int32_t varValues[2] = {0, 0};
