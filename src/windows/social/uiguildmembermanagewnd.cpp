/*
 * Shows the guild's members as a sortable, scrolling table, lets the master change positions and
 * offers a menu of actions on the selected member. The page works on m_members, its own copy of
 * the list in g_GuildInfo, so sorting does not reorder the shared list. A chosen position is
 * written to the copy and gathered in m_pending until OK sends the lot; a refresh message drops
 * what is unsent and copies the list again. A right press selects a row and the release opens the
 * menu, whose answer returns as an index into m_menuItems.
 */
#include "windows/social/uiguildmembermanagewnd.h"

#include "3dlib/actres.h"
#include "3dlib/motion.h"
#include "3dlib/paletteres.h"
#include "3dlib/sprres.h"
#include "appmode/gamemodeview.h"
#include "gamedata/formatmsg.h"
#include "gamedata/gamedatahooks.h"
#include "gamedata/msgstringtable.h"
#include "gamedata/playernamedictionary.h"
#include "resource/formatlocaltime.h"
#include "resource/resmgr.h"
#include "state/clientstate.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uicheckbox.h"
#include "ui/controls/uiimage.h"
#include "ui/controls/uistatictext.h"
#include "ui/lists/uiscrollbar.h"
#include "ui/uihost.h"
#include "ui/window/skinmgr.h"
#include "windows/social/comparenameswide.h"
#include "windows/windowsupport.h"

#include <algorithm>
#include <climits>
#include <cstdio>

namespace {

constexpr int kMemberHeadClip = 1;
constexpr int kMemberSendPositionsModeMsg = 103;
constexpr int kMemberPartyInviteModeMsg = 59;
constexpr int kMemberNameRequestModeMsg = 266;
constexpr int kMemberMembersKind = 1;
constexpr int kMemberBanReasonWnd = 76;
constexpr int kMemberLeaveReasonWnd = 75;

// Drawing and hit tests share these bounds, so moving the grid here moves its click areas with it.
// The box and row texts in the drawing code also use plain numbers, which have to follow.
constexpr int kMemberGridLeft = 6;
constexpr int kMemberGridRight = 381;
constexpr int kMemberHeaderTop = 47;
constexpr int kMemberHeaderLine = 66;
constexpr int kMemberListBottom = 283;
constexpr int kMemberBaseRowHeight = 36;
constexpr int kMemberAscending = 1;
constexpr int kMemberDescending = 2;

// The order is that of the column numbers in SortByColumn: name, position, job, level,
// contribution, tributed experience.
constexpr std::array<int, UIGuildMemberManageWnd::kColumnCount> kMemberHeaderMsgs { 407, 503, 504, 408, 506, 507 };
constexpr int kMemberNamelessNameMsg = 581;
constexpr int kMemberNamelessRefusedMsg = 3041;
constexpr int kMemberLoginFormatMsg = 3011;
constexpr int kMemberLoginLineMsg = 3012;
constexpr int kMemberOnlineFirstMsg = 2864;
constexpr int kMemberReleaseQuestionMsg = 2924;
constexpr int kMemberWhisperFriendTagMsg = 102;

constexpr std::uint32_t kMemberOnlineRowColor = 0xE4FFE2;
constexpr std::uint32_t kMemberSortedHeaderColor = 0xEBD8CE;
constexpr std::uint32_t kMemberLoginColor = 0x404040;

// Compares instead of subtracting, because a - b can overflow for ints far apart, such as INT_MAX
// and -1.
int SortKeyOrder(int a, int b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}

} // namespace

// Taller rows leave room for fewer of them. The product comes before the division on purpose: 8 /
// 36 alone is 0 in integers, and no row would be taken off.
int UIGuildMemberManageWnd::GetVisibleRows() const
{
    return kRows - m_extraRowHeight * kRows / kMemberBaseRowHeight;
}

// Steps by width + 1 just as DrawGrid does, so a click finds the column drawn under it. Past the
// last column the answer is -1, which SortByColumn ignores.
int UIGuildMemberManageWnd::ColumnAt(int x)
{
    int start = kMemberGridLeft;
    for (int column = 0; column < kColumnCount; ++column) {
        const int end = start + kColumnWidths[std::size_t(column)];
        if (x >= start && x <= end) {
            return column;
        }
        start = end + 1;
    }
    return -1;
}

