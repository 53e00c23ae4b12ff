#pragma once

#include <cstdint>
#include <string>

#include "platform/web/page_controls.h"

// The page's buttons and its help's keys table, made from the workspace's command table, so that
// they name the keys as the status line does.
namespace pageButtons {

// The buttons of a screen, as pageControls::Buttons says.
std::string buttonsFor(pageControls::Screen screen, std::int32_t mutationType);

// The help's keys table: for each screen a line "= title", then a line "key TAB what it does" for
// each of its keys.
std::string keysTable();

}  // namespace pageButtons
