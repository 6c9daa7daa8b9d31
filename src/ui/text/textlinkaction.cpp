#include "ui/text/textlinkaction.h"

#include "gamedata/iteminfo.h"
#include "gamedata/texttablereader.h"
#include "platform/shell.h"
#include "ui/manager/windowids.h"
#include "ui/manager/windowmessages.h"
#include "ui/navigationservice.h"
#include "ui/text/tipboxwindow.h"
#include "ui/uihost.h"
#include "ui/window/uiwindow.h"

#include <cstdint>
#include <string_view>

namespace {

constexpr int kTipBoxWnd = 315;
constexpr int kShowQuestMsg = 23;

// A destination given by map and point alone.
constexpr int kPointDestination = 2;
constexpr int kPointOptionBits = 5;
constexpr int kPointEntry = 1002;
constexpr int kSearchMarker = -222;
constexpr std::string_view kSearchPrefix = "$$DB ";

int IntParam(std::span<const std::string> params, std::size_t n)
{
    return n < params.size() ? ReadLeadingInt(params[n]) : 0;
}

void OpenWebAddress(std::span<const std::string> params)
{
    // The address comes from dialog and server texts: a browser is the only thing it may
    // open, and it reaches the browser as one argument.
    if (params.empty()) {
        return;
    }
    const std::string& url = params[0];
    if (url.find(' ') != std::string::npos || !plat::IsWebUrl(url)) {
        return;
    }
    plat::OpenUrl(url);
}

// The option digits, hundreds to ones, each set digit one bit from the lowest.
int OptionBitsFromDigits(int digits)
{
    int bits = 0;
    if (digits >= 100) {
        bits |= 1;
        digits -= 100;
    }
    if (digits >= 10) {
        bits |= 2;
        digits -= 10;
    }
    if (digits >= 1) {
        bits |= 4;
    }
    return bits;
}

void Navigate(std::span<const std::string> params)
{
    INavigationService* navigation = GetNavigationService();
    if (params.empty() || !navigation) {
        return;
    }
    const std::string& name = params[0];
    const int x = IntParam(params, 1);
    const int y = IntParam(params, 2);
    if (params.size() < 4) {
        navigation->SetDestination(name, kPointDestination, kPointOptionBits, 0, x, y, kPointEntry);
        return;
    }
    const int kind = IntParam(params, 3);
    const int digits = IntParam(params, 4);
    if (digits == kSearchMarker) {
        navigation->Search(std::string(kSearchPrefix) + name, kind, 0);
        return;
    }
    const int flag = IntParam(params, 5) == 0 ? 1 : 0;
    navigation->SetDestination(name, kind, OptionBitsFromDigits(digits), flag, x, y, IntParam(params, 6));
}

void ShowItem(std::span<const std::string> params)
{
    if (params.empty()) {
        return;
    }
    UIWindow* info = GetUIHost().MakeWindow(kItemInfoWnd);
    if (!info) {
        return;
    }
    SItemInfo item;
    item.m_itemId = params[0];
    item.m_itemType = params.size() > 1 && !params[1].empty() ? ReadLeadingInt(params[1]) : 0;
    item.m_isIdentified = 1;
    item.m_refineLevel = 0;
    info->SendMsg(nullptr, kShowItemMsg, reinterpret_cast<std::intptr_t>(&item), 0, 0, 0);
}

void ShowTip(std::span<const std::string> params)
{
    if (params.empty()) {
        return;
    }
    if (auto* tipBox = dynamic_cast<ITipBoxWindow*>(GetUIHost().MakeWindow(kTipBoxWnd))) {
        tipBox->ShowTip(ReadLeadingInt(params[0]));
    }
}

// The quest window is opened here directly rather than through the game mode, whose window
// opening for quests uses none of its own state.
void OpenQuest(std::span<const std::string> params)
{
    if (UIWindow* quest = GetUIHost().MakeWindow(kQuestWnd)) {
        quest->SendMsg(nullptr, kShowQuestMsg, 0, IntParam(params, 0), 0, 0);
    }
}

} // namespace

void RunLinkAction(int kind, std::span<const std::string> params)
{
    switch (kind) {
    case kLinkKindUrl: OpenWebAddress(params); break;
    case kLinkKindNavi: Navigate(params); break;
    case kLinkKindItem: ShowItem(params); break;
    case kLinkKindTipbox: ShowTip(params); break;
    case kLinkKindQuest: OpenQuest(params); break;
    default: break;
    }
}
