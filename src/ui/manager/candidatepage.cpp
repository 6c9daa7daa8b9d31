/*
 * Cuts the page that holds the selected candidate out of the whole list; an empty list gives the
 * default page with count 0.
 */
#include "ui/manager/candidatepage.h"

#include <algorithm>

SCandidatePage SCandidatePage::FromList(const std::vector<std::string>& candidates, int selected)
{
    SCandidatePage out;
    const int total = int(std::min<std::size_t>(candidates.size(), std::size_t(INT32_MAX)));
    if (total == 0) {
        return out;
    }
    if (selected < 0 || selected >= total) {
        selected = 0;
    }
    // Rounds down to the page's first index: 20 candidates with 13 selected give start 9,
    // selection 4, page 1 and last page 2.
    const int start = selected / kPageSize * kPageSize;
    out.count = std::min(kPageSize, total - start);
    out.selection = selected - start;
    out.page = selected / kPageSize;
    out.lastPage = (total - 1) / kPageSize;
    for (int i = 0; i < out.count; ++i) {
        const std::string& text = candidates[std::size_t(start + i)];
        out.texts[std::size_t(i)] = text.substr(0, kMaxTextBytes);
    }
    return out;
}
