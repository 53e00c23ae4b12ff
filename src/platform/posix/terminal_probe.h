#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/clock.h"

// Asks the terminal on standard output questions that it answers on standard input, which must be
// the same terminal, in raw mode. Waits until answered(bytes) says that every answer is in, or
// until timeoutMs have passed, or the input ends, so that a terminal that does not answer costs
// no more than the timeout, or until kMaxAnswerBytes have come, far more than any terminal answers,
// so that a flood ends the wait too (what follows is read as keys later). Returns every byte that
// came, answers and keys typed meanwhile alike.
inline constexpr std::size_t kMaxAnswerBytes = 16384;
std::string askTerminal(std::string_view questions, int timeoutMs, Clock& clock,
                        const std::function<bool(std::string_view bytes)>& answered);
