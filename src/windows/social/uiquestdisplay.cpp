/*
 * Lists the player's tracked quests as text over the game and offers a menu on each title. Drawing
 * and right-clicks walk the quest list through the same helper, so the row positions tested are
 * the ones drawn. A right-click stores the quest's id and opens the menu; the choice comes back
 * later as an index, and the id is looked up again before anything is done with it. Nothing is
 * cached between draws, so a change in the quest list shows at the next redraw.
 */
#include "windows/social/uiquestdisplay.h"

#include "gamedata/msgstringtable.h"
#include "gamedata/questinfo.h"
#include "gamedata/renewquestmgr.h"
#include "ui/manager/uilayoutstore.h"
#include "ui/uihost.h"
#include "ui/window/uitext.h"
#include "windows/social/menuitem.h"
#include "windows/windowlinks.h"
#include "windows/windowsupport.h"

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr int kQuestMenuWindowId = 18;
constexpr int kDetailWindowId = 322;
constexpr int kDetailMsg = 1622;
constexpr int kToggleMsg = 351;
constexpr int kCompletedMsg = 2030;
constexpr std::uint16_t kToggleTrackingPacket = 0x02B6;
constexpr std::uint32_t kQuestTransparent = 0xFF00FF;
constexpr std::uint32_t kTitleColor = 0x00D6E1;
constexpr std::uint32_t kQuestWhite = 0xFFFFFF;
constexpr std::uint32_t kQuestBlack = 0x000000;
constexpr int kQuestFontHeight = 12;
constexpr int kTitleHitHeight = 10;
constexpr std::size_t kSummaryBytes = 30;

// A quest the tracker lists, with its position in the ongoing list and the top of its row.
struct SShownQuest {
    int position = 0;
    std::uint32_t id = 0;
    const SOngoingQuestInfo* quest = nullptr;
    int top = 0;
};

// The row height of a quest: by how many objectives it draws.
int RowHeight(const SOngoingQuestInfo& quest)
{
    if (quest.huntCount == 1) {
        return 50;
    }
    if (quest.huntCount == 2 || quest.huntCount == 3) {
        return 80;
    }
    return 40;
}

// Calls `visit` for each active quest the player keeps shown, in id order, until it answers
// false.
void ForEachShownQuest(const std::function<bool(const SShownQuest&)>& visit)
{
    if (!g_RenewQuestMgr) {
        return;
    }
    int position = 0;
    int top = 0;
    for (const auto& [id, quest] : g_RenewQuestMgr->OngoingQuests()) {
        const int at = position++;
        if (quest.state != 1 || !quest.simpleView) {
            continue;
        }
        if (!visit({ at, id, &quest, top })) {
            return;
        }
        top += RowHeight(quest);
    }
}

// Text beyond 511 bytes is cut off by the buffer.
std::string Printed(const char* format, auto... values)
{
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, format, values...);
    return buffer;
}

} // namespace

// The shown flag goes into the layout record, from which the placement message restores it.
// Without a record nothing is kept.
void UIQuestDisplay::StoreInfo()
{
    if (m_layoutRecord) {
        m_layoutRecord->more[0] = IsShown();
    }
}

// Colour codes and link markup go first, so that the limit counts only text that is shown. The
// limit is in bytes, not characters: 30 bytes stay whole, while 31 are cut to at most 30 and "..."
// is added.
std::string UIQuestDisplay::MakeSummaryText(std::string_view summary)
{
    std::string text = MakeLinkDisplayText(RemoveColorCodes(summary));
    if (text.size() > kSummaryBytes) {
        text = TruncateToBytes(text, kSummaryBytes) + "...";
    }
    return text;
}

std::string UIQuestDisplay::MakeObjectiveText(const SOngoingQuestInfo& quest, int objective)
{
    // An index outside the objective slots is moved to the nearest one, so the arrays are not read
    // out of range.
    const auto a = static_cast<std::size_t>(std::clamp(objective, 0, kQuestHuntSlots - 1));
    const int low = quest.huntMinLevels[a];
    const int high = quest.huntMaxLevels[a];
    if (quest.huntMonsterIds[a] == kAnyHuntMonster) {
        return RemoveColorCodes(CRenewQuestMgr::MakeHuntConditionText(quest.huntConditionFlags[a], low, high));
    }
    const auto& field = quest.huntMonsterNames[a];
    // The name field has a fixed size; it is read up to the first zero byte, or to its end when
    // there is none.
    const std::string name(field.data(), std::find(field.begin(), field.end(), '\0'));
    std::string text;
    // A level of 0 means no limit on that side, and a negative one drops the range altogether.
    // Levels 10 and 20 give "Lv.10~Lv.20", 10 and 0 give "Lv.10▲", 0 and 20 give "Lv.20▼".
    if (low < 0 || high < 0 || (low == 0 && high == 0)) {
        text = name;
    } else if (low != 0 && high != 0) {
        text = Printed("%s Lv.%d~Lv.%d", name.c_str(), low, high);
    } else if (low != 0) {
        text = Printed("%s Lv.%d▲", name.c_str(), low);
    } else {
        text = Printed("%s Lv.%d▼", name.c_str(), high);
    }
    return RemoveColorCodes(text);
}

