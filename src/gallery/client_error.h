#pragma once

#include <string>

// What was wrong with a request, as the client is told: a 4xx status and a sentence.
struct ClientError {
    int status;
    std::string message;

    bool operator==(const ClientError&) const = default;
};
