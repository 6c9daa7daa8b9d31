/*
 * Makes two pieces of a quest's scroll content: a text viewer, already added to the content when
 * returned, and a character sprite, which the caller still has to place and add.
 */
#include "windows/content/questcontentparts.h"

#include "gamedata/questinfo.h"
#include "ui/text/uitextviewer.h"
#include "ui/window/uiscrollwnd.h"
#include "windows/content/uinpcsprwnd.h"

namespace {

constexpr int kQcNpcWidth = 75;
constexpr int kQcNpcHeight = 145;

} // namespace

UITextViewer* AddQuestTextViewer(UIScrollWnd& content, int x, int y, int width, int height, std::uint32_t color,
    const std::vector<std::string>& lines)
{
    auto* viewer = new UITextViewer;
    viewer->Create(x, y, width, height, 1);
    viewer->SetTextColor(color);
    content.AddScrollChild(viewer);
    for (const std::string& line : lines) {
        // The message carries a raw pointer to the characters of `line`, which stay in place as
        // long as the caller's vector is unchanged.
        viewer->SendMsg(nullptr, UITextViewer::kAppendMsg, reinterpret_cast<std::intptr_t>(line.c_str()), 1, 1, 1);
    }
    return viewer;
}

UINpcSprWnd* MakeQuestNpc(const SQuestInfo& quest)
{
    if (quest.npcSpriteName.empty()) {
        return nullptr;
    }
    auto* npc = new UINpcSprWnd;
    npc->Setup(kQcNpcWidth, kQcNpcHeight, quest.npcSpriteName);
    if (!quest.npcMapName.empty()) {
        npc->SetTarget(quest.npcMapName, quest.npcX, quest.npcY);
    }
    return npc;
}