void UIQuestDisplay::OnDraw()
{
    ClearDC(kQuestTransparent);
    int drawn = 0;
    ForEachShownQuest([&](const SShownQuest& shown) {
        const SOngoingQuestInfo& quest = *shown.quest;
        const int y = shown.top;
        // The highlight box is drawn before the row's text, which would otherwise be covered.
        if (m_highlightQuestId == shown.id) {
            DrawBox(-12, y - 2, m_width - 10, 40, kQuestBlack);
        }
        const std::string title
            = quest.title.empty() ? Printed("Unknown Quest, ID = %d", int(shown.id)) : quest.title;
        TextOutWithShadow(0, y, title, 0, kTitleColor, kQuestBlack, 0, kQuestFontHeight);
        if (!quest.descriptions.empty()) {
            if (const std::string summary = MakeSummaryText(quest.summary); !summary.empty()) {
                TextOutWithShadow(0, y + 15, summary, 0, kQuestWhite, kQuestBlack, 0, kQuestFontHeight);
            }
        }
        if (quest.huntCount >= 1 && quest.huntCount <= kQuestHuntSlots) {
            for (int v = 0; v < quest.huntCount; ++v) {
                const auto a = static_cast<std::size_t>(v);
                const int required = quest.huntGoals[a];
                // A slot without a goal is skipped but keeps its line: if slot 0 is empty, slot 1
                // is still drawn at y + 41.
                if (required <= 0) {
                    continue;
                }
                const std::string objective = MakeObjectiveText(quest, v);
                const int current = quest.huntCounts[a];
                const std::string line = current == required
                    ? Printed("%s ( %s )", objective.c_str(), GetMsgString(kCompletedMsg))
                    : Printed("%s ( %d / %d )", objective.c_str(), current, required);
                // The black copy, one pixel right and down, has to come before the white one to
                // serve as its shadow.
                TextOut(11, y + 29 + 13 * v, line, 0, 0, kQuestFontHeight, kQuestBlack);
                TextOut(10, y + 28 + 13 * v, line, 0, 0, kQuestFontHeight, kQuestWhite);
            }
        }
        // Answering false ends the walk once kMaxShown rows are drawn.
        return ++drawn < kMaxShown;
    });
}

// Only the title reacts: a row with its top at 50 takes y from 50 to 60, both included. A click
// elsewhere clears the selection and opens no menu.
void UIQuestDisplay::OnRBtnUp(int /*x*/, int y)
{
    int row = -1;
    std::optional<std::uint32_t> questId;
    ForEachShownQuest([&](const SShownQuest& shown) {
        if (shown.top <= y && y <= shown.top + kTitleHitHeight) {
            row = shown.position;
            questId = shown.id;
            return false;
        }
        return true;
    });
    // The id is kept beside the row because the quest list can change while the menu is open, and
    // a position could then point at another quest.
    m_selectedQuestId = questId;
    if (row != m_selectedRow) {
        m_selectedRow = row;
        Invalidate();
    }
    if (m_selectedRow != -1) {
        SendMsg(this, kOpenMenuMsg, 0, 0, 0, 0);
    }
}

std::intptr_t UIQuestDisplay::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case kPlacementMsg:
        m_layoutRecord = TakeLayoutRecord(value1, kWindowId);
        if (m_layoutRecord) {
            // Shows or hides the tracker as StoreInfo last recorded it.
            SetShow(m_layoutRecord->more[0]);
        }
        return 0;
    case kOpenMenuMsg:
        OpenMenu();
        return 0;
    case kMenuChoiceMsg:
        RunMenuCommand(int(value1));
        return 0;
    default:
        return UIWindow::SendMsg(sender, message, value1, value2, value3, value4);
    }
}

void UIQuestDisplay::OpenMenu()
{
    m_menuItems.clear();
    // A click while another menu is open hides the tracker; the older menu goes, so that its
    // entries never mix with these.
    UIHost& host = GetUIHost();
    if (host.GetWindow(kQuestMenuWindowId)) {
        SetShow(0);
        host.DeleteWindow(kQuestMenuWindowId);
    }
    if (m_selectedRow != -1) {
        m_menuItems.emplace_back(GetMsgString(kDetailMsg), kDetailCommand);
        m_menuItems.emplace_back(GetMsgString(kToggleMsg), kToggleCommand);
    }
    OpenPopupMenu(m_menuItems, kWindowId, 0);
}

// The index is a row of m_menuItems as OpenMenu built it. A choice is dropped when the index is
// out of range, no quest is selected, or the quest has left the list since the click.
void UIQuestDisplay::RunMenuCommand(int index)
{
    if (index < 0 || std::size_t(index) >= m_menuItems.size() || !m_selectedQuestId || !g_RenewQuestMgr) {
        return;
    }
    const std::uint32_t questId = *m_selectedQuestId;
    const auto& quests = g_RenewQuestMgr->OngoingQuests();
    const auto found = quests.find(questId);
    if (found == quests.end()) {
        return;
    }
    switch (m_menuItems[std::size_t(index)].command) {
    case kToggleCommand: {
        // The flag asks for the opposite of the present state: 1 for a quest in state 0, otherwise
        // 0. The stored state is not changed here.
        const std::uint8_t active = found->second.state == 0 ? 1 : 0;
        // The packet is 7 bytes long: the quest id fills bytes 2 to 5 and the flag is byte 6.
        SendWindowTablePacket(kToggleTrackingPacket, 7, [&](CPacketWriter& packet) {
            packet.U32(2, questId);
            packet.U8(6, active);
        });
        Invalidate();
        break;
    }
    case kDetailCommand:
        // The cast gives null both when no window was made and when it is not a quest detail
        // window; nothing is shown then.
        if (auto* detail = dynamic_cast<IQuestDetailWindow*>(GetUIHost().MakeWindow(kDetailWindowId))) {
            detail->ShowQuest(questId, 0);
        }
        break;
    default:
        break;
    }
}