void UIGuildMemberManageWnd::OnCreate(int width, int height)
{
    MakeTabTexts();
    RequestGuildData({ kMemberMembersKind });
    CopyMembers();
    // Must come before UpdateScrollBar, which asks GetVisibleRows for a count that depends on this
    // height. As it adds to the member, OnCreate may run just once per window.
    m_extraRowHeight += 8;
    for (auto& row : m_rowTexts) {
        const int widths[] = { 51, 49, 39 };
        for (std::size_t column = 0; column < row.size(); ++column) {
            auto* text = new UIStaticText;
            text->Create(widths[column], 15);
            Park(text);
            AddChild(text);
            row[column] = text;
        }
    }
    // For other members the button slots stay null. A later kMasterButtonsMsg can still fill them.
    if (g_GuildInfo.m_isMaster != 0) {
        MakePositionButtons();
    }
    auto* scrollBar = new UIScrollBar;
    scrollBar->Setup(width - 16, 43, UIScrollBar::kVertical, 249);
    AddChild(scrollBar);
    m_rows.SetBar(scrollBar);
    MakeOkButton();
    PlaceOkButton(!m_pending.empty());
    // The tick is read from g_clientState, not from the page, so the choice is still there when
    // the window is opened again.
    m_onlineFirstBox = MakeCheckBoxEx(kOnlineFirstButtonId, 240, 12, GetMsgString(kMemberOnlineFirstMsg), 12,
        height - 18, g_clientState.m_bGuildMemberListSort != 0, nullptr, 12, 0, "유저인터페이스\\checkbox_1.bmp",
        "유저인터페이스\\checkbox_0.bmp");
    // Comes last because it needs the copied members, the final row height and the bar handed to
    // m_rows.
    UpdateScrollBar();
}

// Can be called again when the player's rights change: a button that exists is kept and just
// enabled or disabled, and an empty slot gets a new one. The buttons share one id, so SendMsg
// tells the rows apart by the sender.
void UIGuildMemberManageWnd::MakePositionButtons()
{
    const std::string stem = "유저인터페이스\\basic_interface\\txtbox_btn_";
    for (UIBitmapButton*& button : m_positionButtons) {
        if (button) {
            button->SetEnable(g_GuildInfo.m_isMaster != 0);
            continue;
        }
        button = AddStateButton<UIBitmapButton>(
            *this, kPositionButtonId, kParked, kParked, { stem + "a.bmp", stem + "b.bmp", stem + "c.bmp" });
    }
}

void UIGuildMemberManageWnd::CopyMembers()
{
    m_members.assign(g_GuildInfo.m_members.begin(), g_GuildInfo.m_members.end());
}

void UIGuildMemberManageWnd::UpdateScrollBar()
{
    const int visible = GetVisibleRows();
    // Rounds up so that a part-filled last row can be reached: 21 members at two per row make (21
    // + 1) / 2 = 11 rows.
    const int total = (int(m_members.size()) + m_membersPerRow - 1) / m_membersPerRow;
    m_rows.Fit(total, visible);
}

std::intptr_t UIGuildMemberManageWnd::ScrollTo(int firstRow)
{
    const int before = m_rows.FirstRow();
    m_rows.SetFirstRow(firstRow);
    UpdateScrollBar();
    Invalidate();
    // Read back after the bar was fitted, so the answer is the change that took effect, not the
    // one asked for.
    return m_rows.FirstRow() - before;
}

void UIGuildMemberManageWnd::OnProcess()
{
    ProcessOkDelay();
}

