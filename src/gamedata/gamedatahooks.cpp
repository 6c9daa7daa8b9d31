/*
 * Stores one record of function pointers and answers through it, so that the readers reach the
 * application without naming its types. SetGameDataHooks swaps the whole record; the small query
 * functions test their pointer on every call and fall back to a default, so they also work before
 * any hook is set. A constant table of named members serves the listing.
 */
#include "gamedata/gamedatahooks.h"

#include "nlib/hookmembers.h"
#include "platform/codepage.h"

namespace {

SGameDataHooks s_hooks;

} // namespace

void SetGameDataHooks(const SGameDataHooks& hooks)
{
    s_hooks = hooks;
}

// Refers to the live record, so a reference kept by a caller shows later replacements. Its
// pointers may be null and need a test before a call.
const SGameDataHooks& GameDataHooks()
{
    return s_hooks;
}

int ServiceType()
{
    return s_hooks.serviceType ? s_hooks.serviceType() : 0;
}

bool IsMultiLanguageMode()
{
    // The pointer is tested first, so an unset hook is not called and counts as off.
    return s_hooks.multiLanguageMode && s_hooks.multiLanguageMode();
}

std::string LocalizedPath(std::string_view name)
{
    return s_hooks.localizedPath ? s_hooks.localizedPath(name) : std::string(name);
}

int ServerType()
{
    return s_hooks.serverType ? s_hooks.serverType() : 0;
}

int LanguageCodePage()
{
    return s_hooks.languageCodePage ? s_hooks.languageCodePage() : plat::AnsiCodePage();
}

namespace {

// One row for each member, in the order the record declares them, since the listing promises that
// order.
constexpr NHookMemberList kGameDataHookMembers {
    HookMember("serviceType", &SGameDataHooks::serviceType),
    HookMember("multiLanguageMode", &SGameDataHooks::multiLanguageMode),
    HookMember("localizedPath", &SGameDataHooks::localizedPath),
    HookMember("charsetTag", &SGameDataHooks::charsetTag),
    HookMember("isGameModeRunning", &SGameDataHooks::isGameModeRunning),
    HookMember("serverType", &SGameDataHooks::serverType),
    HookMember("languageCodePage", &SGameDataHooks::languageCodePage),
    HookMember("sendModeMsg", &SGameDataHooks::sendModeMsg),
    HookMember("sendWindowMsg", &SGameDataHooks::sendWindowMsg),
    HookMember("invalidateQuestDisplay", &SGameDataHooks::invalidateQuestDisplay),
    HookMember("shortenForBasicInfo", &SGameDataHooks::shortenForBasicInfo),
    HookMember("addTavineIngredient", &SGameDataHooks::addTavineIngredient),
    HookMember("addTavineUpgradeIngredient", &SGameDataHooks::addTavineUpgradeIngredient),
    HookMember("addCashShopBanner", &SGameDataHooks::addCashShopBanner),
    HookMember("resourceExists", &SGameDataHooks::resourceExists),
    HookMember("prepareCurrentSkin", &SGameDataHooks::prepareCurrentSkin),
    HookMember("sendPacket", &SGameDataHooks::sendPacket),
    HookMember("bitmapSize", &SGameDataHooks::bitmapSize),
    HookMember("spriteFrameSize", &SGameDataHooks::spriteFrameSize),
    HookMember("isAchievementCompleted", &SGameDataHooks::isAchievementCompleted),
    HookMember("makeMapNameBanner", &SGameDataHooks::makeMapNameBanner),
};
// Compares counts, so a hook added to the record without a row here stops the build.
static_assert(kGameDataHookMembers.Count() == AggregateMemberCount<SGameDataHooks>(), "a member without its row");

} // namespace

std::vector<SHookMemberState> ListGameDataHooks(const SGameDataHooks& hooks)
{
    return kGameDataHookMembers.States(hooks);
}
