/*
 * Shows the information page of the guild window and carries out the master's actions on it.
 * OnCreate requests the guild data, OnDraw reads g_GuildInfo afresh each time, and kRefreshMsg
 * renews what the page keeps itself: the guild id, the button places and the base list. Two
 * actions run through messages: the emblem button lists files in a drop-down whose choice returns
 * to ChooseEmblem, and a right click on a relation opens a menu whose choice returns to
 * EndRelation. Both choices come back as an index into a vector filled when the list was opened,
 * so the index is checked before use.
 */
#include "windows/social/uiguildinfomanagewnd.h"

#include "appbase/clientinfo.h"
#include "gamedata/guildinfo.h"
#include "gamedata/guildmgr.h"
#include "gamedata/mainlua.h"
#include "gamedata/msgstringtable.h"
#include "platform/fs.h"
#include "resource/emblemres.h"
#include "resource/file.h"
#include "resource/gifres.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uiimage.h"
#include "ui/uihost.h"
#include "ui/window/skinmgr.h"
#include "windows/contentshooks.h"
#include "windows/social/uilistboxagit.h"
#include "windows/windowsupport.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

constexpr int kInfoMasterKindsFirst = 4;
constexpr int kInfoBasicKind = 0;
constexpr int kInfoMembersKind = 1;
constexpr int kInfoEndRelationModeMsg = 127;
constexpr int kInfoDisbandWnd = 215;
constexpr int kAgitListId = 541;
constexpr int kAgitMenuId = 542;
// Three rows of 16 pixels make the allied list cover y 157 to 204 and the hostile list y 231 to
// 278. SelectRelationRow and OnDraw also hold these ends and the height of 48 as plain numbers, so
// they must change together.
constexpr int kRelationRows = 3;
constexpr int kRelationRowHeight = 16;
constexpr int kAllyTop = 157;
constexpr int kHostileTop = 231;
constexpr int kRelationHostile = 1;
constexpr std::uint32_t kInfoRed = 0x0000FF;

// The relations of a kind in the guild record's order.
std::vector<const SGuildRelationInfo*> RelationsOf(int relation)
{
    std::vector<const SGuildRelationInfo*> found;
    for (const SGuildRelationInfo& entry : g_GuildInfo.m_relations) {
        if (entry.relation == relation) {
            found.push_back(&entry);
        }
    }
    return found;
}