// Sorts the page's copy by one column; a second click on the same column turns the order round.
// The sorts are stable, so members that tie keep their earlier order: sorting by level and then by
// position leaves each position's members in level order.
void UIGuildMemberManageWnd::SortByColumn(int column)
{
    if (column < 0 || column >= kColumnCount) {
        return;
    }
    int& direction = m_sortDirections[column];
    if (column == m_sortColumn) {
        // An entry the map has just made holds 0, which is not ascending, so the first click gives
        // ascending here too.
        direction = direction == kMemberAscending ? kMemberDescending : kMemberAscending;
    } else {
        m_sortColumn = column;
        direction = kMemberAscending;
    }
    const bool descending = direction == kMemberDescending;
    const int codePage = LanguageCodePage();
    if (column == 0) {
        StableSortByNameWide(m_members, [](const SGuildMemberInfo& m) { return m.name; }, codePage, descending);
    } else if (column == 2) {
        // One sex is used for the whole list, so members of the same job get the same sort key
        // whatever their own sex.
        const int sex = g_clientState.m_sex;
        StableSortByNameWide(
            m_members, [sex](const SGuildMemberInfo& m) { return g_clientState.GetJobName(m.job, sex); }, codePage,
            descending);
    } else {
        const auto order = [column](const SGuildMemberInfo& a, const SGuildMemberInfo& b) {
            switch (column) {
            case 1: return SortKeyOrder(a.positionId, b.positionId);
            case 3: return SortKeyOrder(a.level, b.level);
            // Not passed to SortKeyOrder, which takes ints: 1.2 and 1.7 would both become 1 and
            // tie.
            case 4: return a.contribution < b.contribution ? -1 : (b.contribution < a.contribution ? 1 : 0);
            default: return SortKeyOrder(a.tributedExp, b.tributedExp);
            }
        };
        std::stable_sort(m_members.begin(), m_members.end(), [&](const SGuildMemberInfo& a, const SGuildMemberInfo& b) {
            // Descending swaps the arguments rather than negating the result. Equal members then
            // still compare as not less, which std::stable_sort requires, and they keep their
            // order.
            return descending ? order(b, a) < 0 : order(a, b) < 0;
        });
    }
    Invalidate();
}

void UIGuildMemberManageWnd::Select(int x, int y)
{
    const int before = m_selected;
    m_selected = -1;
    if (x >= 5 && x <= kMemberGridRight + 1 && y >= kMemberHeaderLine && y <= kMemberListBottom) {
        // With a row step of 44 and one member per row, y 160 is row (160 - 66) / 44 = 2, and with
        // first row 3 that is member 5. An index past the list leaves nothing selected.
        const int index = (y - kMemberHeaderLine) / kRowStep + m_membersPerRow * m_rows.FirstRow();
        if (index < int(m_members.size())) {
            m_selected = index;
        }
    }
    if (m_selected != before) {
        Invalidate();
    }
}

void UIGuildMemberManageWnd::OnLBtnDown(int x, int y)
{
    UIGuildWnd::OnLBtnDown(x, y);
    // The header is tested first because y 66 belongs to both areas. A header click sorts and
    // leaves the selection index alone.
    if (x >= kMemberGridLeft && x <= kMemberGridRight && y >= kMemberHeaderTop && y <= kMemberHeaderLine) {
        SortByColumn(ColumnAt(x));
        return;
    }
    Select(x, y);
}

void UIGuildMemberManageWnd::OnRBtnDown(int x, int y)
{
    Select(x, y);
}

void UIGuildMemberManageWnd::OnRBtnUp(int, int)
{
    SendMsg(this, kMenuMsg, 0, 0, 0, 0);
}

void UIGuildMemberManageWnd::OnWheel(int delta)
{
    // No target means the wheel has nothing to scroll.
    if (const auto firstRow = m_rows.WheelTarget(delta)) {
        ScrollTo(*firstRow);
    }
}

// Selects the member of the clicked row, because the drop-down answers later with a position alone
// and SetPosition applies it to m_selected.
void UIGuildMemberManageWnd::ChoosePositionFor(int row)
{
    m_chosenRow = m_rows.FirstRow() + row;
    m_selected = m_chosenRow;
    Invalidate();
    std::vector<std::string> names;
    const int count = int(g_GuildInfo.m_positionNames.size());
    for (int id = 0; id < count; ++id) {
        const auto found = g_GuildInfo.m_positionNames.find(id);
        // The line number in the drop-down serves as the position id. An id without a name
        // therefore gets an empty line; skipping it would shift the later lines down and make them
        // answer with the wrong id.
        names.push_back(found == g_GuildInfo.m_positionNames.end() ? std::string() : found->second);
    }
    const int current = m_selected < int(m_members.size()) ? m_members[std::size_t(m_selected)].positionId : 0;
    OpenDropDown(names, current, 150, 80, 88, kRowStep * row + 109);
}

