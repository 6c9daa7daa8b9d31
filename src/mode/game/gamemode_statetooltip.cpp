/*
 * Shows the tooltip of the status icon under the mouse. A call hides the balloon, turns the mouse
 * position into an index in the list of shown icons and asks the Lua scripts whether that state
 * has a time limit and on which line it stands. When the mouse stays on the same state the balloon
 * keeps its text; otherwise the text is built anew and the balloon is placed beside the icon. The
 * time line is then rewritten by itself. The balloon's window serial and the last hovered state
 * are carried from call to call.
 */
#include "mode/game/gamemode.h"

#include "3dlib/renderer.h"
#include "gamedata/formatmsg.h"
#include "gamedata/luabridge.h"
#include "gamedata/mainlua.h"
#include "gamedata/replayflag.h"
#include "gamedata/msgstringtable.h"
#include "mode/game/gamemodehost.h"
#include "state/clientstate.h"
#include "state/ownstatuslist.h"
#include "ui/controls/uitransballoontext.h"
#include "world/cooltimermgr.h"

#include <cstdint>
#include <memory>
#include <string>

namespace {

// The icons stand in columns from the right edge: 30 x 30 pixels on a grid of 45 x 35.
constexpr int kIconRightMargin = 18;
constexpr int kIconTop = 168;
constexpr int kIconColumnWidth = 45;
constexpr int kIconRowHeight = 35;
constexpr int kIconSize = 30;
// Height taken off the screen before rows are counted: at 768 pixels, (768 - 169) / 35 gives 17
// rows.
constexpr int kIconBottomReserve = 169;
constexpr int kTooltipBytesPerLine = 35;
constexpr int kTooltipSide = 50;
constexpr int kTooltipFontSize = 11;
constexpr std::uint32_t kTooltipColor = 0xC0C0C0;
// Colours here have red in the low byte, as FillStateTooltip packs them, so this one is red 0xBE,
// green 0xBE, blue 0xFA.
constexpr std::uint32_t kAmmoLineColor = 0xFABEBE;
constexpr int kAmmoState = 695;
constexpr int kOverheatState = 373;
constexpr std::uint32_t kOverheatLifeMs = 10000;
constexpr int kOverheatMsg = 3026;
constexpr int kHoursMsg = 1697;
constexpr int kMinutesMsg = 1807;
constexpr int kSecondsMsg = 1808;
// A script that never ends its description is cut here.
constexpr int kMaxDescriptionLines = 32;
// Marks a balloon that has no text yet. FillStateTooltip compares the first line with it to choose
// between replacing and appending, and the caller compares again to see whether anything was
// filled in.
constexpr const char* kEmptyLine = " ";

std::string FormatTimeLine(std::string_view line, const std::string& remaining)
{
    const SMsgArg args[] = { SMsgArg(remaining) };
    return FormatMsgText(line, args);
}

} // namespace

