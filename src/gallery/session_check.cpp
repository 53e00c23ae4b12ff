#include "gallery/session_check.h"

// This build has no headless replay, so it cannot tell a true session from a false one: rather
// than publish a history it cannot check, it refuses every session.
std::optional<ClientError> checkSession(const std::string&, const std::string&) {
    return ClientError{400, "this gallery cannot replay sessions; publish the tree without its session"};
}
