#include "render/renderer.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <new>
#include <thread>

#include "picture/compiled_tree.h"
#include "render/bitmap_font.h"
#include "render/contact_sheet.h"
#include "render/image_writer.h"
#include "render/palette_colours.h"
#include "render/parallel_rows.h"
#include "render/progress_bar.h"
#include "render/render_options.h"
#include "render/tool_services.h"
#include "render/tree_input.h"
#include "tree/parse.h"

namespace {

constexpr int kDone = 0;
constexpr int kWriteFailed = 1;
constexpr int kBadInput = 2;

// Tree files are read up to this size, so that an endless input (such as /dev/zero) is refused
// rather than filling memory; the deepest trees that parse take a few megabytes.
constexpr std::size_t kMaxTreeFileBytes = std::size_t{256} << 20;

ImageFormat formatOf(const std::string& path) {
    ImageFormat format = ImageFormat::png;
    formatOfName(path, format);
    return format;
}

// Writes a row of width indices enlarged scale times: each index repeated along the row, and the
// row repeated; widened is the room for one enlarged row.
void writeScaledRow(ImageWriter& writer, const std::uint8_t* indices, std::int32_t scale,
                    std::vector<std::uint8_t>& widened) {
    if (scale > 1) {
        for (std::size_t i = 0; i < widened.size(); ++i) widened[i] = indices[i / static_cast<std::size_t>(scale)];
        indices = widened.data();
    }
    for (std::int32_t copy = 0; copy < scale; ++copy) writer.writeRow(indices);
}

// One run of the program: its options, its threads and its progress line, which every error line
// erases first.
class Run {
public:
    Run(const RenderOptions& chosen, std::int64_t totalRows, ToolServices& machine)
        : options(chosen),
          threads(chosen.threads > 0 ? chosen.threads
                                     : static_cast<std::int32_t>(std::max(1u, std::thread::hardware_concurrency()))),
          services(machine),
          progress(
              totalRows, machine.standardErrorIsTerminal(),
              [&machine](std::string_view bytes) { machine.writeStandardError(bytes); },
              [&machine] { return machine.seconds(); }) {}

    void report(const std::string& message) {
        progress.finish();
        services.writeStandardError("zorvane-render: " + message + "\n");
    }

    // The tree of one file ("-" for standard input), or null after reporting why there is none.
    std::unique_ptr<Tree> readTree(const std::string& path) {
        const WholeFile file = path == kStandardStream ? services.readStandardInput(kMaxTreeFileBytes)
                                                       : services.readFile(path, kMaxTreeFileBytes);
        if (!file.read) {
            report(path + ": cannot read: " + file.error);
            return nullptr;
        }
        if (const std::string why = notATreeFile(file.content); !why.empty()) {
            report(path + ": " + why);
            return nullptr;
        }
        auto parsed = parseTreeFile(file.content);
        if (const auto* error = std::get_if<ParseError>(&parsed)) {
            report(path + ":" + std::to_string(error->line) + ":" + std::to_string(error->column) + ": " +
                   error->message);
            return nullptr;
        }
        return std::move(std::get<ParsedTree>(parsed).tree);
    }

    // Computes tree's picture on every thread and hands over its rows in order.
    void computeRows(const Tree& tree, const std::string& label, const RowHandler& takeRow) {
        computeRowsInOrder(tree, options.width, options.height, threads,
                           [&](std::int32_t row, const std::uint8_t* indices) {
                               takeRow(row, indices);
                               progress.advance(1, label);
                           });
    }

    // Writes an image whole or not at all; writeRows hands its rows to the writer.
    int writeImage(const std::string& path, const ImageShape& shape,
                   const std::function<void(ImageWriter& writer)>& writeRows) {
        if (path == kStandardStream) return writeImageToStandardOutput(shape, writeRows);
        const std::unique_ptr<ToolOutput> file = services.createOutput(path);
        if (!file->isOpen()) {
            report(path + ": cannot create: " + file->error());
            return kWriteFailed;
        }
        std::unique_ptr<ImageWriter> writer = makeImageWriter(formatOf(path), shape, *file, threads);
        writeRows(*writer);
        const bool encoded = writer->finish();
        writer.reset();
        if (!encoded) {
            report(path + ": the image could not be encoded");
            return kWriteFailed;
        }
        if (!file->finish()) {
            report(path + ": cannot write: " + file->error());
            return kWriteFailed;
        }
        return kDone;
    }

    void finish() { progress.finish(); }

    // Standard output cannot be replaced whole: a failure shows only in the status.
    int writeImageToStandardOutput(const ImageShape& shape, const std::function<void(ImageWriter& writer)>& writeRows) {
        const std::unique_ptr<ToolOutput> file = services.standardOutput();
        std::unique_ptr<ImageWriter> writer = makeImageWriter(ImageFormat::png, shape, *file);
        writeRows(*writer);
        const bool encoded = writer->finish();
        writer.reset();
        if (!encoded) {
            report("standard output: the image could not be encoded");
            return kWriteFailed;
        }
        if (!file->finish()) {
            report("standard output: cannot write: " + file->error());
            return kWriteFailed;
        }
        return kDone;
    }