// Returns the time left as text, or an empty string when the state is not in the list, is lasting,
// or has no whole second to show. matchedId is written as soon as an entry is found, also for a
// lasting one, and is left alone otherwise.
std::string CGameMode::GetStateRemainingText(int stateId, int& matchedId)
{
    const auto& entries = g_ownStatusList.Entries();
    const auto found = std::ranges::find_if(entries, [stateId](const SOwnStatusEntry& entry) {
        // An entry with id 42 also answers for state 12, but not the other way round; the first
        // match in list order wins.
        return static_cast<int>(entry.id) == stateId || (entry.id == 42 && stateId == 12);
    });
    if (found == entries.end()) {
        return {};
    }
    matchedId = static_cast<int>(found->id);
    if (found->IsLasting()) {
        return {};
    }
    // The entry keeps its start and length, so a state whose end has passed (its removal
    // not yet arrived) has nothing left instead of wrapping round. Entries start on the
    // cool-down clock, which follows the replay's play time while a replay plays. In play
    // the end and the clock are each taken in whole seconds, so every icon's count turns
    // with the clock's second; a replay counts whole seconds of what is left.
    const std::uint32_t now = CCooltimerMgr::Now();
    const std::uint32_t leftMs = found->RemainingMs(now);
    const std::uint64_t endMs = std::uint64_t { now } + leftMs;
    // With the clock at 10900 ms and 1200 ms left, the end is 12100, so play shows 12 - 10 = 2
    // seconds where a replay shows 1. The sum is 64 bits wide so that an end beyond the 32-bit
    // range does not wrap.
    const auto seconds = static_cast<std::uint32_t>(
        g_ReplayPlaying || leftMs == 0 ? leftMs / 1000 : endMs / 1000 - std::uint64_t { now } / 1000);
    std::string text;
    // Units that are zero are left out: 3725 seconds become 1 hour, 2 minutes and 5 seconds, while
    // 3600 give the hours alone. Text without hours starts with a space.
    const std::uint32_t hours = seconds / 3600;
    const std::uint32_t minutes = seconds % 3600 / 60;
    const std::uint32_t rest = seconds % 60;
    if (hours != 0) {
        text = std::to_string(hours) + " " + GetMsgString(kHoursMsg);
    }
    if (minutes != 0) {
        text += " " + std::to_string(minutes) + " " + GetMsgString(kMinutesMsg);
    }
    if (rest != 0) {
        text += " " + std::to_string(rest) + " " + GetMsgString(kSecondsMsg);
    }
    return text;
}

void CGameMode::UpdateStateIconTooltip(int x, int y)
{
    auto* balloon = dynamic_cast<UITransBalloonText*>(
        stateIconBalloon != 0 ? m_host.FindWindowBySerial(stateIconBalloon) : nullptr);
    if (balloon) {
        // Hidden before any test, so that each early return below leaves no stale tooltip on the
        // screen.
        balloon->SetShow(0);
    }
    const auto count = static_cast<int>(g_ownStatusList.Entries().size());
    if (count == 0) {
        return;
    }
    const int width = g_Renderer ? g_Renderer->Width() : 0;
    const int height = g_Renderer ? g_Renderer->Height() : 0;
    // A screen too low for one row shows no tooltip.
    const int rows = (height - kIconBottomReserve) / kIconRowHeight;
    if (rows < 1) {
        return;
    }
    // Rounds up, so a partly filled column counts: 20 icons in 17 rows need 2 columns.
    const int columns = count / rows + (count % rows != 0 ? 1 : 0);
    const int right = width - kIconRightMargin;
    // The 15 is the gap left of the last column's icon (45 - 30). With a width of 1024 and 2
    // columns, the hit area runs from x = 931 to 1006.
    if (x < right - kIconColumnWidth * columns + 15 || x > right || y < kIconTop
        || y > rows * kIconRowHeight + kIconTop) {
        hoverStateId = -1;
        return;
    }
    const int dx = right - x;
    const int dy = y - kIconTop;
    const int column = dx / kIconColumnWidth;
    const int row = dy / kIconRowHeight;
    if (dx - kIconColumnWidth * column > kIconSize || dy - kIconRowHeight * row > kIconSize) {
        return; // between two icons
    }
    // Icons fill a column downwards, then go on in the next one to the left. With 17 rows, dx 50
    // and dy 40 give column 1, row 1 and so position 18.
    const int position = column * rows + row;
    const auto& shown = g_clientState.m_play.shownStateIcons;
    if (position >= count || position >= static_cast<int>(shown.size())) {
        return;
    }
    const int state = shown[static_cast<std::size_t>(position)];
    // A slot of -1 holds no state. Forgetting the hovered state makes the next real icon fill its
    // text anew.
    if (state == -1) {
        hoverStateId = -1;
        if (balloon) {
            balloon->SetText(kEmptyLine, kTooltipBytesPerLine);
        }
        return;
    }
    CLuaBridge* lua = MainLuaBridge();
    int timeLimited = 0;
    int timeLine = -1;
    std::string remaining;
    // The script gives a flag and a line number counted from 1; timeLine stays -1 when the call
    // brings none.
    if (lua && lua->Call("GetTimeLimitInfo", "d>dd", state, &timeLimited, &timeLine) && timeLimited != 0) {
        int matched = 0;
        remaining = GetStateRemainingText(state, matched);
    }
    // The overheat and ammo texts carry a changing number, so those two are rebuilt on each call
    // instead of being reused.
    if (state == hoverStateId && balloon && state != kOverheatState && state != kAmmoState) {
        if (!balloon->GetLine(0).empty()) {
            balloon->SetShow(1);
        }
    } else {
        if (balloon) {
            balloon->SetText(kEmptyLine, kTooltipBytesPerLine);
        } else {
            auto made = std::make_unique<UITransBalloonText>();
            made->Create(kTooltipSide, kTooltipSide);
            made->SetFontSize(kTooltipFontSize);
            made->SetTextColor(kTooltipColor);
            // The host takes ownership below, so the plain pointer is taken first; later calls
            // find the window again by its serial.
            balloon = made.get();
            stateIconBalloon = m_host.AddMadeWindow(std::move(made), false);
            if (stateIconBalloon == 0) {
                return;
            }
        }
        FillStateTooltip(*balloon, state, timeLine, remaining);
        if (balloon->GetLine(0) != kEmptyLine) {
            balloon->SetShow(1);
            const int top = kIconRowHeight * (position % rows) + kIconTop + 3;
            const int balloonX = right - kIconColumnWidth * (position / rows) - balloon->GetWidth() - 30;
            // Keeps the balloon above the lower screen edge: on a 768 pixel screen, row 15 gives
            // top 696, and a balloon 100 high moves up to 668.
            balloon->Move(balloonX, top + balloon->GetHeight() > height ? height - balloon->GetHeight() : top);
        }
        hoverStateId = state;
    }
    // Runs for a reused balloon too, which is what keeps the count moving while the mouse rests.
    // Script lines count from 1 and balloon lines from 0, hence the - 1.
    if (timeLimited != 0 && !remaining.empty() && timeLine != -1 && lua) {
        std::string line;
        if (lua->Call("GetStateIconDescript", "dd>s", state, timeLine, &line)) {
            balloon->ReplaceLine(FormatTimeLine(line, remaining), timeLine - 1);
        }
    }
}

