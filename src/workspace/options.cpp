#include "workspace/options.h"

std::string_view mutationName(MutationType type) {
    switch (type) {
        case MutationType::breed: return "breed";
        case MutationType::random: return "random";
        case MutationType::point: return "point";
        case MutationType::add: return "add";
        case MutationType::subtract: return "subtract";
    }
    return "none";
}
