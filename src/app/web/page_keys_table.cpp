#include "app/web/page_keys_table.h"

#include <string_view>

#include "workspace/commands.h"
#include "workspace/prompts.h"

namespace {

// "Options (O)", "Palettes (O, P)": a title and the keys that reach its prompt.
std::string titled(std::string_view title, std::string_view keys) {
    return std::string(title) + " (" + std::string(keys) + ")";
}

std::string optionKeys(OptionChoice choice) {
    return std::string{keyOf(command::options), ',', ' ', menuKeyFor(kOptionKeys, choice)};
}

}  // namespace

std::string pageKeysTable() {
    struct Screen {
        std::string title;
        Prompt prompt;
    };
    const Screen screens[] = {
        {"Text menu", commandPrompt(ScreenMode::text, MutationType::random)},
        {"Graphics mode", commandPrompt(ScreenMode::graphics, MutationType::random)},
        {titled("Options", std::string(1, keyOf(command::options))), menuPrompt(Menu::options)},
        {titled("Palettes", optionKeys(OptionChoice::palette)), menuPrompt(Menu::palette)},
        {titled("Mutation types", optionKeys(OptionChoice::mutationType)), menuPrompt(Menu::mutationType)},
        {titled("File name", optionKeys(OptionChoice::fileName)), fileNamePrompt()},
        {titled("Evolving", std::string(1, keyOf(command::autoEvolve))), stopPrompt()},
        {"The banner, a shown tree", goOnPrompt()},
    };
    std::string table;
    for (const Screen& screen : screens) {
        table.append("= ").append(screen.title).append("\n");
        for (const PromptKey& key : screen.prompt.keys) {
            table.append(keyName(key)).append("\t").append(key.word).append("\n");
        }
    }
    return table;
}
