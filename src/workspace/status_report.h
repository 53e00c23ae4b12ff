#pragma once

#include <cstdint>
#include <string>

#include "platform/status_line.h"
#include "workspace/command_table.h"

struct Workspace;

// The workspace as a command found it, for what the status line says the command did.
struct BeforeCommand {
    std::int32_t selected;
    std::string fileName;
};

// What the status line says after `command`: what it did that the screen does not show, and what
// shows it. Empty where the screen or the rest of the line tells enough.
std::string commandMessage(Command command, const Workspace& after, const BeforeCommand& before);

// Said while W writes its image, so that the diagonal it draws has a name.
inline constexpr const char* kExportingMessage = "Writing the picture: the diagonal marks its progress";

// The status line of the workspace: in graphics mode what is shown, the selected tree and the
// options, the message, and the keys of the mode; in text mode the tree, the options, the message
// and how to breed. While A runs (autoEvolving) it says that any key stops it, and names no keys.
// Keys give way first when room is short, then the options, what is shown and the tree; the
// message goes last.
Status composeStatus(const Workspace& workspace, const std::string& message, bool autoEvolving = false);

// Hands the composed status line to the platform's status line.
void reportStatus(const Workspace& workspace, const std::string& message = {}, bool autoEvolving = false);