// Expects a balloon whose first line is kEmptyLine. If nothing is written, that line stays and the
// caller does not show the balloon.
void CGameMode::FillStateTooltip(UITransBalloonText& balloon, int state, int timeLine, const std::string& remaining)
{
    if (state == kAmmoState) {
        const SItemInfo ammo = g_clientState.GetItemByIndex(g_clientState.m_ammoIndex);
        if (ammo.m_index != 0) {
            balloon.SetStringList(ammo.GetFullName() + " : " + std::to_string(ammo.m_count), kAmmoLineColor);
        }
        return;
    }
    if (CLuaBridge* lua = MainLuaBridge()) {
        for (int i = 1; i <= kMaxDescriptionLines; ++i) {
            std::string line;
            int red = 0;
            int green = 0;
            int blue = 0;
            if (!lua->Call("GetStateIconDescript", "dd>sddd", state, i, &line, &red, &green, &blue) || line.empty()) {
                break;
            }
            if (i == timeLine) {
                line = FormatTimeLine(line, remaining);
            }
            // Packs red lowest: 255, 128, 0 becomes 0x0080FF. The masks keep a script value above
            // 255 from spilling into the next colour.
            const auto color = static_cast<std::uint32_t>((red & 0xFF) | (green & 0xFF) << 8 | (blue & 0xFF) << 16);
            if (i == 1 || balloon.GetLine(0) == kEmptyLine) {
                balloon.SetStringList(line, color);
            } else {
                balloon.AddStringItem(line, color);
            }
        }
    }
    // The value counts for 10 seconds after its stamp; once older it is cleared here, and a value
    // of zero adds no line.
    if (state == kOverheatState) {
        // The stamp is taken on the client clock, which follows the replay while one plays.
        if (CCooltimerMgr::Now() - g_ownStatusList.status373Stamp > kOverheatLifeMs) {
            g_ownStatusList.status373Value = 0;
        } else if (g_ownStatusList.status373Value != 0) {
            balloon.AddStringItem(FormatMsg(kOverheatMsg, g_ownStatusList.status373Value), 0);
        }
    }
}
