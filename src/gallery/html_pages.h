#pragma once

#include <string>
#include <string_view>

#include "gallery/entry.h"

// Text made safe to stand in HTML, in an element or in a quoted attribute: & < > " ' escaped.
std::string escapeHtml(std::string_view text);

// The policy sent with every page: scripts, styles and pictures from the gallery itself only, so
// that nothing written inline (a title among them) can ever run.
inline constexpr const char* kContentSecurityPolicy =
    "default-src 'self'; script-src 'self'; style-src 'self'; img-src 'self'; object-src 'none';"
    " base-uri 'none'; form-action 'none'; frame-ancestors 'none'";
// The same for the page's files, whose WebAssembly module is compiled in the browser and whose
// pictures are drawn from memory.
inline constexpr const char* kPageSecurityPolicy =
    "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'; img-src 'self' blob: data:;"
    " object-src 'none'; base-uri 'none'; frame-ancestors 'none'";

// /gallery: a grid of thumbnails. pageLink says whether the page is served, so that each entry can
// offer to continue breeding it.
std::string galleryHtml(const EntryPage& page, EntryOrder order, bool pageLink);

// /entries/ID: the picture, its title, its lineage from the root, its children and what can be done
// with it (with a page and a session, continue breeding it there). Removed ancestors show as removed.
std::string entryHtml(const EntryDetail& entry, bool pageLink);

// A page that says what went wrong, for a status of 404 and the like.
std::string problemHtml(int status, std::string_view message);

// The style sheet the pages link to, served at /gallery.css.
std::string_view galleryCss();