void UIGuildMemberManageWnd::SetPosition(int positionId)
{
    if (m_selected >= 0 && m_selected < int(m_members.size())) {
        SGuildMemberInfo& member = m_members[std::size_t(m_selected)];
        // Position 0 can be neither given nor taken away here, and choosing the position the
        // member already has adds nothing to send.
        if (positionId != member.positionId && positionId != 0 && member.positionId != 0) {
            member.positionId = positionId;
            const auto name = g_GuildInfo.m_positionNames.find(positionId);
            member.positionTitle = name == g_GuildInfo.m_positionNames.end() ? std::string() : name->second;
            // Keyed by character id, so a second choice for the same member replaces the first: 3
            // and then 5 sends 5 alone.
            m_pending[member.charId] = { member.accountId, member.charId, positionId };
        }
    }
    PlaceOkButton(!m_pending.empty());
    Invalidate();
}

void UIGuildMemberManageWnd::SendPending()
{
    // The mode message carries no values, so the changes must be in g_GuildInfo before it is sent.
    g_GuildInfo.m_pendingMemberPositions = m_pending;
    GetUIHost().SendModeMsg(kMemberSendPositionsModeMsg, 0, 0, 0, 0);
}

std::intptr_t UIGuildMemberManageWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1,
    std::intptr_t value2, std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case kButtonMsg:
        switch (value1) {
        case kOkButtonId:
            if (!m_pending.empty()) {
                SendPending();
                m_pending.clear();
                DisableOkButton();
            }
            return 0;
        case kCloseButtonId:
            GetUIHost().DeleteWindow(kGuildWindowId);
            return 0;
        case kOnlineFirstButtonId:
            g_clientState.m_bGuildMemberListSort = g_clientState.m_bGuildMemberListSort != 0 ? 0 : 1;
            Invalidate();
            return 0;
        case kPositionButtonId:
            for (int row = 0; row < kRows; ++row) {
                // Without the test for a null sender, such a message would match each slot that
                // has no button.
                if (sender && sender == m_positionButtons[std::size_t(row)]) {
                    ChoosePositionFor(row);
                }
            }
            return 0;
        default:
            return 0;
        }
    case kScrollMsg:
    case kPageUpMsg:
    case kPageDownMsg:
        // The result is dereferenced untested, so MessageTarget has to give a row for each of the
        // three messages grouped here.
        return ScrollTo(*m_rows.MessageTarget(message, value1));
    case kPositionChosenMsg:
        SetPosition(int(value1));
        return 0;
    case kMenuChoiceMsg:
        RunMenuEntry(value1);
        return 0;
    case kMenuMsg:
        OpenMenu();
        return 0;
    case kRefreshMsg:
        // The fresh list replaces the positions changed on the page, so the unsent changes go with
        // it and the OK button is placed as for an empty m_pending. The scroll bar is fitted after
        // the copy because it counts m_members.
        m_pending.clear();
        CopyMembers();
        InvalidateAll();
        PlaceOkButton(false);
        UpdateScrollBar();
        return 0;
    case kMasterButtonsMsg:
        CopyMembers();
        MakePositionButtons();
        return 0;
    default:
        return UIGuildWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
}

bool UIGuildMemberManageWnd::IsOwnMaster(const SGuildMemberInfo& member) const
{
    if (g_GuildInfo.m_isMaster == 0) {
        return false;
    }
    // The character id decides when it is known; an id of 0 means it is not, and the name is
    // compared instead.
    return g_GuildInfo.m_masterCharId != 0 ? member.charId == g_GuildInfo.m_masterCharId
                                           : member.name == g_GuildInfo.m_masterName;
}

void UIGuildMemberManageWnd::OpenMenu()
{
    m_menuItems.clear();
    UIHost& host = GetUIHost();
    // An open popup has to go before the items are rebuilt, since its answer is an index into
    // m_menuItems. Doing this ahead of the selection test also lets a right click outside the rows
    // close the menu.
    host.DeleteWindow(kPopupMenuWindowId);
    if (m_selected < 0 || m_selected >= int(m_members.size())) {
        return;
    }
    const SGuildMemberInfo& member = m_members[std::size_t(m_selected)];
    const auto add = [this](int textId, int entry) { m_menuItems.emplace_back(GetMsgString(textId), entry); };
    // Another character of the own account is another member: its row offers what any member's does.
    const bool own = member.charId == g_clientState.m_charId;
    const bool targetIsMaster = g_GuildInfo.m_masterCharId != 0 ? member.charId == g_GuildInfo.m_masterCharId
                                                                : member.name == g_GuildInfo.m_masterName;
    if (own) {
        if (!IsOwnMaster(member)) {
            add(508, kMenuLeave);
        }
    } else {
        // The master may expel any other member and release positions. Someone with just the expel
        // right gets the expel entry, but not on the row of the guild master.
        if (g_GuildInfo.m_isMaster != 0) {
            add(509, kMenuExpel);
            add(2923, kMenuReleasePosition);
        } else if (g_GuildInfo.m_expelRight != 0 && !targetIsMaster) {
            add(509, kMenuExpel);
        }
        if (member.onlineState == 1) {
            // Inviting takes three things: the target is online, the player leads a party, and the
            // target is not yet a valid member of it.
            if (g_clientState.m_isPartyLeader != 0 && g_clientState.GetPartyMemberByName(member.name).m_valid == 0) {
                m_menuItems.emplace_back(FormatMsg(1330, member.name), kMenuInvite);
            }
            add(2043, kMenuWhisper);
        }
        add(2808, kMenuNameRequest);
    }
    OpenPopupMenu(m_menuItems, kWindowId, 0);
}

