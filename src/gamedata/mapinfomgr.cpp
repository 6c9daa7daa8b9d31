/*
 * Keeps one record per map name and answers look-ups of display names and banner texts from them.
 * Init fetches the default text and runs a script whose rows reach the setters through the Lua
 * functions below; each setter fills only its own fields, so one record can be built from several
 * rows in any order. FindMapInfo is the single way to read a record and reduces the names of
 * instanced maps first. The banner is made from a record on request, then drawn once per call
 * until it reports its end.
 */
#include "gamedata/mapinfomgr.h"

#include "gamedata/gamedatahooks.h"
#include "gamedata/mapnamebanner.h"
#include "gamedata/msgstringtable.h"
#include "gamedata/tablescript.h"

CMapInfoMgr* g_MapInfoMgr = nullptr;

namespace {

constexpr int kMsgUnknownPlace = 187;

// Texts are strings or numbers (lua_isstring); the flag must be a boolean itself.
constexpr SRowCheck kDisplayNameChecks[] = {
    { 1, false, "argument 1st is must string" },
    { 2, false, "argument 2nd is must string" },
};
constexpr SRowCheck kSignNameChecks[] = {
    { 1, false, "argument 1st is must string" },
    { 2, false, "argument 2nd is must string" },
    { 3, false, "argument 3st is must string" },
};
constexpr SRowCheck kBackgroundChecks[] = {
    { 1, false, "argument 1nd is must string" },
    { 2, false, "argument 2st is must string" },
};

int AddMapDisplayName(lua_State* state)
{
    // The text checks run first and the flag is looked at only when they pass, so the message
    // names the first bad argument.
    const SRowArgs args(state, 3);
    const char* failure = FirstFailedCheck(args, kDisplayNameChecks);
    if (!failure && !args.IsBoolean(3)) {
        failure = "argument 3th is must boolean";
    }
    CMapInfoMgr& manager = args.Owner<CMapInfoMgr>();
    return TakeRow(state, failure, [&] { manager.SetMapDisplayName(args.Text(1), args.Text(2), args.Bool(3)); });
}

int AddMapSignName(lua_State* state)
{
    const SRowArgs args(state, 3);
    CMapInfoMgr& manager = args.Owner<CMapInfoMgr>();
    return TakeRow(state, FirstFailedCheck(args, kSignNameChecks),
        [&] { manager.SetMapSignName(args.Text(1), args.Text(2), args.Text(3)); });
}

int AddMapBackgroundBmp(lua_State* state)
{
    const SRowArgs args(state, 2);
    CMapInfoMgr& manager = args.Owner<CMapInfoMgr>();
    return TakeRow(state, FirstFailedCheck(args, kBackgroundChecks),
        [&] { manager.SetMapBackgroundBmp(args.Text(1), args.Text(2)); });
}

constexpr SLuaFunction kMapInfoRows[] = {
    { "AddMapDisplayName", &AddMapDisplayName },
    { "AddMapSignName", &AddMapSignName },
    { "AddMapBackgroundBmp", &AddMapBackgroundBmp },
};

// Instanced maps are named with a three-character instance number before "<n>@<map>"; the
// record is kept under the name without it. The number is taken as the three characters that
// begin four before the last '@', so the one right before the '@' stays, as every other look-up
// of a map by its instance's name does.
constexpr std::size_t kInstancePrefixBytes = 3;
constexpr std::size_t kPrefixStartBeforeAt = 4;

} // namespace

// Both are defined here because the header only declares IMapNameBanner, and the unique_ptr member
// needs the full type to delete it.
CMapInfoMgr::CMapInfoMgr() = default;
CMapInfoMgr::~CMapInfoMgr() = default;

bool CMapInfoMgr::Init()
{
    // The text is copied, so it stays as it was at this moment. The message table has to be filled
    // before, or the copy reads "NO MSG".
    m_defaultText = GetMsgString(kMsgUnknownPlace);
    STableScript script { "system\\mapInfo_true.lub", "CMapInfoMgr", kMapInfoRows, ETableScriptMessage::ErrorFound };
    script.testsMainResults = false;
    return LoadTableScript(script, this);
}

SMapInfo& CMapInfoMgr::Record(std::string_view worldName)
{
    return m_records[std::string(worldName)];
}

void CMapInfoMgr::SetMapDisplayName(std::string_view worldName, std::string_view displayName, bool bannerFlag)
{
    SMapInfo& record = Record(worldName);
    record.displayName = displayName;
    record.bannerFlag = bannerFlag;
}

void CMapInfoMgr::SetMapSignName(std::string_view worldName, std::string_view signText1, std::string_view signText2)
{
    SMapInfo& record = Record(worldName);
    record.signText1 = signText1;
    record.signText2 = signText2;
}

void CMapInfoMgr::SetMapBackgroundBmp(std::string_view worldName, std::string_view pictureName)
{
    Record(worldName).bannerPictureName = pictureName;
}

const SMapInfo* CMapInfoMgr::FindMapInfo(std::string_view worldName) const
{
    std::string key(worldName);
    const std::size_t at = key.rfind('@');
    if (at != std::string::npos && at >= kPrefixStartBeforeAt) {
        key.erase(at - kPrefixStartBeforeAt, kInstancePrefixBytes);
    }
    const auto found = m_records.find(key);
    return found != m_records.end() ? &found->second : nullptr;
}

const std::string& CMapInfoMgr::GetMapDisplayName(std::string_view worldName) const
{
    // A record made only by a sign or background row has an empty display name, and that empty
    // text is returned, not the default.
    const SMapInfo* record = FindMapInfo(worldName);
    return record ? record->displayName : m_defaultText;
}

void CMapInfoMgr::ShowMapNameBanner(std::string_view worldName)
{
    const SMapInfo* record = FindMapInfo(worldName);
    // The flag starts as false and only SetMapDisplayName sets it, so a map with sign texts alone
    // shows no banner.
    if (!record || !record->bannerFlag) {
        return;
    }
    SMapNameBannerTexts texts;
    texts.pictureName = record->bannerPictureName.empty() ? "noname" : record->bannerPictureName;
    texts.smallLine = record->signText1;
    // The default text stands in only when both lines are empty; with an upper line alone, the
    // large line stays empty.
    texts.largeLine
        = record->signText1.empty() && record->signText2.empty() ? m_defaultText : record->signText2;
    // The old banner goes before the new one is made, so without a maker hook no banner remains.
    m_banner.reset();
    if (const auto make = GameDataHooks().makeMapNameBanner) {
        m_banner = make(texts);
    }
}

void CMapInfoMgr::DrawMapNameBanner()
{
    if (m_banner && !m_banner->Draw()) {
        m_banner.reset();
    }
}