    const RenderOptions& options;
    const std::int32_t threads;
    ToolServices& services;

private:
    ProgressBar progress;
};

// Each file into its own image.
int renderEach(Run& run) {
    const RenderOptions& options = run.options;
    int status = kDone;
    for (const std::string& path : options.files) {
        const std::unique_ptr<Tree> tree = run.readTree(path);
        if (tree == nullptr) {
            status = std::max(status, kBadInput);
            continue;
        }
        const std::string output = options.output.empty() ? defaultOutputName(path) : options.output;
        const ImageShape shape{options.width * options.scale, options.height * options.scale,
                               imageColours(options.palette, formatOf(output))};
        std::vector<std::uint8_t> widened(static_cast<std::size_t>(shape.width));
        status = std::max(status, run.writeImage(output, shape, [&](ImageWriter& writer) {
            run.computeRows(*tree, path, [&](std::int32_t, const std::uint8_t* indices) {
                writeScaledRow(writer, indices, options.scale, widened);
            });
        }));
    }
    return status;
}

// The entry that shows brightest, for the labels on the black of entry 0.
std::uint8_t brightestEntry(const std::array<Rgb, 256>& colours) {
    const auto brightness = [](const Rgb& c) { return c.red + c.green + c.blue; };
    return static_cast<std::uint8_t>(
        std::max_element(colours.begin(), colours.end(),
                         [&](const Rgb& a, const Rgb& b) { return brightness(a) < brightness(b); }) -
        colours.begin());
}

// The compiled form of each file's tree for the picture, as text on standard output.
int printTapes(Run& run) {
    const RenderOptions& options = run.options;
    int status = kDone;
    for (const std::string& path : options.files) {
        const std::unique_ptr<Tree> tree = run.readTree(path);
        if (tree == nullptr) {
            status = kBadInput;
            continue;
        }
        const CompiledTree compiled(*tree->root, -(options.width / 2), options.width, -(options.height / 2),
                                    options.height);
        run.services.writeStandardOutput(path + ":\n" + describeTape(compiled));
    }
    return status;
}

// Every file into one sheet, made only when every file reads.
int renderSheet(Run& run) {
    const RenderOptions& options = run.options;
    std::vector<std::unique_ptr<Tree>> trees;
    int status = kDone;
    for (const std::string& path : options.files) {
        trees.push_back(run.readTree(path));
        if (trees.back() == nullptr) status = kBadInput;
    }
    if (status != kDone) return status;

    // The sheet is laid out at the size of the pictures and enlarged as a whole, labels and all.
    const SheetLayout layout = layoutSheet(static_cast<std::int32_t>(trees.size()), options.width, options.height);
    if (std::int64_t{layout.width} * options.scale > kMaxImageSide ||
        std::int64_t{layout.height} * options.scale > kMaxImageSide) {
        run.report(options.sheet + ": the sheet would be more than " + std::to_string(kMaxImageSide) +
                   " pixels a side; give fewer files or a smaller --size or --scale");
        return kBadInput;
    }
    const std::array<Rgb, 256> colours = imageColours(options.palette, formatOf(options.sheet));
    const auto sheetWidth = static_cast<std::size_t>(layout.width);
    std::vector<std::uint8_t> pixels(sheetWidth * static_cast<std::size_t>(layout.height), 0);
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(trees.size()); ++i) {
        const std::string& path = options.files[static_cast<std::size_t>(i)];
        const SheetLayout::Place place = layout.pictureAt(i);
        run.computeRows(*trees[static_cast<std::size_t>(i)], path, [&](std::int32_t row, const std::uint8_t* indices) {
            const std::size_t at =
                static_cast<std::size_t>(place.y + row) * sheetWidth + static_cast<std::size_t>(place.x);
            std::copy(indices, indices + layout.pictureWidth, pixels.begin() + static_cast<std::ptrdiff_t>(at));
        });
        const SheetLayout::Place label = layout.labelAt(i);
        drawText(sheetLabel(path, layout.labelLength()), label.x, label.y, brightestEntry(colours),
                 {pixels.data(), layout.width, layout.height});
    }
    const ImageShape shape{layout.width * options.scale, layout.height * options.scale, colours};
    std::vector<std::uint8_t> widened(static_cast<std::size_t>(shape.width));
    return run.writeImage(options.sheet, shape, [&](ImageWriter& writer) {
        for (std::int32_t y = 0; y < layout.height; ++y) {
            writeScaledRow(writer, pixels.data() + static_cast<std::size_t>(y) * sheetWidth, options.scale, widened);
        }
    });
}

}  // namespace

namespace {

int run(const std::vector<std::string>& arguments, ToolServices& services) {
    const auto parsed = parseArguments(arguments, pngBuilt());
    if (const auto* error = std::get_if<UsageError>(&parsed)) {
        services.writeStandardError("zorvane-render: " + error->message +
                                    "\nTry 'zorvane-render --help' for more information.\n");
        return kBadInput;
    }
    if (const auto* request = std::get_if<InfoRequest>(&parsed)) {
        switch (*request) {
            case InfoRequest::help: services.writeStandardOutput(usageText()); break;
            case InfoRequest::version: services.writeStandardOutput("zorvane-render " ZORVANE_VERSION "\n"); break;
        }
        return kDone;
    }
    const RenderOptions& options = std::get<RenderOptions>(parsed);
    Run work(options, static_cast<std::int64_t>(options.files.size()) * options.height, services);
    int status = kDone;
    if (options.tape) {
        status = printTapes(work);
    } else if (options.sheet.empty()) {
        status = renderEach(work);
    } else {
        status = renderSheet(work);
    }
    work.finish();
    return status;
}

}  // namespace

// Memory runs out only for pictures or sheets far beyond what the machine holds; the outputs under
// way are removed as the stack unwinds.
int runRenderer(const std::vector<std::string>& arguments, ToolServices& services) {
    try {
        return run(arguments, services);
    } catch (const std::bad_alloc&) {
        services.writeStandardError("zorvane-render: out of memory\n");
        return kWriteFailed;
    }
}

int runRenderer(int argc, const char* const* argv, ToolServices& services) {
    try {
        return runRenderer(std::vector<std::string>(argv + 1, argv + argc), services);
    } catch (const std::bad_alloc&) {
        services.writeStandardError("zorvane-render: out of memory\n");
        return kWriteFailed;
    }
}
