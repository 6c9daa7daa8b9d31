/*
 * Drawn texts are gathered in one list while a recorder lives, then matched to windows by the
 * surface each was drawn on. A separate index leads from a text back to its message ids.
 */
#include "gallerytexts.h"
#include "galleryreport.h"

#include "3dlib/dcbitmap.h"
#include "gamedata/msgstringtable.h"
#include "support/realtextrecorder.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/window/uiwindow.h"

namespace {

std::vector<SGalleryText> s_texts;

void CollectSurfaces(const UIWindow& window, std::map<const CDC*, const UIWindow*>& surfaces)
{
    if (window.Surface()) {
        // The parent is entered before its children and emplace keeps the first entry, so a
        // surface shared by both counts as the parent's.
        surfaces.emplace(window.Surface(), &window);
    }
    for (const UIWindow* child : window.Children()) {
        CollectSurfaces(*child, surfaces);
    }
}

const std::multimap<std::string, int>& MessageIndex()
{
    // Built on the first call and kept for the run, so a later change to the message table is not
    // seen.
    static const std::multimap<std::string, int> index = [] {
        std::multimap<std::string, int> made;
        for (int id = 0; id < kMsgStringCount; ++id) {
            const std::string text = GetMsgStringRaw(id);
            // Searching backwards from position 0 tests only the start of the text, which leaves
            // out placeholder entries.
            if (!text.empty() && text.rfind("NO MSG", 0) != 0) {
                made.emplace(text, id);
            }
        }
        return made;
    }();
    return index;
}

} // namespace

CGalleryTextRecorder::CGalleryTextRecorder()
{
    // The list outlives its recorder and is emptied only when the next one starts.
    s_texts.clear();
    RecordRealTexts([](const SRecordedText& drawn) { s_texts.push_back(drawn); });
}

CGalleryTextRecorder::~CGalleryTextRecorder()
{
    RecordRealTexts(nullptr);
}

const std::vector<SGalleryText>& CGalleryTextRecorder::Texts() const
{
    return s_texts;
}

std::vector<SGalleryPlacedText> PlaceTexts(const std::vector<SGalleryText>& texts, const UIWindow& window)
{
    std::map<const CDC*, const UIWindow*> surfaces;
    CollectSurfaces(window, surfaces);
    std::vector<SGalleryPlacedText> placed;
    for (const SGalleryText& text : texts) {
        const auto found = surfaces.find(text.surface);
        if (found == surfaces.end()) {
            continue;
        }
        int x = 0, y = 0;
        UIWindowMgr::SumParentOffsets(found->second, x, y);
        placed.push_back({ text, x + text.x, y + text.y, ClassNameOf(*found->second) });
    }
    return placed;
}

std::vector<int> MessageIdsOf(const std::string& text)
{
    std::vector<int> ids;
    // Several ids may share a text; equal keys keep their insertion order, so the ids come out
    // ascending.
    const auto [first, last] = MessageIndex().equal_range(text);
    for (auto at = first; at != last; ++at) {
        ids.push_back(at->second);
    }
    return ids;
}
