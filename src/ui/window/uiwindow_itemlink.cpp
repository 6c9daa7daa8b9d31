#include "gamedata/iteminfo.h"
#include "ui/text/itemlink.h"
#include "ui/uimetrics.h"
#include "ui/window/uiwindow.h"

#include <optional>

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
    return ::FindNextItemLink(rest, body, position, whole, [this](std::string_view linkBody) {
        std::string name;
        return ItemLinkBodyToName(linkBody, name) ? std::optional<std::string>(name) : std::nullopt;
    });
}

std::string UIWindow::ConvertItemLinksToText(std::string_view text)
{
    return ::ConvertItemLinks(text, [this](std::string_view body) {
        std::string name;
        return ItemLinkBodyToName(body, name) ? std::optional<std::string>(MakeBracketedName(name)) : std::nullopt;
    });
}
