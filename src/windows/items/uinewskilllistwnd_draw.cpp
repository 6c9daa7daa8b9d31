/*
 * Paints the skill window, either as a list of rows or as a grid of seven columns, from the
 * window's working copy of the tab lists. A learnt skill's working level is compared with the
 * client state's, and a higher one gets its own colour, which is how an unsent raise shows. A full
 * paint goes frame, points line, skills, each over the one before, and the tree view adds the
 * character last. Later tree paints refresh just that figure until m_fullRedraw is set again. The
 * window state written here is that flag and the animation's start time.
 */
#include "windows/items/uinewskilllistwnd.h"

#include "3dlib/actres.h"
#include "gamedata/formatmsg.h"
#include "gamedata/luabridge.h"
#include "gamedata/mainlua.h"
#include "gamedata/msgstringtable.h"
#include "platform/clock.h"
#include "resource/bitmapres.h"
#include "resource/resmgr.h"
#include "state/clientstate.h"
#include "ui/controls/uiimage.h"
#include "ui/lists/uitabcontrol.h"
#include "ui/uicolours.h"
#include "ui/window/skinmgr.h"
#include "ui/window/uitext.h"
#include "windows/charpreview.h"
#include "windows/items/skillrowtext.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr std::uint32_t kSkillWndMagenta = 0xFFFF00FF;
constexpr std::uint32_t kSkillWndWhite = 0xFFFFFF;
constexpr std::uint32_t kSkillWndOutlineGrey = 0xC3C3C3;
constexpr std::uint32_t kSkillWndPendingLevelColor = 0xFF0000;
constexpr std::uint32_t kSkillWndListUseLevelColor = 0x0000FF;
constexpr std::uint32_t kSkillWndNeededFill = 0xCCC0FF;
constexpr std::uint32_t kSkillWndNeededOutline = 0xC1B6FF;
constexpr std::uint32_t kSkillWndRaisableFill = 0xF0C4AF;
constexpr std::uint32_t kSkillWndGrey102 = 0x666666;
constexpr std::uint32_t kSkillWndGrey120 = 0x787878;
constexpr int kSkillWndTitleMsg = 283;
constexpr int kSkillWndPointsMsg = 284;
constexpr int kSkillWndCharacterAction = 23;
constexpr int kSkillWndCharacterFrameMs = 300;
constexpr int kSkillWndNameWidth = 48;
constexpr int kSkillWndGreyTint = 0;
constexpr int kSkillWndRedTint = 1;
constexpr int kSkillWndBlueTint = 3;
// Not passed on as a tint: DrawSkillIcon tests for it and draws the plain picture, so it must
// differ from the tint values above.
constexpr int kSkillWndNoTint = -1;
const std::string kSkillWndIconFolder = "유저인터페이스\\item\\";
const std::string kSkillWndBasicFolder = "유저인터페이스\\basic_interface\\";

// The text cut to `width` pixels at a character boundary of the service's code page, with
// "..." in place of the rest.
std::string SkillNameEllipsis(UIWindow& window, const std::string& text, int width, int fontSize)
{
    if (window.GetTextWidth(text, 0, 0, fontSize) <= width) {
        return text;
    }
    const int dotsWidth = window.GetTextWidth("...", 0, 0, fontSize);
    std::size_t end = 0;
    while (end < text.size()) {
        const std::size_t next = UINextChar(text, end);
        // The dots count towards the width at each step. With a width of 48 and dots 9 wide,
        // characters are kept while they take 39 pixels or less; if even the first is too wide,
        // the result is the dots alone.
        if (window.GetTextWidth(text, int(next), 0, fontSize) + dotsWidth > width) {
            break;
        }
        end = next;
    }
    return text.substr(0, end) + "...";
}

// The motions of the character's action in the body's action file; 1 without the file.
int CharacterMotionCount(const std::string& actName)
{
    CActRes* act = InstanceCResMgr().GetAs<CActRes>(actName);
    return act ? act->GetMotionCount(kSkillWndCharacterAction) : 1;
}

} // namespace

