#include "gamedata/iteminfo.h"
#include "ui/itemlink.h"
#include "ui/uitags.h"
#include "ui/uiwindow.h"

namespace {
constexpr int kLinkFontIndex = 0;
constexpr int kLinkFontSize = 12;
} // namespace

std::vector<std::int32_t> UIWindow::ParseItemLinkBody(std::string_view body)
{
    return ::ParseItemLinkBody(body);
}

bool UIWindow::ItemFromLinkNumbers(std::span<const std::int32_t> table, SItemInfo& item)
{
    return ::ItemFromLinkNumbers(table, item);
}

bool UIWindow::ItemLinkBodyToName(std::string_view body, std::string& name)
{
    SItemInfo item;
    if (!::ItemFromLinkNumbers(::ParseItemLinkBody(body), item)) {
        return false;
    }
    name = item.GetFullName();
    return true;
}

std::string UIWindow::MakeBracketedName(std::string_view name)
{
    return "<" + ShortenTextToWidth(name, m_width / 2, kLinkFontIndex, kLinkFontSize, false) + ">";
}

bool UIWindow::FindNextItemLink(std::string& rest, std::string& body, std::size_t& position, std::string_view whole)
{
    const std::size_t close = rest.find(kTagItemLinkClose);
    if (close == std::string::npos) {
        return false;
    }
    const std::size_t restStart = position;
    const std::size_t afterClose = restStart + close + kTagItemLinkClose.size();
    const std::size_t open = std::string_view(rest).substr(0, close).rfind(kTagItemLinkOpen);
    std::string name;
    if (open == std::string::npos) {
        body.clear();
    } else {
        body = rest.substr(open + kTagItemLinkOpen.size(), close - open - kTagItemLinkOpen.size());
        if (ItemLinkBodyToName(body, name)) {
            position = restStart + open;
            rest = std::string(whole.substr(afterClose));
            return true;
        }
    }
    position = afterClose;
    rest = std::string(whole.substr(afterClose));
    return true;
}

std::string UIWindow::ConvertItemLinksToText(std::string_view text)
{
    if (text.find(kTagItemLinkOpen) == std::string_view::npos) {
        return std::string(text);
    }
    std::string result;
    std::string rest(text);
    std::string body;
    std::size_t copied = 0;
    std::size_t position = 0;
    while (FindNextItemLink(rest, body, position, text)) {
        result.append(text.substr(copied, position - copied));
        std::string name;
        if (ItemLinkBodyToName(body, name)) {
            result += MakeBracketedName(name);
            position += kTagItemLinkOpen.size() + body.size() + kTagItemLinkClose.size();
        }
        copied = position;
    }
    result += rest;
    return result;
}
