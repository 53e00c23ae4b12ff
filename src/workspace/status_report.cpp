#include "workspace/status_report.h"

#include <optional>

#include "platform/platform.h"
#include "workspace/graphics_commands.h"
#include "workspace/look_alikes.h"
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

// The key of the row in a menu that chooses value.
template <class Value, std::size_t count>
char keyFor(const MenuKey<Value> (&menu)[count], Value value) {
    for (const MenuKey<Value>& row : menu) {
        if (row.value == value) return row.key;
    }
    return '?';
}

char commandKey(Command command) {
    for (const CommandKey& row : kCommandKeys) {
        if (row.command == command) return row.key;
    }
    return '?';
}

// "O U G: M breeds", from the tables, or "M breeds" once the mutation type is breed.
std::string breedHint(MutationType type) {
    std::string hint = std::string(1, commandKey(Command::mutate)) + " breeds";
    if (type == MutationType::breed) return hint;
    return std::string{commandKey(Command::options), ' ', keyFor(kOptionKeys, OptionChoice::mutationType), ' ',
                       keyFor(kMutationKeys, MutationType::breed)} +
           ": " + hint;
}

// "none looks like it", "1 looks like it", "3 look like it": how many mutants show their parent's
// picture, so that copies are told from a breeding that did nothing.
std::string lookAlikeText(std::int32_t count) {
    if (count == 0) return "none looks like it";
    return std::to_string(count) + (count == 1 ? " looks" : " look") + " like it";
}

std::string mutateMessage(const Workspace& after, const BeforeCommand& before, bool graphics) {
    if (after.mutationType == MutationType::breed) {
        return "8 mutants of tree " + std::to_string(before.selected) + " bred; " +
               lookAlikeText(lookAlikesOfTheCentre(after)) + (graphics ? ": P shows them" : "");
    }
    return "Tree " + std::to_string(after.selected) + " mutated (" + std::string(mutationName(after.mutationType)) +
           ")" + (graphics ? ": P or D shows it" : "");
}

// The rank of a key that quits, saves or changes mode: these give way last, so that the line always
// says how to get out.
std::optional<std::uint8_t> leavingRank(Command command) {
    switch (command) {
        case Command::quit: return kQuitRank;
        case Command::writeTree:
        case Command::exportPicture: return kSaveRank;
        case Command::enterGraphics:
        case Command::returnToText: return kModeRank;
        case Command::none:
        case Command::selectTree:
        case Command::mutate:
        case Command::newTrees:
        case Command::newSeed:
        case Command::displayTree:
        case Command::options:
        case Command::autoEvolve:
        case Command::drawFullScreen:
        case Command::drawGrid: return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

StatusMessage commandMessage(Command command, const Workspace& after, const BeforeCommand& before) {
    const bool graphics = after.screenMode == ScreenMode::graphics;
    switch (command) {
        case Command::selectTree: return {"Tree " + std::to_string(after.selected) + " selected", {}};
        case Command::mutate: return {mutateMessage(after, before, graphics), {}};
        case Command::newTrees: return {graphics ? "Nine new trees: P shows them" : "Nine new trees", {}};
        case Command::newSeed: return {"New random seed: the trees stay, later draws change", {}};
        case Command::writeTree:
            if (!after.written) return {};
            return {writtenText(*after.written), {}};
        case Command::exportPicture:
            if (!after.written) return {};
            return {writtenText(*after.written), "The diagonal was the progress mark"};
        case Command::enterGraphics: return {"Press P for the grid or D for the full picture", {}};
        case Command::autoEvolve:
            return {"Auto stopped: tree " + std::to_string(after.selected) + " was to breed next", {}};
        case Command::options:
            if (after.fileName == before.fileName) return {};
            return {"Files are named " + after.fileName, {}};
        case Command::none:
        case Command::quit:
        case Command::displayTree:
        case Command::drawFullScreen:
        case Command::drawGrid:
        case Command::returnToText: return {};
    }
    return {};
}

Status composeStatus(const Workspace& workspace, const StatusMessage& message, bool autoEvolving) {
    const bool graphics = workspace.screenMode == ScreenMode::graphics;
    Status status;
    status.graphics = graphics;
    status.autoEvolving = autoEvolving;
    status.mutationType = static_cast<std::int32_t>(workspace.mutationType);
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
        for (const KeyLabel& key : commandLabels(workspace.screenMode, workspace.mutationType)) {
            const auto leaving = leavingRank(commandFor(static_cast<std::uint8_t>(key.key), workspace.screenMode));
            // Text mode names only the keys that leave or save, beside how to breed.
            if (leaving) {
                add(key.label, kKeys, *leaving);
            } else if (graphics) {
                add(key.label, kKeys, rank++);
            }
        }
    }
    if (graphics && workspace.view == StatusView::grid) status.selectedCell = gridCell(workspace.selected);
    return status;
}

// Where no status line is shown (piped runs, the fuzzer) the line is not composed: it is reported
// after every key.
void reportStatus(const Workspace& workspace, const StatusMessage& message, bool autoEvolving) {
    StatusLine* const status = workspace.platform.status;
    if (status == nullptr) return;
    status->report(composeStatus(workspace, message, autoEvolving));
}
