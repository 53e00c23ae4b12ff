#include "workspace/prompts.h"

#include "workspace/status_report.h"
#include "workspace/workspace.h"

Prompt commandPrompt(ScreenMode mode, MutationType mutationType) {
    return {PromptKind::choice, commandLabels(mode, mutationType)};
}

Prompt menuPrompt(Menu menu) { return {PromptKind::choice, menuLabels(menu)}; }

Prompt goOnPrompt() { return {PromptKind::anyKey, {{' ', ' ', "go on"}}}; }

Prompt stopPrompt() { return {PromptKind::anyKey, {{' ', ' ', "stop"}}}; }

Prompt fileNamePrompt() { return {PromptKind::line, {{'\r', '\r', "use the name"}}}; }

std::uint8_t awaitKey(Workspace& workspace, Prompt prompt) {
    reportPrompt(workspace, std::move(prompt));
    return workspace.platform.keyboard.waitKey();
}

std::string awaitWord(Workspace& workspace, std::size_t maxLength) {
    reportPrompt(workspace, fileNamePrompt());
    return workspace.platform.keyboard.readWord(maxLength);
}
