/*
 * Fills the clan page's frame with the data held in g_ClanInfoMgr. Texts and the illustration are
 * worked out afresh in OnDraw, while the emblem's path is cached in m_emblemName, which LoadEmblem
 * sets on creation and on a refresh message. After the clan changes, kRefreshMsg is therefore
 * needed before the emblem follows. Without an information holder the page still draws, from a
 * default-built one.
 */
#include "windows/social/uiclaninfomanagewnd.h"

#include "gamedata/claninfomgr.h"
#include "gamedata/msgstringtable.h"
#include "resource/textutil.h"
#include "state/clientstate.h"
#include "ui/controls/uiimage.h"
#include "ui/manager/windowmessages.h"
#include "ui/uihost.h"
#include "ui/window/skinmgr.h"

#include <array>

namespace {

constexpr int kClanNameMsg = 2357;
constexpr int kClanLevelMsg = 2356;
constexpr int kClanMasterMsg = 2362;
constexpr int kClanMembersMsg = 2363;
constexpr int kClanTerritoryMsg = 2364;
constexpr int kClanMarkMsg = 2358;
constexpr int kClanAlliesMsg = 2359;
constexpr int kClanEnemiesMsg = 2360;
constexpr std::uint32_t kClanTextColor = 0x000000;
constexpr int kClanFontSize = 12;
constexpr int kClanLeft = 8;
constexpr int kClanRight = 200;
constexpr int kClanIllustrationTop = 145;
constexpr int kClanDefaultIllustrationX = 50;
constexpr int kClanRelationLineHeight = 16;

// The number is padded to two digits: emblem 3 with the stem clan_emblem gives clan_emblem03.bmp.
std::string ClanSystemPath(const char* stem, int emblemId)
{
    std::string path;
    return FormatStdString(path, "유저인터페이스\\clan_system\\%s%02d.bmp", stem, emblemId);
}

} // namespace

std::string UIClanInfoManageWnd::EmblemPath(int emblemId)
{
    return ClanSystemPath("clan_emblem", emblemId);
}

std::string UIClanInfoManageWnd::IllustrationPath(int emblemId)
{
    return ClanSystemPath("clan_illust", emblemId);
}

std::string UIClanInfoManageWnd::TerritoryDisplayName(std::string_view territory)
{
    std::string name(territory);
    // The size test leaves a bare ".gat" alone. Both extensions are four bytes, so the length
    // stays the same: "a.gat" becomes "a.rsw".
    if (name.size() > 4) {
        if (const std::size_t gat = name.find(".gat"); gat != std::string::npos) {
            name.replace(gat, 4, ".rsw");
        }
    }
    return CClientState::GetMapDisplayName(name);
}

UIClanInfoManageWnd::SIllustration UIClanInfoManageWnd::Illustration()
{
    // A missing holder counts as clan 0 and takes the default picture. The choice goes by
    // m_clanId, not by m_inClan, which LoadEmblem checks.
    const int emblemId = g_ClanInfoMgr ? g_ClanInfoMgr->m_clanId : 0;
    if (emblemId == 0) {
        return { kDefaultIllustration, kClanDefaultIllustrationX };
    }
    std::string path = IllustrationPath(emblemId);
    // The condition is evaluated before either branch, so the path is still whole for the bitmap
    // lookup and is moved from only afterwards.
    return { GetUIBitmap(path) ? std::move(path) : std::string(kDefaultIllustration), kClanLeft };
}

void UIClanInfoManageWnd::OnCreate(int, int)
{
    MakeTabLabel();
    if (g_ClanInfoMgr && g_ClanInfoMgr->m_inClan) {
        // Written into the shared holder, not into the window, so other readers of m_level see the
        // 1 as well.
        g_ClanInfoMgr->m_level = 1;
    }
    LoadEmblem();
}

