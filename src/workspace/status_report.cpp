#include "workspace/status_report.h"

#include <optional>

#include "platform/platform.h"
#include "workspace/commands.h"
#include "workspace/graphics_commands.h"
#include "workspace/look_alikes.h"
#include "workspace/prompts.h"
#include "workspace/workspace.h"

namespace {

// The groups of the line and the ranks in which its items give way (the highest first).
enum LineGroup : std::uint8_t { kState, kMessage, kNote, kKeys };
enum Rank : std::uint8_t {
    kQuitRank,
    kSaveRank,
    kModeRank,
    kMessageRank,
    kTreeRank,
    kViewRank,
    kNoteRank,
    kBreedHintRank,
    kMutationRank,
    kPaletteRank,
    kFirstKeyRank
};

std::string viewName(StatusView view, bool autoEvolving) {
    if (autoEvolving) return "Auto";
    switch (view) {
        case StatusView::blank: return "Graphics";
        case StatusView::grid: return "Grid";
        case StatusView::fullScreen: return "Full screen";
    }
    return "Graphics";
}

std::string treeText(std::int32_t number) { return "tree " + std::to_string(number); }

// "Wrote OutPut.tga OutPut.pt", or with what failed: "Could not write OutPu1.tga: No space left on
// device; wrote OutPu1.pt", in the order in which they were written.
std::string writtenText(const std::vector<WrittenFile>& files) {
    if (files.empty()) return "Nothing written";
    std::string text;
    bool listingWritten = false;
    for (const WrittenFile& file : files) {
        if (file.error.empty() && listingWritten) {
            text += " " + file.name;
            continue;
        }
        if (!text.empty()) text += "; ";
        text += file.error.empty() ? "wrote " + file.name : "could not write " + file.name + ": " + file.error;
        listingWritten = file.error.empty();
    }
    text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}

// "O U G: M breeds", from the tables, or "M breeds" once the mutation type is breed.
std::string breedHint(MutationType type) {
    std::string hint = std::string(1, keyOf(command::mutate)) + " breeds";
    if (type == MutationType::breed) return hint;
    return std::string{keyOf(command::options), ' ', menuKeyFor(kOptionKeys, OptionChoice::mutationType), ' ',
                       menuKeyFor(kMutationKeys, MutationType::breed)} +
           ": " + hint;
}

// "none looks like it", "1 looks like it", "3 look like it": how many mutants show their parent's
// picture, so that copies are told from a breeding that did nothing.
std::string lookAlikeText(std::int32_t count) {
    if (count == 0) return "none looks like it";
    return std::to_string(count) + (count == 1 ? " looks" : " look") + " like it";
}

// ": P shows them", naming the key that draws the grid.
std::string gridShowsThem() { return std::string(": ") + keyOf(command::drawGrid) + " shows them"; }

std::string mutateMessage(const Workspace& after, const BeforeCommand& before, bool graphics) {
    if (after.mutationType == MutationType::breed) {
        return "8 mutants of tree " + std::to_string(before.selected) + " bred; " +
               lookAlikeText(lookAlikesOfTheCentre(after)) + (graphics ? gridShowsThem() : "");
    }
    const std::string showsIt =
        std::string(": ") + keyOf(command::drawGrid) + " or " + keyOf(command::drawFullScreen) + " shows it";
    return "Tree " + std::to_string(after.selected) + " mutated (" + std::string(mutationName(after.mutationType)) +
           ")" + (graphics ? showsIt : "");
}

// The rank of a key that quits, saves or changes mode: these give way last, so that the line always
// says how to get out.
std::optional<std::uint8_t> leavingRank(CommandAction action) {
    if (action == command::quit) return kQuitRank;
    if (action == command::writeTree || action == command::exportPicture) return kSaveRank;
    if (action == command::enterGraphics || action == command::returnToText) return kModeRank;
    return std::nullopt;
}

}  // namespace