// Changes m_animationStartMs, so it is more than a query. With 1 motion the frame steps every 300
// ms and restarts at 900 ms; with 4 motions it steps every 1200 ms and restarts at 3600 ms. The
// unsigned subtraction stays right when the millisecond clock wraps, and the lower bound of 1
// prevents a division by zero.
int UINewSkillListWnd::CharacterFrame(std::uint32_t nowMs, int motionCount)
{
    // The frame divides by the motion count rather than wrapping round it, and starts over
    // once it passes 2.
    int frame = int((nowMs - m_animationStartMs) / kSkillWndCharacterFrameMs) / std::max(motionCount, 1);
    if (frame > 2) {
        frame = 0;
        m_animationStartMs = nowMs;
    }
    return frame;
}

// A skill without a picture of its own gets a fixed substitute picture; if that is missing too,
// nothing is drawn and the rest of the row or cell still appears.
void UINewSkillListWnd::DrawSkillIcon(int x, int y, const SSkillInfo& skill, int tintKind)
{
    CBitmapRes* icon = GetUIBitmap(kSkillWndIconFolder + skill.m_idName + ".bmp");
    if (!icon) {
        icon = GetUIBitmap(kSkillWndIconFolder + "am_berserkpitcher.bmp");
    }
    if (!icon) {
        return;
    }
    if (tintKind == kSkillWndNoTint) {
        DrawBitmap(x, y, icon, true);
    } else {
        DrawTintedBitmap(tintKind, x, y, icon, true, false);
    }
}

// Clears the whole surface first, so everything else in the window has to be drawn after it. The
// frame begins at the right edge of the tab control, whose width is the left offset throughout.
void UINewSkillListWnd::DrawFrame()
{
    const int b = m_tabs->GetWidth();
    ClearDC(kSkillWndMagenta);
    DrawBox(b, kTopMargin, m_width - b, m_height - kBottomMargin - kTopMargin, kSkillWndWhite);
    DrawRoundBoxLine(b, 0, m_width - b, m_height, kSkillWndOutlineGrey);
    DrawRoundBoxLine(b + 2, 2, m_width - b - 4, m_height - 4, kSkillWndOutlineGrey);
    // Leaves 12 pixels at each end for the corner pieces; the middle pieces start at b + 12 to
    // match.
    const int span = m_width - b - 24;
    for (const char* bar : { "skill_upbar_", "skill_botbar_" }) {
        // Index 6 is the first letter after "skill_", so 'u' picks out the upper bar.
        const bool top = bar[6] == 'u';
        const int y = top ? 0 : m_height - kBottomMargin;
        CBitmapRes* left = GetUIBitmap(kSkillWndBasicFolder + bar + "left.bmp");
        CBitmapRes* right = GetUIBitmap(kSkillWndBasicFolder + bar + "right.bmp");
        CBitmapRes* mid = GetUIBitmap(kSkillWndBasicFolder + bar + "mid.bmp");
        DrawBitmap(b, y, left, true);
        // The bottom piece is as wide as its picture, yet steps by 5 like the top one: its
        // count divides by that width.
        const int divisor = top ? 5 : (mid ? int(mid->Width()) : 0);
        // Rounds up so that no gap is left: for the top bar a span of 516 gives 104 pieces, which
        // step over 520 pixels. A missing middle picture makes the bottom divisor 0 and a narrow
        // window makes the span 0 or less; both give no pieces.
        const int pieces = divisor > 0 && span > 0 ? (span + divisor - 1) / divisor : 0;
        for (int i = 0; i < pieces; ++i) {
            DrawBitmap(b + 12 + 5 * i, y, mid, true);
        }
        // Drawn after the middle pieces so that it covers the end of the last one where that runs
        // past the span.
        DrawBitmap(m_width - (right ? int(right->Width()) : 0), y, right, true);
    }
    const std::string& title = GetMsgString(kSkillWndTitleMsg);
    // The white copy, one pixel right and down, must come first so that the black title lies on
    // top of it.
    TextOut(41, 6, title, 0, 0, 12, kSkillWndWhite);
    TextOut(40, 5, title, 0, 0, 12, 0);
}

void UINewSkillListWnd::DrawPoints()
{
    const int x = IsTreeView() ? 80 : 30;
    const int y = m_height - 23;
    const std::string points = FormatMsg(kSkillWndPointsMsg, m_pendingPoints);
    TextOut(x, y, points, 0, 0, 12, 0);
    const int own = g_clientState.m_own.m_param12;
    // Fewer points left than the character owns means that raises are pending. With 3 left of 5, "
    // / 5" is added and the 3 is painted again in the pending colour.
    if (m_pendingPoints < own) {
        const int end = x + GetTextWidth(points, 0, 0, 12);
        char total[32];
        std::snprintf(total, sizeof(total), " / %d", own);
        TextOut(end, y, total, 0, 0, 12, 0);
        // Right-aligned to the end of the message so that it lands on the number already printed
        // there; this relies on the message text ending with that number.
        TextOutRightAligned(end, y, std::to_string(m_pendingPoints), 0, 0, 12, kSkillWndPendingLevelColor);
    }
}

