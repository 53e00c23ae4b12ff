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

// What the status line says of the last command: what it did that the screen does not show, and
// what shows it; and a note that may give way before it (what W's diagonal is). Empty where the
// screen or the rest of the line tells enough.
struct StatusMessage {
    std::string said;
    std::string note;
};

// The reports of the command table's rows.
namespace report {
StatusMessage selectTree(const Workspace& after, const BeforeCommand& before);
StatusMessage mutate(const Workspace& after, const BeforeCommand& before);
StatusMessage newTrees(const Workspace& after, const BeforeCommand& before);
StatusMessage newSeed(const Workspace& after, const BeforeCommand& before);
StatusMessage writeTree(const Workspace& after, const BeforeCommand& before);
StatusMessage exportPicture(const Workspace& after, const BeforeCommand& before);
StatusMessage enterGraphics(const Workspace& after, const BeforeCommand& before);
StatusMessage autoEvolve(const Workspace& after, const BeforeCommand& before);
StatusMessage options(const Workspace& after, const BeforeCommand& before);
}  // namespace report

// Said while W writes its image, so that the diagonal it draws has a name.
inline const StatusMessage kExportingMessage{"Writing the picture", "The diagonal marks its progress"};

// The status line of the workspace: in graphics mode what is shown, the selected tree and the
// options, the message and its note, and the keys of the mode; in text mode the tree, the options,
// the message, how to breed and the keys that change mode, write and quit. While A runs
// (autoEvolving) it says that any key stops it, and names no keys. When room is short the other keys
// give way first, then the options, the note, what is shown, the tree and the message; the keys
// that change mode, save and quit go last, in that order.
Status composeStatus(const Workspace& workspace, const StatusMessage& message, bool autoEvolving = false);

// Hands the composed status line to the platform's status line, with the prompt of the command loop
// (or of A, while it runs), and keeps it in the workspace.
void reportStatus(Workspace& workspace, const StatusMessage& message = {}, bool autoEvolving = false);

// Hands the status line last reported on with another prompt, for a wait inside a command: the
// line still says what it said.
void reportPrompt(Workspace& workspace, Prompt prompt);
