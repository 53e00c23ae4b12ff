#include "platform/key_source.h"

KeySource::~KeySource() = default;
