// The row builders of link lines: each walks the line's tagged source beside one wrapped row
// of its display form, makes the buttons of the links shown in the row and consumes the
// row's part of the source. Rows come from other players' lines and from a repair that moves
// text between rows, so every offset into the row or the source is clamped to its text.
#include "gamedata/iteminfo.h"
#include "gamedata/msgstringtable.h"
#include "gamedata/playernamedictionary.h"
#include "state/clientstate.h"
#include "ui/controls/uinavilinkbutton.h"
#include "ui/text/itemlink.h"
#include "ui/text/tagmgr.h"
#include "ui/text/uichathisbox.h"
#include "ui/text/uiitemtagbutton.h"
#include "ui/uimetrics.h"
#include "ui/window/uitags.h"

#include <algorithm>

namespace {

constexpr int kNamelessMsg = 581;

std::string_view Tail(std::string_view text, std::size_t from)
{
    return text.substr(std::min(from, text.size()));
}

// A crafted or named item keeps its crafter's character id in its last two cards. The cards
// come from another player's link, so the sum is formed without signed overflow.
std::uint32_t CrafterKey(const SItemInfo& item)
{
    return std::uint32_t(item.m_cards[3]) * 65536u + std::uint32_t(item.m_cards[2]);
}

} // namespace

std::string UIChatHisBox::BuildItemLinkRow(std::string_view row, std::string& source)
{
    if (source.find(kTagItemLinkOpen) == std::string::npos) {
        return std::string(row);
    }
    const std::size_t rowLength = row.size();
    std::string result;
    std::size_t consumed = 0;
    std::string work = source;
    ItemLinkGroup group;
    bool linksLeft = false;
    while (true) {
        std::string body;
        std::size_t linkAt = consumed;
        linksLeft = FindNextItemLink(work, body, linkAt, source);
        if (!linksLeft || result.size() >= rowLength) {
            break;
        }
        const std::string_view before = Tail(source, consumed).substr(0, linkAt - std::min(linkAt, consumed));
        if (result.size() + before.size() > rowLength) {
            const std::size_t fits = rowLength - result.size();
            result += before.substr(0, fits);
            consumed += fits;
            break;
        }
        result += before;
        SItemInfo item;
        if (!ItemFromLinkNumbers(ParseItemLinkBody(body), item)) {
            consumed = linkAt;
            continue;
        }
        const std::string fullName = item.GetFullName();
        const std::string name = MakeBracketedName(fullName);
        if (result.size() + name.size() > rowLength) {
            consumed = linkAt;
            break;
        }
        auto* button = new UIItemTagButton;
        button->SetItem(item);
        button->SetText(name, kLinkColor, 0, kLinkFontSize, false, false);
        button->SetToolTip(fullName.c_str());
        button->SetHoverColor(kLinkColor);
        button->SetId(UIItemTagButton::kWindowId);
        button->FitText(GetTextWidth(name, 0, 0, kLinkFontSize) + 1, button->GetHeight());
        if (name.find(GetMsgString(kNamelessMsg)) != std::string::npos) {
            button->SetCrafterId(CrafterKey(item));
            // The dictionary keeps one request per character id, so rebuilding the rows does
            // not ask again while the name is on its way.
            if (g_PlayerNameDictionary) {
                g_PlayerNameDictionary->QueueRequest(button->GetCrafterId());
            }
            // The chat window hears when the name arrives and shows it in place of "nameless".
            g_clientState.AddPendingNameRequest(button->GetCrafterId());
        }
        AddChild(button);
        group.push_back(button);
        button->SetRowPlace(GetTextWidth(result, 0, 0, kLinkFontSize) - m_horizontalOffset, GetItemCount());
        result += name;
        consumed = linkAt + kTagItemLinkOpen.size() + body.size() + kTagItemLinkClose.size();
    }
    if (!linksLeft && result.size() < rowLength) {
        const std::size_t wanted = rowLength - result.size();
        const std::string_view rest = Tail(source, consumed);
        if (rest.size() >= wanted) {
            result += rest.substr(0, wanted);
            consumed += wanted;
        }
    }
    source = std::string(Tail(source, consumed));
    m_itemLinkGroups.push_back(std::move(group));
    return result;
}

std::string UIChatHisBox::BuildNaviLinkRow(std::string_view row, std::string& rest)
{
    if (row.find_first_of("<>") == std::string_view::npos) {
        if (const std::size_t found = rest.find(row); found != std::string::npos) {
            rest.erase(0, found + row.size());
        }
        return std::string(row);
    }
    std::string result;
    std::size_t rowPos = 0;
    NaviLinkGroup group;
    while (true) {
        const std::size_t open = rest.find(kTagNaviLinkOpen);
        const std::size_t close = open == std::string::npos ? open : rest.find(kTagNaviLinkClose, open);
        if (close == std::string::npos) {
            break;
        }
        const std::size_t linkEnd = close + kTagNaviLinkClose.size();
        const std::string link = rest.substr(open, linkEnd - open);
        const std::string display = CTagMgr::FormatNaviLink(link, false);
        const std::string caption = "<" + ShortenTextToWidth(display, m_width / 2, 0, kLinkFontSize, false) + ">";
        // The row shows the link as the caption, as its uncut display form, or (a link behind
        // the line's first one, which the conversion leaves alone) as the raw link.
        std::size_t at = std::string_view::npos;
        std::size_t shownLength = 0;
        for (const std::string& form : { caption, "<" + display + ">", link }) {
            at = row.find(form, rowPos);
            if (at != std::string_view::npos) {
                shownLength = form.size();
                break;
            }
        }
        if (at == std::string_view::npos) {
            break;
        }
        result += row.substr(rowPos, at - rowPos);
        auto* button = new UINaviLinkButton;
        button->SetPayload(link);
        button->SetText(caption, kLinkColor, 0, kLinkFontSize, false, false);
        if (caption.size() - 2 < display.size()) {
            button->SetToolTip(display.c_str());
        }
        button->SetHoverColor(kLinkColor);
        button->SetId(UINaviLinkButton::kControlId);
        button->Resize(GetTextWidth(caption, 0, 0, kLinkFontSize) + 1, button->GetHeight());
        AddChild(button);
        group.push_back(button);
        button->SetRowPlace(GetTextWidth(result, 0, 0, kLinkFontSize) - m_horizontalOffset, GetItemCount());
        result += caption;
        rowPos = at + shownLength;
        rest.erase(0, linkEnd);
    }
    const std::string_view tail = Tail(row, rowPos);
    result += tail;
    rest.erase(0, std::min(tail.size(), rest.size()));
    if (!group.empty()) {
        m_naviLinkGroups.push_back(std::move(group));
    }
    return result;
}

namespace {

void CarryPass(std::vector<std::string>& rows, std::string_view close, std::string_view open)
{
    for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
        const std::size_t lastClose = rows[i].rfind(close);
        const std::size_t tailStart = lastClose == std::string::npos ? 0 : lastClose + close.size();
        const std::size_t start = rows[i].find(open, tailStart);
        if (start != std::string::npos) {
            rows[i + 1].insert(0, rows[i].substr(start));
            rows[i].erase(start);
        }
    }
}

} // namespace

void CarryOpenMarkupToNextRow(std::vector<std::string>& rows)
{
    CarryPass(rows, kTagItemLinkClose, kTagItemLinkOpen.substr(0, 2));
    CarryPass(rows, ">", "<");
}
