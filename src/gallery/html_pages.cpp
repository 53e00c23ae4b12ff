/*
 * Builds the gallery's HTML pages and their style sheet as plain strings, with no template and no
 * state kept between calls. The three page builders open with head(), append their body and close
 * with kTail, so head() and kTail have to be used as a pair. Titles and other text from entries
 * travel raw through the helpers and are escaped once, at the point where they join the markup.
 */
#include "gallery/html_pages.h"

#include <algorithm>

#include "gallery/session_link.h"
#include "platform/web/tree_link.h"

namespace {

// Takes the title unescaped and escapes it here, so a caller that escaped it first would show
// "&amp;amp;" for a plain "&". The body element is left open for kTail to close.
std::string head(std::string_view title) {
    return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>" +
           escapeHtml(title) +
           "</title>\n<link rel=\"stylesheet\" href=\"/gallery.css\">\n</head>\n<body>\n"
           "<nav><a href=\"/gallery\">Newest</a> <a href=\"/gallery?order=continued\">Most continued</a></nav>\n";
}

constexpr const char* kTail = "</body>\n</html>\n";

std::string idText(EntryId id) { return std::to_string(id); }

// The title is raw text here too, escaped for the alt attribute. The fixed width and height let
// the browser keep room for the picture before it has loaded.
std::string thumbnailLink(EntryId id, std::string_view title) {
    return "<a class=\"thumb\" href=\"/entries/" + idText(id) + "\"><img src=\"/thumbs/" + idText(id) +
           ".png\" width=\"256\" height=\"192\" alt=\"" + escapeHtml(title) + "\"></a>";
}

// One list item of the grid. Only a count of exactly 1 takes the singular: 0 and 2 give "0
// continuations" and "2 continuations".
std::string card(const EntrySummary& entry) {
    std::string html =
        "<li class=\"entry\" id=\"entry-" + idText(entry.id) + "\">" + thumbnailLink(entry.id, entry.title);
    html += "<span class=\"title\">" + escapeHtml(entry.title) + "</span>";
    html += "<span class=\"children\">" + std::to_string(entry.children) +
            (entry.children == 1 ? " continuation" : " continuations") + "</span></li>\n";
    return html;
}

}  // namespace

// Goes through the text once and writes to a second string, so an ampersand it has produced is not
// escaped again: "<b>" becomes "&lt;b&gt;". Bytes other than the five cases are copied as they
// are, which keeps UTF-8 sequences whole.
std::string escapeHtml(std::string_view text) {
    std::string escaped;
    // A first guess at the size: each escape makes the result longer, and the string grows as
    // needed.
    escaped.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '&': escaped += "&amp;"; break;
            case '<': escaped += "&lt;"; break;
            case '>': escaped += "&gt;"; break;
            case '"': escaped += "&quot;"; break;
            case '\'': escaped += "&#39;"; break;
            default: escaped += c;
        }
    }
    return escaped;
}

// Lists the entries in the order the store gave them. An empty page still gets its list element,
// after the sentence that says nothing is published.
std::string galleryHtml(const EntryPage& page, EntryOrder order, bool pageLink) {
    std::string html = head(order == EntryOrder::newest ? "Gallery" : "Gallery: most continued");
    html += order == EntryOrder::newest ? "<h1>Gallery</h1>\n" : "<h1>Most continued</h1>\n";
    if (pageLink) html += "<p><a href=\"/\">Breed a new picture</a></p>\n";
    if (page.entries.empty()) html += "<p class=\"empty\">Nothing is published yet.</p>\n";
    html += "<ul class=\"grid\">\n";
    for (const EntrySummary& entry : page.entries) html += card(entry);
    html += "</ul>\n";
    // The link carries the last id shown as an upper bound, and no order. That fits the PostgreSQL
    // store, which sets next for the newest-first list alone.
    if (page.next)
        html += "<p><a class=\"next\" href=\"/gallery?before=" + idText(*page.next) + "\">Next page</a></p>\n";
    return html + kTail;
}

