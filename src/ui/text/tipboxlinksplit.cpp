/*
 * Walks the text by whole characters, remembers the latest break behind blanks, and lets one
 * helper close a piece and restart the measuring for the next row. Each cut resumes exactly where
 * it ended, so the pieces joined together give back the whole text, blanks and line feeds
 * included.
 */
#include "ui/text/tipboxlinksplit.h"

#include "ui/window/uitext.h"

namespace {
constexpr std::size_t kNotFound = std::string_view::npos;
}

std::vector<std::string> SplitTipboxLinkText(std::string_view text, int visibleOffset)
{
    std::vector<std::string> pieces;
    std::size_t start = 0;
    std::size_t room = kTipboxRowBytes;
    if (visibleOffset >= kTipboxRowBytes) {
        pieces.emplace_back();
    } else if (visibleOffset > 0) {
        room = std::size_t(kTipboxRowBytes - visibleOffset);
    }
    std::size_t cursor = 0;
    std::size_t candidate = kNotFound;
    auto cut = [&](std::size_t end, std::size_t next) {
        pieces.emplace_back(text.substr(start, end - start));
        start = next;
        cursor = next;
        candidate = kNotFound;
        room = kTipboxRowBytes;
    };
    while (cursor < text.size()) {
        if (text[cursor] == '\n') {
            if (cursor == start) {
                cut(cursor + 1, cursor + 1);
            } else {
                // The line feed leads the next piece, as it leads the next wrapped row.
                cut(cursor, cursor);
                // Steps over the line feed that now leads the piece; left on it, the cursor would
                // cut it off as a piece of its own.
                cursor = start + 1;
            }
            continue;
        }
        if (cursor - start >= room) {
            // With 8 bytes of room, "hello world" has its candidate at 6: the cut gives "hello "
            // and the cursor returns from 8 to 6 to measure "world" anew.
            const std::size_t end = candidate != kNotFound && candidate > start ? candidate : cursor;
            cut(end, end);
            continue;
        }
        cursor = UINextChar(text, cursor);
        if (cursor < text.size() && text[cursor] == ' ') {
            while (cursor < text.size() && text[cursor] == ' ') {
                ++cursor;
            }
            candidate = cursor;
        }
    }
    if (start < text.size()) {
        pieces.emplace_back(text.substr(start));
    }
    return pieces;
}