// The pointer leads into m_members and is good until the list is next copied or sorted, so use it
// at once and do not keep it.
const SGuildMemberInfo* UIGuildMemberManageWnd::FindMember(int charId) const
{
    const auto found = std::find_if(m_members.begin(), m_members.end(),
        [charId](const SGuildMemberInfo& member) { return member.charId == charId; });
    return found == m_members.end() ? nullptr : &*found;
}

void UIGuildMemberManageWnd::RunMenuEntry(std::intptr_t index)
{
    // Both indexes are tested again, because the list can have been replaced by a shorter one
    // since the menu opened.
    if (index < 0 || index >= std::intptr_t(m_menuItems.size()) || m_selected < 0
        || m_selected >= int(m_members.size())) {
        return;
    }
    const int entry = m_menuItems[std::size_t(index)].command;
    // A copy, not a reference: a refresh while the release question is open replaces m_members,
    // and a reference would then dangle.
    const SGuildMemberInfo member = m_members[std::size_t(m_selected)];
    // Refuses each entry, leaving included, while the member's name is unknown. DrawMemberRow puts
    // the tag on a name it could not find, and without this test that text would go out as a real
    // name in an invitation or whisper.
    if (member.name.find(kNamelessTag) != std::string::npos
        || !g_PlayerNameDictionary || !g_PlayerNameDictionary->HasName(std::uint32_t(member.charId))) {
        ShowRedLine(GetMsgString(kMemberNamelessRefusedMsg));
        return;
    }
    UIHost& host = GetUIHost();
    switch (entry) {
    case kMenuInvite:
        host.SendModeMsg(kMemberPartyInviteModeMsg, reinterpret_cast<std::intptr_t>(member.name.c_str()), 0, 0, 0);
        break;
    case kMenuExpel:
        if (UIWindow* reason = host.MakeWindow(kMemberBanReasonWnd)) {
            // The target lives on the stack and is passed by address, so it is valid for the
            // length of this SendMsg call and no longer.
            SGuildMemberRef target { g_GuildInfo.m_guildId, member.accountId, member.charId };
            reason->SendMsg(this, kPlacementMsg, reinterpret_cast<std::intptr_t>(&target), 0, 0, 0);
        }
        break;
    case kMenuLeave:
        if (member.accountId == g_clientState.m_accountId) {
            // Set before the window is made, so that the id is already in place while the window
            // is being created.
            s_leavingCharId = member.charId;
            host.MakeWindow(kMemberLeaveReasonWnd);
        }
        break;
    case kMenuWhisper: {
        // The friend tag wins: a guild member who is also a friend is tagged as a friend. With
        // neither, the tag is null.
        const char* tag = g_clientState.IsFriendName(member.name) ? GetMsgString(kMemberWhisperFriendTagMsg)
            : g_clientState.IsGuildMemberCharId(member.charId)      ? "GuildMember"
                                                                    : nullptr;
        const std::string code = CClientState::MakeNumberCode(std::uint32_t(member.charId));
        host.OpenWhisperWnd(member.name, tag, code.c_str());
        break;
    }
    case kMenuNameRequest:
        host.SendModeMsg(kMemberNameRequestModeMsg, reinterpret_cast<std::intptr_t>(member.name.c_str()), 0, 0, 0);
        break;
    case kMenuReleasePosition: {
        const std::string question = FormatMsg(kMemberReleaseQuestionMsg, member.name, member.name);
        // Only a yes releases: a box closed by quitting or by another box answers 168.
        if (AskPlayer(question, kMsgBoxKindYesNo, false) != kMsgBoxAnswerYes) {
            break;
        }
        // The list may have been replaced while the box was open.
        const SGuildMemberInfo* current = FindMember(member.charId);
        if (!current) {
            break;
        }
        // Written straight to m_pending because SetPosition refuses position 0. The ids come from
        // the current list, not from the copy taken before the question.
        m_pending[current->charId] = { current->accountId, current->charId, 0 };
        SendPending();
        break;
    }
    default:
        break;
    }
}

