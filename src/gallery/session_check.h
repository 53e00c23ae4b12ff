#pragma once

#include <optional>
#include <string>

#include "gallery/client_error.h"

// Whether a published session tells the truth: it must replay to the tree published. std::nullopt
// when it does; else what is wrong with it.
std::optional<ClientError> checkSession(const std::string& session, const std::string& tree);