// The short path keeps the pixels of the last full paint and replaces the character's box alone.
// Whatever changes the tree's contents must therefore set m_fullRedraw, or the change stays
// unseen. The list view is painted in full each time.
void UINewSkillListWnd::OnDraw()
{
    if (IsTreeView() && !m_fullRedraw) {
        DrawBox(m_tabs->GetWidth() + 10, 302, 45, 60, kSkillWndWhite);
        DrawCharacter();
        return;
    }
    DrawFrame();
    DrawPoints();
    if (IsTreeView()) {
        DrawTreeView();
        DrawCharacter();
    } else {
        DrawListView();
    }
    // Cleared after a list paint as well, so a switch from list to tree needs the flag set again.
    m_fullRedraw = false;
}

// Rows come from the working list, while the client state's list tells which skills are really
// learnt. Unlearnt skills get a grey icon and a name, without level or cost.
void UINewSkillListWnd::DrawListView()
{
    const std::list<SSkillInfo>& known = GetTabList(m_currentTab, false);
    char text[64];
    for (int row = 0; row < m_visibleRows; ++row) {
        if (m_firstRow + row >= int(GetTabList(m_currentTab, true).size())) {
            break;
        }
        const SSkillInfo& skill = GetListRow(row);
        const int y0 = kListRowHeight * row;
        const bool learnt = skill.m_level > 0;
        // The hover index counts from the top of the list, not from the first visible row, hence
        // the added m_firstRow. The box is filled before the texts because it lies behind them.
        if (m_firstRow + row == m_hoverIndex) {
            DrawBox(104, y0 + 32, 164, 28, GetColorChipColor(SkillRowChipColumn(skill), 2));
        }
        DrawSkillIcon(44, y0 + 34, skill, learnt ? kSkillWndNoTint : kSkillWndGreyTint);
        if (learnt) {
            const bool levelUse = IsLevelUseSkill(skill.m_skillId);
            const SSkillInfo& knownSkill = FindSkillById(skill.m_skillId, false);
            const std::uint32_t levelColor = skill.m_level > knownSkill.m_level ? kSkillWndPendingLevelColor : 0;
            // The label sits 11 pixels further right when a use level can be set and nothing is
            // pending; the numbers below shift by 12 on the same pending test.
            TextOut(m_pendingChanges || !levelUse ? 113 : 124, y0 + 47, SkillLevelLabel(), 0, 0, 12, 0);
            int useLevel = g_clientState.GetSkillUseLevel(skill.m_skillId);
            // A stored use level outside 1 to the working level counts as the full level: at level
            // 5, a stored 0 or 7 shows "5 / 5", while 3 shows "3 / 5" with the 3 coloured.
            if (useLevel < 1 || useLevel > skill.m_level) {
                useLevel = skill.m_level;
            }
            if (levelUse) {
                const int x = m_pendingChanges ? 137 : 149;
                std::snprintf(text, sizeof(text), "%2d", useLevel);
                TextOut(x, y0 + 47, text, 0, 0, 12, useLevel == skill.m_level ? 0 : kSkillWndListUseLevelColor);
                const int slashX = x + GetTextWidth(text, 0, 0, 12) + 7;
                TextOut(slashX, y0 + 47, "/ ", 0, 0, 12, 0);
                std::snprintf(text, sizeof(text), "%2d", skill.m_level);
                TextOut(slashX + GetTextWidth("/ ", 0, 0, 12), y0 + 47, text, 0, 0, 12, levelColor);
            } else {
                std::snprintf(text, sizeof(text), "%d", skill.m_level);
                TextOut(137, y0 + 47, text, 0, 0, 12, levelColor);
            }
            int sp = 0;
            // Type 0 keeps a cost of 0. Otherwise the cost is that of the working level, unless
            // the skill has a use level and is already learnt in the client state; then the use
            // level's cost counts, with m_spCost standing in when that is 0. A skill learnt by a
            // pending raise alone thus shows its working level's cost.
            if (skill.m_type != 0) {
                sp = skill.GetLevelUseSpAmount(skill.m_level);
                const bool knownLearnt = std::any_of(known.begin(), known.end(), [&skill](const SSkillInfo& entry) {
                    return entry.m_skillId == skill.m_skillId && entry.m_level > 0;
                });
                if (levelUse && knownLearnt) {
                    const int byUseLevel = skill.GetLevelUseSpAmount(useLevel);
                    sp = byUseLevel != 0 && useLevel <= skill.m_level ? byUseLevel : skill.m_spCost;
                }
            }
            const bool percent = skill.m_skillId == 2039 || skill.m_skillId == 2464;
            TextOut(212, y0 + 47, SkillPointText(skill, sp, percent), 0, 0, 12, 0);
        }
        TextOut(112, y0 + 35, skill.GetSkillName(), 0, 0, 12, learnt ? 0 : kSkillWndGrey120);
    }
}