void UIGuildMemberManageWnd::OnDraw()
{
    UIGuildWnd::OnDraw();
    // Texts and buttons are children that keep their last place, so they are parked first;
    // otherwise rows left empty by a shorter list would go on showing old members.
    for (auto& row : m_rowTexts) {
        for (UIStaticText* text : row) {
            Park(text);
        }
    }
    for (UIBitmapButton* button : m_positionButtons) {
        Park(button);
    }
    if (g_clientState.m_bGuildMemberListSort != 0) {
        // Sorting at each draw means a new list or a column sort needs no extra step. It is
        // stable, so the column order holds within each group: levels 90 offline, 80 online and 70
        // online are shown as 80, 70, 90. It must come before the rows are picked by index.
        std::stable_sort(m_members.begin(), m_members.end(),
            [](const SGuildMemberInfo& a, const SGuildMemberInfo& b) { return a.onlineState > b.onlineState; });
    }
    DrawGrid();
    const int visible = GetVisibleRows();
    for (int row = 0; row < visible; ++row) {
        const int index = m_rows.FirstRow() * m_membersPerRow + row;
        if (index >= int(m_members.size())) {
            break;
        }
        DrawMemberRow(m_members[std::size_t(index)], row);
    }
}

void UIGuildMemberManageWnd::DrawGrid()
{
    // Half the extra row height goes to the grid: 8 extra pixels make it 237 + 4 = 241 high, so it
    // ends at y 287, and the row lines stop before that.
    const int gridHeight = 237 + m_extraRowHeight / 2;
    const std::uint32_t lineColor = GetColorChipColor(14, 6);
    DrawBoxLine(5, 46, 377, gridHeight, lineColor);
    DrawBox(kMemberGridLeft, kMemberHeaderLine, kMemberGridRight - kMemberGridLeft, 1, lineColor);
    for (int y = kMemberHeaderLine + kRowStep; y < 46 + gridHeight; y += kRowStep) {
        DrawBox(kMemberGridLeft, y, kMemberGridRight - kMemberGridLeft, 1, lineColor);
    }
    int x = kMemberGridLeft;
    int textX = 10;
    for (int column = 0; column < kColumnCount; ++column) {
        const int width = kColumnWidths[std::size_t(column)];
        if (column == m_sortColumn) {
            // Drawn before the header text, which it would otherwise cover.
            DrawBox(x, kMemberHeaderTop, width, 19, kMemberSortedHeaderColor);
        }
        const char* header = GetMsgString(kMemberHeaderMsgs[std::size_t(column)]);
        TextOut(textX, 51, header, 0, 0, 12, 0);
        if (column == m_sortColumn) {
            const auto direction = m_sortDirections.find(column);
            // A column without a stored direction is shown as ascending, the order its first click
            // would give.
            const bool up = direction == m_sortDirections.end() || direction->second == kMemberAscending;
            DrawBitmap(textX + GetStringWidth(header, 0), 53,
                GetUIBitmap(up ? "유저인터페이스\\guild\\guild_arrow_up.bmp"
                                       : "유저인터페이스\\guild\\guild_arrow_down.bmp"),
                true);
        }
        x += width + 1;
        textX += width + 1;
        DrawBox(x, 46, 1, gridHeight, lineColor);
    }
}