namespace report {

StatusMessage selectTree(const Workspace& after, const BeforeCommand&) {
    return {"Tree " + std::to_string(after.selected) + " selected", {}};
}

StatusMessage mutate(const Workspace& after, const BeforeCommand& before) {
    return {mutateMessage(after, before, after.screenMode == ScreenMode::graphics), {}};
}

StatusMessage newTrees(const Workspace& after, const BeforeCommand&) {
    return {after.screenMode == ScreenMode::graphics ? "Nine new trees" + gridShowsThem() : "Nine new trees", {}};
}

StatusMessage newSeed(const Workspace&, const BeforeCommand&) {
    return {"New random seed: the trees stay, later draws change", {}};
}

StatusMessage writeTree(const Workspace& after, const BeforeCommand&) {
    if (!after.written) return {};
    return {writtenText(*after.written), {}};
}

StatusMessage exportPicture(const Workspace& after, const BeforeCommand&) {
    if (!after.written) return {};
    return {writtenText(*after.written), "The diagonal was the progress mark"};
}

StatusMessage enterGraphics(const Workspace&, const BeforeCommand&) {
    return {std::string("Press ") + keyOf(command::drawGrid) + " for the grid or " + keyOf(command::drawFullScreen) +
                " for the full picture",
            {}};
}

StatusMessage autoEvolve(const Workspace& after, const BeforeCommand&) {
    return {"Auto stopped: tree " + std::to_string(after.selected) + " was to breed next", {}};
}

StatusMessage options(const Workspace& after, const BeforeCommand& before) {
    if (after.fileName == before.fileName) return {};
    return {"Files are named " + after.fileName, {}};
}

}  // namespace report

Status composeStatus(const Workspace& workspace, const StatusMessage& message, bool autoEvolving) {
    const bool graphics = workspace.screenMode == ScreenMode::graphics;
    Status status;
    status.prompt = autoEvolving ? stopPrompt() : commandPrompt(workspace.screenMode, workspace.mutationType);
    auto add = [&status](std::string text, LineGroup group, std::uint8_t rank) {
        status.items.push_back({std::move(text), group, rank});
    };
    if (graphics) add(viewName(workspace.view, autoEvolving), kState, kViewRank);
    add(treeText(workspace.selected), kState, kTreeRank);
    add(std::string(paletteName(workspace.paletteKind)), kState, kPaletteRank);
    add(std::string(mutationName(workspace.mutationType)), kState, kMutationRank);
    if (autoEvolving) {
        add("Any key stops", kMessage, kMessageRank);
    } else if (!message.said.empty()) {
        add(message.said, kMessage, kMessageRank);
    }
    if (!autoEvolving && !message.note.empty()) add(message.note, kNote, kNoteRank);
    if (!graphics) add(breedHint(workspace.mutationType), kKeys, kBreedHintRank);
    if (!autoEvolving) {
        std::uint8_t rank = kFirstKeyRank;
        for (const PromptKey& key : commandLabels(workspace.screenMode, workspace.mutationType)) {
            const auto leaving =
                leavingRank(commandFor(static_cast<std::uint8_t>(key.key), workspace.screenMode)->action);
            // Text mode names only the keys that leave or save, beside how to breed.
            if (leaving) {
                add(keyLabel(key), kKeys, *leaving);
            } else if (graphics) {
                add(keyLabel(key), kKeys, rank++);
            }
        }
    }
    if (graphics && workspace.view == StatusView::grid) status.selectedCell = gridCell(workspace.selected);
    return status;
}

// Where no status line is shown (piped runs, the fuzzer) the line is not composed: it is reported
// after every key.
void reportStatus(Workspace& workspace, const StatusMessage& message, bool autoEvolving) {
    StatusLine* const status = workspace.platform.status;
    if (status == nullptr) return;
    workspace.status = composeStatus(workspace, message, autoEvolving);
    status->report(workspace.status);
}

void reportPrompt(Workspace& workspace, Prompt prompt) {
    StatusLine* const status = workspace.platform.status;
    if (status == nullptr) return;
    workspace.status.prompt = std::move(prompt);
    status->report(workspace.status);
}