void UINewSkillListWnd::DrawTreeView()
{
    CBitmapRes* empty = GetUIBitmap(kSkillWndBasicFolder + "no_skill.bmp");
    // Every cell gets the empty picture first, and skills are painted over it. Cell 9 is column 2,
    // row 1, so its picture goes to 212, 100, the same spot the icon offsets below lead to.
    for (int cell = 0; cell < kCells; ++cell) {
        DrawBitmap(cell % kColumns * 68 + 76, cell / kColumns * 56 + 44, empty, true);
    }
    const int firstCell = m_firstRow * kColumns;
    const bool lastTab = IsLastTab(m_currentTab);
    char text[64];
    for (const SSkillInfo& skill : GetTabList(m_currentTab, true)) {
        // m_cell counts over the whole tree, scrolled rows included. With m_firstRow 1, cells 7 to
        // 48 are visible and cell 10 is drawn at position 3.
        if (skill.m_cell < firstCell || skill.m_cell - firstCell >= kCells) {
            continue;
        }
        const int m = skill.m_cell - firstCell;
        const int x0 = 68 * (m % kColumns) + 72;
        const int y0 = 56 * (m / kColumns);
        const bool needed = !lastTab
            && std::any_of(m_neededList.begin(), m_neededList.end(),
                [&skill](const SSkillLevel& entry) { return entry.skillId == skill.m_skillId; });
        // Uses the points left after pending raises, so this highlight disappears from the tree
        // once they are all assigned.
        const bool raisable = m_pendingPoints > 0 && skill.m_valid != 0 && skill.m_upgradable != 0;
        const bool learnt = skill.m_level > 0;
        // Needed wins over raisable, and raisable over learnt or not; the tint choice below
        // follows the same order, so the two must be changed together.
        if (needed) {
            DrawBox(x0 + 3, y0 + 43, 26, 26, kSkillWndNeededFill);
            DrawRoundBoxLine(x0 + 2, y0 + 42, 28, 28, kSkillWndNeededOutline);
        } else if (raisable) {
            DrawBox(x0 + 3, y0 + 43, 26, 26, kSkillWndRaisableFill);
            DrawRoundBoxLine(x0 + 2, y0 + 42, 28, 28, kSkillWndRaisableFill);
        } else {
            DrawBox(x0 + 3, y0 + 43, 26, 26, kSkillWndWhite);
        }
        DrawSkillIcon(x0 + 4, y0 + 44, skill,
            needed         ? kSkillWndRedTint
                : raisable ? kSkillWndBlueTint
                : !learnt  ? kSkillWndGreyTint
                           : kSkillWndNoTint);
        if (needed) {
            const std::string level = GetNeededLevelText(skill.m_skillId);
            // An entry with a needed level below 1 gives an empty text: the skill is highlighted
            // but carries no number.
            if (!level.empty()) {
                TextOutWithOutline(x0 + 30, y0 + 58, level, 0, kSkillWndWhite, 0, 0, 11);
            }
        }
        if (learnt) {
            const SSkillInfo& known = FindSkillById(skill.m_skillId, false);
            // The pending level is given by channels and the differing use level as a
            // COLORREF; both are kept as the design gives them.
            const std::uint32_t levelColor = skill.m_level > known.m_level ? RgbColour(127, 60, 255) : kSkillWndGrey102;
            if (IsLevelUseSkill(skill.m_skillId)) {
                int useLevel = g_clientState.GetSkillUseLevel(skill.m_skillId);
                if (useLevel < 1 || useLevel > skill.m_level) {
                    useLevel = skill.m_level;
                }
                const std::string use = std::to_string(useLevel);
                std::snprintf(text, sizeof(text), "%d / %d", useLevel, skill.m_level);
                // The width of the whole "use / level" text centres it under the 24-pixel icon,
                // then it is printed in two parts so that each can have its own colour. A text 30
                // wide starts 3 pixels left of the icon.
                const int x = x0 + 4 + (24 - GetTextWidth(text, 0, 0, 11)) / 2;
                TextOutWithOutline(x, y0 + 70, use, 0, useLevel != skill.m_level ? kUseLevelColor : kSkillWndGrey102,
                    kSkillWndWhite, 0, 11);
                std::snprintf(text, sizeof(text), " / %d", skill.m_level);
                TextOutWithOutline(
                    x + GetTextWidth(use, 0, 0, 11), y0 + 70, text, 0, levelColor, kSkillWndWhite, 0, 11);
            } else {
                std::snprintf(text, sizeof(text), "%d", skill.m_level);
                TextOutCenteredWithOutline(x0 + 4, y0 + 70, text, 24, 0, levelColor, kSkillWndWhite, 0, 11);
            }
        }
        const std::string name = skill.GetSkillName();
        const int fullWidth = GetTextWidth(name, 0, 0, 11);
        // The name's field is 48 pixels wide and centred on the icon. A name 30 wide is moved in
        // by 9; one of 48 or more starts at the field's left edge and is cut to fit if longer.
        const int x = fullWidth >= kSkillWndNameWidth ? x0 - 8 : x0 - 8 + (kSkillWndNameWidth - fullWidth) / 2;
        TextOut(x, y0 + 30, SkillNameEllipsis(*this, name, kSkillWndNameWidth, 11), 0, 0, 11,
            learnt ? kSkillWndGrey102 : kSkillWndGrey120);
    }
}