// Puts the page together from one EntryDetail without asking the store again, so the lineage and
// the children are as they were when the detail was read.
std::string entryHtml(const EntryDetail& entry, bool pageLink) {
    const EntrySummary& summary = entry.summary;
    std::string html = head(summary.title);
    html += "<h1 class=\"title\">" + escapeHtml(summary.title) + "</h1>\n";
    html += "<img class=\"picture\" src=\"/pictures/" + idText(summary.id) +
            ".png\" width=\"640\" height=\"480\" alt=\"" + escapeHtml(summary.title) + "\">\n";
    html += "<p class=\"facts\">" + escapeHtml(summary.palette) + " palette, published " + escapeHtml(summary.created) +
            "</p>\n";

    html += "<p class=\"actions\">";
    // Continuing replays the entry's session in the page, which then goes on from where it ended.
    const std::optional<std::string> session = entry.session ? sessionFragment(*entry.session) : std::nullopt;
    // The link needs both the page and a session that sessionFragment could turn into text;
    // otherwise it is left out and the other actions remain. The parent's number goes in the
    // query, ahead of the "#", because a browser does not send what follows the "#" to the server.
    if (pageLink && session) {
        html += "<a class=\"continue\" href=\"/?parent=" + idText(summary.id) + "#" + escapeHtml(*session) +
                "\">Continue breeding</a> ";
    }
    html += "<a class=\"download\" href=\"/pictures/" + idText(summary.id) + ".png\" download=\"zorvane-" +
            idText(summary.id) + ".png\">Download PNG</a> ";
    if (pageLink) {
        html += "<a class=\"tree-link\" href=\"/view.html#" + escapeHtml(treeLink::fragmentOf(entry.tree)) +
                "\">Tree link</a> ";
    }
    html += "<a class=\"tree-file\" href=\"/api/entries/" + idText(summary.id) + "/tree.pt\">Tree file</a></p>\n";

    // The strip runs from the root down to this entry.
    html += "<h2>Lineage</h2>\n<ol class=\"lineage\">\n";
    // Ancestors come nearest first, so they are walked backwards: for entry 9 with ancestors 7, 3,
    // 1 the strip reads 1, 3, 7 and then 9 itself.
    for (auto it = entry.ancestors.rbegin(); it != entry.ancestors.rend(); ++it) {
        const bool gone = std::find(entry.removedAncestors.begin(), entry.removedAncestors.end(), *it) !=
                          entry.removedAncestors.end();
        // A removed ancestor keeps its place as plain text, with neither link nor thumbnail, since
        // its pictures are deleted with it.
        if (gone) {
            html += "<li class=\"removed\">" + idText(*it) + " (removed)</li>\n";
        } else {
            html += "<li>" + thumbnailLink(*it, "entry " + idText(*it)) + "</li>\n";
        }
    }
    html += "<li class=\"self\">" + thumbnailLink(summary.id, summary.title) + "</li>\n</ol>\n";

    html += "<h2>Continued as</h2>\n";
    if (entry.childIds.empty()) html += "<p class=\"empty\">Nobody has continued this picture yet.</p>\n";
    html += "<ul class=\"grid children\">\n";
    for (const EntryId child : entry.childIds)
        html += "<li>" + thumbnailLink(child, "entry " + idText(child)) + "</li>\n";
    html += "</ul>\n";
    return html + kTail;
}

// The status appears in both the title and the heading, as in "Gallery: 404" and "404". The
// message is raw text and is escaped here.
std::string problemHtml(int status, std::string_view message) {
    return head("Gallery: " + std::to_string(status)) + "<h1>" + std::to_string(status) +
           "</h1>\n<p class=\"problem\">" + escapeHtml(message) + "</p>\n" + kTail;
}

// The view points at a string literal, so it stays valid for as long as the program runs.
std::string_view galleryCss() {
    return "body { font-family: sans-serif; background: #111; color: #eee; margin: 1em; }\n"
           "a { color: #9cf; }\n"
           "nav a { margin-right: 1em; }\n"
           ".grid, .lineage { list-style: none; padding: 0; display: flex; flex-wrap: wrap; gap: 12px; }\n"
           ".entry { display: flex; flex-direction: column; width: 256px; }\n"
           ".thumb img { display: block; max-width: 100%; height: auto; image-rendering: pixelated; }\n"
           ".lineage .thumb img, .children .thumb img { width: 128px; }\n"
           ".picture { max-width: 100%; height: auto; image-rendering: pixelated; }\n"
           ".removed { width: 128px; height: 96px; border: 1px dashed #666; display: flex;"
           " align-items: center; justify-content: center; }\n"
           ".actions a { margin-right: 1em; }\n";
}