// Takes the member by reference because the name found here is written back to m_members, where
// the name sort and the menu read it. Outside the game mode the name from the list is left as it
// is.
void UIGuildMemberManageWnd::DrawMemberRow(SGuildMemberInfo& member, int row)
{
    const int top = kRowStep * row + 67;
    const int lineY = kRowStep * row + 83;
    if (GetGameModeView()) {
        member.name = GetPlayerNameByCharId(std::uint32_t(member.charId));
        if (member.name.empty()) {
            // The tag marks the name as unknown for RunMenuEntry; StripNamelessTag takes it off
            // again before the name is shown.
            member.name = std::string(GetMsgString(kMemberNamelessNameMsg)) + kNamelessTag;
        }
    }
    const bool online = member.onlineState == 1;
    const int index = m_rows.FirstRow() * m_membersPerRow + row;
    if (online) {
        DrawBox(6, top, 375, 43, index == m_selected ? GetColorChipColor(6, 2) : kMemberOnlineRowColor);
        // Comes after the row's background box, which would hide the picture.
        DrawHeadImage(member, top);
    }
    auto& texts = m_rowTexts[std::size_t(row)];
    texts[0]->SetTextEllipsis(StripNamelessTag(member.name));
    texts[0]->Move(43, kRowStep * row + 79);
    texts[1]->SetTextEllipsis(member.positionTitle);
    texts[1]->Move(109, lineY);
    texts[2]->SetTextEllipsis(g_clientState.GetJobName(member.job, member.sex));
    texts[2]->Move(175, lineY);
    char number[32];
    std::snprintf(number, sizeof(number), "%d", member.level);
    TextOutRightAligned(260, lineY, number, 0, 0, 12, 0);
    // Rounded to whole percent and padded to three places: 12.6 becomes " 13%".
    std::snprintf(number, sizeof(number), "%3.0f%%", double(member.contribution));
    TextOutRightAligned(300, lineY, number, 0, 0, 12, 0);
    std::snprintf(number, sizeof(number), "%d", member.tributedExp);
    // Red marks a value that stands at the upper end of an int, 2147483647.
    TextOutRightAligned(377, lineY, number, 0, 0, 12, member.tributedExp == INT_MAX ? kRed : 0);
    // Null unless the master's buttons were made. Slot and row share one index, which is how
    // SendMsg finds the row of a clicked button.
    if (UIBitmapButton* button = m_positionButtons[std::size_t(row)]) {
        button->Move(150, lineY - 4);
    }
    const std::string login = FormatLocalTime(GetMsgString(kMemberLoginFormatMsg), member.lastLogin);
    TextOut(8, lineY + 17, FormatMsg(kMemberLoginLineMsg, login), 0, 0, 11, kMemberLoginColor);
}

void UIGuildMemberManageWnd::DrawHeadImage(const SGuildMemberInfo& member, int top)
{
    CResMgr& resources = InstanceCResMgr();
    int head = member.head;
    CActRes* act = resources.GetAs<CActRes>(g_clientState.GetHeadActName(member.job, member.sex, &head));
    // Set back because the call above takes the head by pointer and may change it; both lookups
    // have to start from the member's own value.
    head = member.head;
    CSprRes* spr = resources.GetAs<CSprRes>(g_clientState.GetHeadSprName(member.job, member.sex, &head));
    if (!act || !spr) {
        return;
    }
    // The sprite's own palette is the fallback, kept when the member has no head palette or when
    // its file cannot be loaded.
    const std::uint32_t* palette = spr->Palette().data();
    if (member.headPalette != 0) {
        const std::string paletteName
            = g_clientState.GetHeadPaletteName(member.head, member.job, member.sex, member.headPalette);
        if (const CPaletteRes* own = resources.GetAs<CPaletteRes>(paletteName)) {
            palette = own->Palette().data();
        }
    }
    // A head's picture is the motion's second clip, as everywhere heads are drawn.
    const CSprClip& clip = act->GetMotion(0, 0).GetClip(kMemberHeadClip);
    // An image index of -1 means the clip has no picture, and then nothing is drawn.
    const CSprImg* image = clip.imageIndex == -1 ? nullptr : spr->GetImage(clip.kind, clip.imageIndex);
    if (!image) {
        return;
    }
    // The picture itself stands centred in the row's first 44 pixels, 3 below its top: the
    // clip's offset from its anchor (a head sits above its chin) is taken back out.
    const int x = (kRowStep - image->FullWidth()) / 2 + 6;
    // The offset is scaled before it is subtracted: a clip.x of -10 at zoom 1.5 gives -15, so the
    // anchor lies 15 pixels right of the wanted edge and the picture lands on it.
    const int anchorX = x - int(float(clip.x) * clip.zoomX);
    const int anchorY = top + 3 - int(float(clip.y) * clip.zoomY);
    DrawTexture(anchorX, anchorY, act, spr, image, &clip, 1.0f, 0, 0xFFFFFFFF, palette, 1.0f);
}