// Draws the body, then the head, in the same action and frame so that they move in step.
void UINewSkillListWnd::DrawCharacter()
{
    const int job = g_clientState.GetDisplayJob();
    const int sex = g_clientState.GetCharSex();
    // A copy, because the head name calls below take its address and may change it; the client
    // state's own value is left alone.
    int head = g_clientState.m_head;
    SCharPreviewLayer body { g_clientState.GetBodyActName(job, sex, 0, 0), g_clientState.GetBodySprName(job, sex, 0, 0),
        g_clientState.m_bodyPalette != 0 ? g_clientState.GetBodyPaletteName(job, sex, g_clientState.m_bodyPalette, 0, 0)
                                         : std::string() };
    // Braced initialisers run left to right, so the palette name is asked for with the head number
    // as the two calls before it left it. Palette 0 means no palette name.
    SCharPreviewLayer headLayer { g_clientState.GetHeadActName(job, sex, &head),
        g_clientState.GetHeadSprName(job, sex, &head),
        g_clientState.m_headPalette != 0 ? g_clientState.GetHeadPaletteName(head, job, sex, g_clientState.m_headPalette)
                                         : std::string() };
    int offsetX = 0;
    int offsetY = 0;
    if (CClientState::IsDoramJob(job)) {
        // Without the Lua bridge both offsets stay 0 and the figure is drawn at its normal place.
        if (CLuaBridge* lua = MainLuaBridge()) {
            lua->Call(
                "OffsetItemPos_GetOffsetForDoram", "ddd>dd", 0, kSkillWndCharacterAction, sex, &offsetX, &offsetY);
        }
    }
    const int motionCount = CharacterMotionCount(body.actName);
    const int frame = CharacterFrame(plat::Ms32(), motionCount);
    const int x = 48 + offsetX;
    const int y = m_height - 25 + offsetY;
    const CMotion* bodyMotion = nullptr;
    // The body has to be drawn first: this call hands back the motion it used, and the head call
    // takes it as input.
    DrawCharPreviewLayer(*this, 0, body, std::string(), kSkillWndCharacterAction, frame, x, y, nullptr, &bodyMotion);
    DrawCharPreviewLayer(
        *this, 1, headLayer, std::string(), kSkillWndCharacterAction, frame, x, y, bodyMotion, nullptr);
}
