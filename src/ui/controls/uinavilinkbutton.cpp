/*
 * Turns a press on a link into a route request. The payload is cut from its closing tag backwards,
 * because the four coordinate digits have a fixed length and the map name does not.
 */
#include "ui/controls/uinavilinkbutton.h"

#include "ui/navigationservice.h"
#include "ui/text/tagmgr.h"
#include "ui/window/uitags.h"

namespace {
constexpr std::size_t kCoordinateChars = 4;
}

void UINaviLinkButton::OnLBtnDown(int, int)
{
    if (!m_disabled) {
        Navigate();
    }
}

void UINaviLinkButton::Navigate()
{
    const std::string_view payload = m_payload;
    const std::size_t close = payload.find(kTagNaviLinkClose);
    if (close == std::string_view::npos || close < kCoordinateChars) {
        return;
    }
    // For "<NAVIL>abc1020</NAVIL>" the closing tag is at 14, so the digits start at 10: x is read
    // from "10", y from "20", and the name left is "abc".
    const std::size_t coordinates = close - kCoordinateChars;
    const int x = CTagMgr::DecodeBase62(payload.substr(coordinates, 2));
    const int y = CTagMgr::DecodeBase62(payload.substr(coordinates + 2, 2));
    std::string_view name = payload.substr(0, coordinates);
    if (const std::size_t open = name.find(kTagNaviLinkOpen); open != std::string_view::npos) {
        name.remove_prefix(open + kTagNaviLinkOpen.size());
    }
    INavigationService* service = GetNavigationService();
    if (!name.empty() && service) {
        service->SetMapByName(name, x, y);
    }
}
