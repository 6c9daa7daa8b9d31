/*
 * Turns the gallery's results into text: class names, file name stems, the facts file of one
 * picture and the HTML index of them all. Drawn texts, picture names and problems arrive as bytes
 * in the ANSI code page and are converted to UTF-8 on the way out. The index builds its links from
 * each entry's stem, so the files on disk must carry the same stem with .png, .crop.png and .txt.
 */
#include "galleryreport.h"

#include "platform/codepage.h"
#include "ui/window/uiwindow.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <typeinfo>

namespace {

std::string Utf8(std::string_view bytes)
{
    return plat::ToUtf8(bytes, plat::AnsiCodePage());
}

// The top byte is masked off, so the result has six digits whatever alpha the value carries.
std::string Hex(std::uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%06X", value & 0xFFFFFFu);
    return text;
}

std::string RectText(const SGalleryRect& rect)
{
    return "(" + std::to_string(rect.x) + ", " + std::to_string(rect.y) + ") " + std::to_string(rect.width) + " x "
        + std::to_string(rect.height);
}

// Each character is replaced in a single pass, so the ampersand of an entity just written isn't
// escaped again.
std::string Html(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '&':
            out += "&amp;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace

std::string ClassNameOf(const UIWindow& window)
{
    // UIWindow has virtual functions, so typeid on the reference gives the class of the actual
    // object, not UIWindow.
    const char* mangled = typeid(window).name();
    int status = 0;
    // The demangler allocates its result with malloc, hence the free as deleter.
    const std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    // When demangling fails the mangled name is given instead. The returned string is built before
    // the buffer is freed.
    return status == 0 && name ? name.get() : mangled;
}

// Joins the words with '-' and turns every other character than ASCII letters, digits and '_' into
// '_', a '-' inside a word too: "3", "made now" gives "3-made_now". Bytes are judged singly, so a
// multibyte character becomes several underscores.
std::string StemOf(const std::vector<std::string>& words)
{
    std::string stem;
    for (const std::string& word : words) {
        if (!stem.empty()) {
            stem += '-';
        }
        for (const char c : word) {
            const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
            stem += plain ? c : '_';
        }
    }
    return stem;
}

std::string DescribeShot(const SGalleryEntry& entry, const SGalleryShot& shot, const std::vector<std::string>& missing)
{
    std::string out;
    out += "window id: " + std::to_string(entry.windowId) + "\n";
    out += "class: " + entry.className + "\n";
    out += "state: " + entry.state + "\n";
    out += "rectangle: " + RectText(shot.rect) + " on a " + std::to_string(shot.screen.width) + " x "
        + std::to_string(shot.screen.height) + " screen\n";
    for (const std::string& note : entry.notes) {
        out += "note: " + note + "\n";
    }
    out += "texts (screen x, y; in the window; colour as RGB; font, size, bold; message ids):\n";
    for (const SGalleryPlacedText& text : shot.texts) {
        const SGalleryText& drawn = text.drawn;
        // The drawn colour has red in its lowest byte, as GDI has it; red and blue change places
        // here, so 0x00E4B69E is written as 0x9EB6E4.
        const std::uint32_t rgb = ((drawn.color & 0xFF) << 16) | (drawn.color & 0xFF00) | ((drawn.color >> 16) & 0xFF);
        std::string ids;
        // The ids are looked up with the text's original bytes, before the conversion to UTF-8.
        // Ids 5 and 9 give " msg 5, 9"; without ids nothing is added.
        for (const int id : MessageIdsOf(drawn.text)) {
            ids += (ids.empty() ? " msg " : ", ") + std::to_string(id);
        }
        out += "  " + std::to_string(text.screenX) + ", " + std::to_string(text.screenY) + " (" + std::to_string(text.screenX - shot.rect.x)
            + ", " + std::to_string(text.screenY - shot.rect.y) + ") \"" + Utf8(drawn.text) + "\" " + Hex(rgb) + " font "
            + std::to_string(drawn.font) + " size " + std::to_string(drawn.size) + (drawn.bold ? " bold" : "")
            + (drawn.italic ? " italic" : "") + " on " + text.ownerClass + ids + "\n";
    }
    out += "children (class, control id, place in the parent, screen rectangle):\n";
    for (const SGalleryChild& child : shot.children) {
        // Two spaces for each level, so a direct child at depth 1 lines up with the texts above.
        out += std::string(std::size_t(child.depth) * 2, ' ') + child.className + " id " + std::to_string(child.controlId)
            + " at " + std::to_string(child.x) + ", " + std::to_string(child.y) + " (screen " + RectText(child.rect) + ")"
            + (child.shown ? "" : " hidden") + "\n";
    }
    out += "pictures asked for and not found in the sample set:\n";
    for (const std::string& name : missing) {
        out += "  " + Utf8(name) + "\n";
    }
    return out;
}

std::string IndexPage(const std::vector<SGalleryEntry>& entries, const std::vector<std::string>& problems)
{
    std::map<std::string, std::vector<const SGalleryEntry*>> byKind;
    // Keeps the kinds in the order in which they first appear, since the map would sort them by
    // name. The map holds pointers into the caller's entries, which stay valid for the length of
    // this call.
    std::vector<std::string> kinds;
    for (const SGalleryEntry& entry : entries) {
        if (!byKind.contains(entry.kind)) {
            kinds.push_back(entry.kind);
        }
        byKind[entry.kind].push_back(&entry);
    }
    std::string page = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Window gallery</title>\n"
                       "<style>body{font-family:sans-serif;background:#222;color:#ddd}"
                       "figure{display:inline-block;vertical-align:top;margin:6px;padding:4px;background:#333}"
                       "figcaption{font-size:12px;max-width:360px}img{max-width:360px;max-height:300px}"
                       "a{color:#9cf}</style></head><body>\n<h1>Window gallery</h1>\n";
    page += "<p>" + std::to_string(entries.size()) + " pictures. Each links the whole screen and the window's text file.</p>\n";
    if (!problems.empty()) {
        page += "<h2>Problems</h2><ul>\n";
        for (const std::string& problem : problems) {
            page += "<li>" + Html(Utf8(problem)) + "</li>\n";
        }
        page += "</ul>\n";
    }
    for (const std::string& kind : kinds) {
        page += "<h2>" + Html(kind) + "</h2>\n";
        for (const SGalleryEntry* entry : byKind[kind]) {
            // The stem goes into the links unescaped, which suits the characters StemOf leaves.
            // The cropped picture is shown and links to the whole screen; a negative window id is
            // left out of the caption.
            page += "<figure><a href=\"" + entry->stem + ".png\"><img src=\"" + entry->stem + ".crop.png\" alt=\"\"></a>"
                + "<figcaption>" + (entry->windowId >= 0 ? std::to_string(entry->windowId) + " " : "")
                + Html(entry->className) + " <b>" + Html(entry->state) + "</b> " + RectText(entry->rect) + " <a href=\""
                + entry->stem + ".txt\">facts</a>";
            for (const std::string& note : entry->notes) {
                page += "<br>" + Html(note);
            }
            page += "</figcaption></figure>\n";
        }
    }
    page += "</body></html>\n";
    return page;
}