void UIClanInfoManageWnd::LoadEmblem()
{
    if (!g_ClanInfoMgr || !g_ClanInfoMgr->m_inClan) {
        return;
    }
    m_emblemName = EmblemPath(g_ClanInfoMgr->m_clanId);
    if (!GetUIBitmap(m_emblemName)) {
        m_emblemName = EmblemPath(1);
    }
}

void UIClanInfoManageWnd::OnDraw()
{
    UIClanWnd::OnDraw();
    // Built once, on the first draw, so that the code below can read a clan without null checks.
    static const CClanInfoMgr kNoClan;
    const CClanInfoMgr& clan = g_ClanInfoMgr ? *g_ClanInfoMgr : kNoClan;
    const auto line = [this](int x, int y, const std::string& text) {
        TextOut(x, y, text, 0, 0, kClanFontSize, kClanTextColor);
    };
    std::string text;
    line(kClanLeft, 49, FormatStdString(text, "%s : %s", GetMsgString(kClanNameMsg), clan.m_clanName.c_str()));
    line(kClanLeft, 65, FormatStdString(text, "%s : %d", GetMsgString(kClanLevelMsg), clan.m_level));
    line(kClanLeft, 81, FormatStdString(text, "%s : %s", GetMsgString(kClanMasterMsg), clan.m_masterName.c_str()));
    line(kClanLeft, 97, FormatStdString(text, "%s : ", GetMsgString(kClanMembersMsg)));
    DrawBitmap(128, 95, GetBasicInterfaceBitmap("grp_online.bmp"), true);
    line(138, 97, FormatStdString(text, "   %d", clan.m_memberCount));
    line(kClanLeft, 113,
        FormatStdString(text, "%s : %s", GetMsgString(kClanTerritoryMsg),
            TerritoryDisplayName(clan.m_territory).c_str()));
    const SIllustration illustration = Illustration();
    DrawBitmap(illustration.x, kClanIllustrationTop, GetUIBitmap(illustration.path), true);

    line(kClanRight, 65, GetMsgString(kClanMarkMsg));
    DrawBox(279, 64, 26, 26, GetColorChipColor(6, 2));
    if (clan.m_clanId != 0) {
        DrawBitmap(280, 65, GetUIBitmap(m_emblemName), true);
    }
    // The array index doubles as the relation kind compared below, 0 for allies and 1 for enemies,
    // so the order of the entries matters.
    constexpr std::array<std::pair<int, int>, 2> kLists { { { kClanAlliesMsg, 139 }, { kClanEnemiesMsg, 213 } } };
    for (int kind = 0; kind < 2; ++kind) {
        const int top = kLists[std::size_t(kind)].second;
        line(kClanRight, top, GetMsgString(kLists[std::size_t(kind)].first));
        DrawBox(kClanRight, top + 16, 168, 48, GetColorChipColor(14, 6));
        int shown = 0;
        for (const SClanRelation& relation : clan.m_relations) {
            if (relation.kind == kind && shown < kShownRelations) {
                // Three rows of 16 fill the 48-high box: for allies, top 139 puts the box at 155
                // and the names at 157, 173 and 189. Counting only drawn names leaves no gaps for
                // skipped relations.
                line(204, top + 18 + kClanRelationLineHeight * shown, relation.clanName);
                ++shown;
            }
        }
    }
}

void UIClanInfoManageWnd::OnLBtnDown(int x, int y)
{
    UIFrameWnd::OnLBtnDown(x, y);
}

std::intptr_t UIClanInfoManageWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1,
    std::intptr_t value2, std::intptr_t value3, std::intptr_t value4)
{
    if (message == kButtonMsg) {
        if (value1 == kCloseButtonId) {
            GetUIHost().DeleteWindow(kWindowId);
        }
        return 0;
    }
    if (message == kRefreshMsg) {
        // The base class would only redraw; the emblem path has to be reloaded before the repaint
        // that uses it.
        LoadEmblem();
        InvalidateAll();
        return 0;
    }
    return UIClanWnd::SendMsg(sender, message, value1, value2, value3, value4);
}