bool HasEmblemExtension(const std::string& name)
{
    // Without this check the subtraction below would wrap around for a shorter name and substr
    // would throw.
    if (name.size() < 4) {
        return false;
    }
    std::string extension = name.substr(name.size() - 4);
    // Lowers ASCII letters only, independent of the locale: "Flag.BMP" yields ".bmp".
    std::transform(extension.begin(), extension.end(), extension.begin(),
        [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
    return extension == ".bmp" || extension == ".gif";
}

// A name from the folder listing that becomes part of a path only as it is: a single safe
// component with an emblem's extension.
bool IsOfferableEmblemName(const std::string& name)
{
    // A name that SafeComponent would alter is left out rather than offered in its altered form,
    // which might not match the file on disk.
    return plat::SafeComponent(name) == name && HasEmblemExtension(name);
}

void ShowInfoBox(int msgId, const char* title)
{
    ShowWindowMsgBox({ GetMsgString(msgId), kMsgBoxKindOk, false, title, 280, 120 });
}

} // namespace

void UIGuildInfoManageWnd::OnCreate(int, int)
{
    MakeTabTexts();
    m_selectedAlly = -1;
    m_selectedHostile = -1;
    // Kept by the page for the emblem lookup and the upload; kRefreshMsg brings it up to date.
    m_guildId = g_GuildInfo.m_guildId;
    RequestGuildData({ kInfoMasterKindsFirst, kInfoBasicKind, kInfoMembersKind });
    const std::string folder = "유저인터페이스\\";
    // Both master buttons are made for every player at the parked position; PlaceMasterButtons
    // then brings them in for a master.
    m_emblemButton
        = AddStateButton<UIBitmapButton>(*this, kEmblemButtonId, kParked, kParked, PlainABNames(folder + "btn_edit"));
    m_disbandButton = AddStateButton<UIBitmapButton>(
        *this, kDisbandButtonId, kParked, kParked, PlainABNames(folder + "btn_disBand"));
    PlaceMasterButtons();
    m_agitList = new UIListBoxAgit;
    // The list starts 19 pixels after the width of caption 333, so it moves with the length of the
    // translated text.
    m_agitList->Create(GetStringWidth(GetMsgString(333), 0) + 19, 129, 95, 158, 0);
    m_agitList->SetRowHeight(13);
    m_agitList->SetId(kAgitListId);
    AddChild(m_agitList);
    m_agitMenu = new UIListBoxAgitMenu;
    m_agitMenu->Create(0, 0, 120, 35, 0);
    m_agitMenu->SetId(kAgitMenuId);
    m_agitMenu->AddItem(GetMsgString(3629));
    m_agitMenu->AddItem(GetMsgString(3630));
    m_agitMenu->SetShow(0);
    AddChild(m_agitMenu);
    FillAgitList();
}

// Runs at creation and on every refresh, so a change of master while the page is open shows or
// parks the buttons. Parking keeps the objects alive, which leaves both pointers usable.
void UIGuildInfoManageWnd::PlaceMasterButtons()
{
    if (g_GuildInfo.m_isMaster == 0) {
        Park(m_emblemButton);
        Park(m_disbandButton);
        return;
    }
    m_emblemButton->Move(m_width - m_emblemButton->GetWidth() - 8, 69);
    m_disbandButton->Move(m_width - m_disbandButton->GetWidth() - 15, m_height - m_disbandButton->GetHeight() - 5);
}

void UIGuildInfoManageWnd::FillAgitList()
{
    if (!m_agitList) {
        return;
    }
    // Emptied first, since each refresh fills the list again and would otherwise double the rows.
    m_agitList->ResetContent();
    CLuaBridge* lua = MainLuaBridge();
    for (int index = 0; lua && index < g_GuildInfo.GetAgitCount(); ++index) {
        const int baseId = g_GuildInfo.GetAgitId(index);
        std::string name;
        // A base is left out when the script call fails or gives an empty name. Row numbers can
        // therefore differ from the guild's base indices, which is why each row carries its base
        // id.
        if (lua->Call("get_agit_name", "d>s", baseId, &name) && !name.empty()) {
            m_agitList->AddBase(name, baseId);
        }
    }
}

void UIGuildInfoManageWnd::HideAgitMenu()
{
    if (!m_agitMenu) {
        return;
    }
    m_agitMenu->SetShow(0);
    // Forgets the choice as well, so the menu does not reopen with an old entry chosen.
    m_agitMenu->ClearChoice();
    Invalidate();
}

// Looks the emblem up anew on each call and gives null while the guild manager or the emblem is
// absent; OnDraw then leaves the frame empty.
CGifRes* UIGuildInfoManageWnd::EmblemBitmap()
{
    if (!g_GuildMgr) {
        return nullptr;
    }
    CEmblemRes* emblem = g_GuildMgr->FindEmblem(m_guildId);
    return emblem ? &emblem->Picture() : nullptr;
}

void UIGuildInfoManageWnd::OnProcess()
{
    // Only the update in which an animated emblem moved to its next frame redraws the page.
    if (const CGifRes* emblem = EmblemBitmap(); emblem && emblem->IsChanged()) {
        Invalidate();
    }
}

void UIGuildInfoManageWnd::OnDraw()
{
    UIGuildWnd::OnDraw();
    const CGuildInfo& guild = g_GuildInfo;
    char line[512];
    // Puts the caption in front of the values, so each format must begin with a %s for it. The
    // buffer is shared between calls, hence the returned copy; text beyond 511 bytes is cut off.
    const auto label = [&line](int msgId, const char* format, auto... values) {
        std::snprintf(line, sizeof(line), format, GetMsgString(msgId), values...);
        return std::string(line);
    };
    TextOut(8, 49, label(328, "%s : %s", guild.m_guildName.c_str()), 0, 0, 12, 0);
    TextOut(8, 65, label(329, "%s : %d", guild.m_level), 0, 0, 12, 0);
    TextOut(8, 81, label(330, "%s : %s", StripNamelessTag(guild.m_masterName).c_str()), 0, 0, 12, 0);
    const std::string members = label(331, "%s : %d / %d", guild.m_memberCount, guild.m_maxMemberCount);
    TextOut(8, 97, members, 0, 0, 12, 0);
    CBitmapRes* online = GetBasicInterfaceBitmap("grp_online.bmp");
    char count[32];
    // Other service types place the icon by the width of the member text: a text 120 wide starts
    // at x 8, ends at 128 and puts the icon at 136. Type 0 uses fixed places.
    if (GetServiceType() != 0) {
        const int iconX = GetStringWidth(members, 0) + 16;
        DrawBitmap(iconX, 95, online, true);
        std::snprintf(count, sizeof(count), " %d", guild.m_onlineMemberCount);
        // Without the bitmap the count moves left to where the icon would have been.
        TextOut(iconX + (online ? online->Width() : 0), 97, count, 0, 0, 12, 0);
    } else {
        DrawBitmap(128, 95, online, true);
        std::snprintf(count, sizeof(count), "   %d", guild.m_onlineMemberCount);
        TextOut(138, 97, count, 0, 0, 12, 0);
    }
    TextOut(8, 113, label(332, "%s : %d", guild.m_averageLevel), 0, 0, 12, 0);
    TextOut(8, 129, label(333, "%s : %s", guild.m_managedTerritory.c_str()), 0, 0, 12, 0);
    // The experience is drawn in red from guild level 50 on.
    TextOut(200, 49, label(335, "%s : %d", guild.m_exp), 0, 0, 12, guild.m_level >= 50 ? kInfoRed : 0);
    TextOut(200, 73, GetMsgString(336), 0, 0, 12, 0);
    TextOut(200, 139, GetMsgString(338), 0, 0, 12, 0);
    TextOut(200, 213, GetMsgString(339), 0, 0, 12, 0);
    DrawBox(299, 64, 26, 26, GetColorChipColor(6, 2));
    if (CBitmapRes* emblem = EmblemBitmap()) {
        DrawBitmap(300, 65, emblem, true);
    }
    // Draws at most three relations of one kind. A selection of -1, or of a row that has no entry,
    // highlights nothing.
    const auto drawRelations = [this](int relation, int top, int selected) {
        DrawBox(200, top - 2, 168, 48, GetColorChipColor(14, 6));
        int row = 0;
        for (const SGuildRelationInfo* entry : RelationsOf(relation)) {
            if (row >= kRelationRows) {
                break;
            }
            const int y = top + kRelationRowHeight * row;
            if (row == selected) {
                DrawBox(204, y, 80, kRelationRowHeight, GetColorChipColor(6, 2));
            }
            TextOut(204, y, entry->guildName, 0, 0, 12, 0);
            ++row;
        }
    };
    drawRelations(CGuildInfo::kRelationAllied, kAllyTop, m_selectedAlly);
    drawRelations(kRelationHostile, kHostileTop, m_selectedHostile);
}

void UIGuildInfoManageWnd::OnLBtnDown(int x, int y)
{
    // The base class sees the press first; the base menu then closes wherever on the page the
    // press was.
    UIGuildWnd::OnLBtnDown(x, y);
    if (m_agitMenu && m_agitMenu->IsShown()) {
        HideAgitMenu();
    }
}

void UIGuildInfoManageWnd::OnRBtnDown(int, int)
{
    if (m_agitMenu && m_agitMenu->IsShown()) {
        HideAgitMenu();
    }
}

// Turns a point into a list and a row, and opens the menu only on a row that has an entry. A click
// outside both lists leaves the selection alone.
void UIGuildInfoManageWnd::SelectRelationRow(int x, int y)
{
    if (x <= 200 || x >= 288) {
        return;
    }
    int relation = 0;
    int row = 0;
    if (y >= kAllyTop + 1 && y <= 204) {
        relation = CGuildInfo::kRelationAllied;
        // The bounds keep the row between 0 and 2: y 180 gives (180 - 157) / 16 = 1, the second
        // row, and y 204 gives 47 / 16 = 2.
        row = (y - kAllyTop) / kRelationRowHeight;
    } else if (y >= kHostileTop + 1 && y <= 278) {
        relation = kRelationHostile;
        row = (y - kHostileTop) / kRelationRowHeight;
    } else {
        return;
    }
    // Both are cleared first so that at most one list has a selection; EndRelation relies on this
    // when it tells the two kinds apart.
    m_selectedAlly = -1;
    m_selectedHostile = -1;
    const int count = g_GuildInfo.CountRelations(relation);
    if (count > 0) {
        (relation == CGuildInfo::kRelationAllied ? m_selectedAlly : m_selectedHostile) = row;
        // With one ally, a click on the third row stores row 2 but opens no menu.
        if (row < count) {
            SendMsg(this, kMenuMsg, 0, 0, 0, 0);
        }
    }
    Invalidate();
}

void UIGuildInfoManageWnd::OnRBtnUp(int x, int y)
{
    SelectRelationRow(x, y);
}

void UIGuildInfoManageWnd::OpenMenu()
{
    // For a player who is not the master the vector stays empty, so no menu choice can pass the
    // range check in SendMsg.
    m_menuItems.clear();
    GetUIHost().DeleteWindow(kPopupMenuWindowId);
    if (g_GuildInfo.m_isMaster != 0) {
        m_menuItems.emplace_back(GetMsgString(351), kEndRelationEntry);
    }
    OpenPopupMenu(m_menuItems, kWindowId, 0);
}

void UIGuildInfoManageWnd::EndRelation()
{
    const bool ally = m_selectedAlly != -1;
    const int selected = ally ? m_selectedAlly : m_selectedHostile;
    const int relation = ally ? CGuildInfo::kRelationAllied : kRelationHostile;
    const std::vector<const SGuildRelationInfo*> rows = RelationsOf(relation);
    // The relations are read again at the moment of the choice and may be fewer than when the menu
    // opened, so the row is checked against the present list.
    if (selected < 0 || selected >= kRelationRows || selected >= int(rows.size())) {
        return;
    }
    const int guildId = rows[std::size_t(selected)]->guildId;
    if (guildId != 0) {
        GetUIHost().SendModeMsg(kInfoEndRelationModeMsg, guildId, relation, 0, 0);
    }
}

void UIGuildInfoManageWnd::OfferEmblemFiles()
{
    GetUIHost().DeleteWindow(26);
    // The drop-down reports only an index, so this vector must keep its order until the choice
    // arrives. Bitmaps come first, then GIFs.
    m_emblemFiles.clear();
    for (const char* pattern : { "emblem\\*.bmp", "emblem\\*.gif" }) {
        for (const plat::FolderEntry& entry : plat::ListFolder(pattern)) {
            if (!entry.isFolder && IsOfferableEmblemName(entry.name)) {
                m_emblemFiles.push_back(entry.name);
            }
        }
    }
    if (m_emblemFiles.empty()) {
        ShowInfoBox(3037, "Caution");
        return;
    }
    OpenDropDown(m_emblemFiles, 0, 160, 160, m_width - 163, 86);
}

void UIGuildInfoManageWnd::ChooseEmblem(std::intptr_t index)
{
    if (index < 0 || index >= std::intptr_t(m_emblemFiles.size())) {
        return;
    }
    const std::string name = m_emblemFiles[std::size_t(index)];
    // The file is read from the install's emblem folder only, never from the archives, and the
    // same bytes are checked and uploaded.
    CFile file;
    if (!file.Open("..\\emblem\\" + name, CFile::kModeRead, true, true)) {
        ShowInfoBox(3587, "메시지");
        return;
    }
    const std::uint32_t size = file.GetSize();
    const std::uint8_t* bytes = file.Advance(size);
    // HasEmblemExtension leaves only ".bmp" and ".gif", so the last letter settles the kind. The
    // name, not the content, picks the class that loads the picture.
    const bool gif = HasEmblemExtension(name) && (name.back() == 'f' || name.back() == 'F');
    std::unique_ptr<CBitmapRes> picture = gif ? std::make_unique<CGifRes>() : std::make_unique<CBitmapRes>();
    // The order matters: the null check guards the load, and the dimensions mean something only
    // after a successful load.
    if (!bytes || !picture->LoadFromBuffer(name, { bytes, size }, false) || picture->Width() != kEmblemPixels
        || picture->Height() != kEmblemPixels || size > kMaxEmblemBytes) {
        ShowInfoBox(3587, "메시지");
        return;
    }
    // An upload that cannot be requested gets its own text, 3586, apart from the 3587 for an
    // unusable file.
    if (!RequestEmblemUpload(m_guildId, "emblem\\" + name)) {
        ShowInfoBox(3586, "메시지");
    }
}

void UIGuildInfoManageWnd::AskDisband()
{
    AskPlayer(GetMsgString(2564), kMsgBoxKindOk, false);
    // The dialog still asks for the typed guild name, whatever was pressed here.
    GetUIHost().MakeWindow(kInfoDisbandWnd);
}

std::intptr_t UIGuildInfoManageWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1,
    std::intptr_t value2, std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case kButtonMsg:
        switch (value1) {
        case kCloseButtonId:
            GetUIHost().DeleteWindow(kGuildWindowId);
            return 0;
        case kEmblemButtonId:
            OfferEmblemFiles();
            return 0;
        case kDisbandButtonId:
            AskDisband();
            return 0;
        default:
            // Unknown buttons stop here and do not reach UIGuildWnd::SendMsg.
            return 0;
        }
    case kEmblemChosenMsg:
        ChooseEmblem(value1);
        return 0;
    case kMenuChoiceMsg:
        // The index is checked before it is used, and the entry's command, not its position,
        // decides the action.
        if (value1 >= 0 && value1 < std::intptr_t(m_menuItems.size())
            && m_menuItems[std::size_t(value1)].command == kEndRelationEntry) {
            EndRelation();
        }
        return 0;
    case kMenuMsg:
        OpenMenu();
        return 0;
    case kRefreshMsg:
        m_guildId = g_GuildInfo.m_guildId;
        PlaceMasterButtons();
        FillAgitList();
        // The remaining texts need no update of their own, as OnDraw takes them from g_GuildInfo.
        InvalidateAll();
        return 0;
    case UIListBoxAgit::kShowMenuMsg:
        if (m_agitMenu) {
            m_agitMenu->Move(int(value1), int(value2));
            m_agitMenu->SetShow(1);
            // The base id comes from the list's selected row, so the row must be selected before
            // the list sends this message.
            m_agitMenu->SetBaseId(m_agitList->BaseIdAt(m_agitList->GetSelected()));
            Invalidate();
        }
        return 0;
    case UIListBoxAgit::kHideMenuMsg:
        HideAgitMenu();
        return 0;
    default:
        return UIGuildWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
}
