// The link buttons of appended texts: for each link of a kind, a button with the link's
// display text as its underlined caption, laid over the place where that text stands in the
// rows. Texts come from the server and dialogs; offsets from them are clamped to the rows.
#include "ui/controls/uitextbutton.h"
#include "ui/text/textlinkaction.h"
#include "ui/text/tipboxlinksplit.h"
#include "ui/text/uitextviewer.h"
#include "ui/uihost.h"
#include "ui/uimetrics.h"
#include "ui/window/uitext.h"

namespace {

constexpr std::uint32_t kLinkColor = 0xF4934A;
constexpr std::uint32_t kLinkHoverColor = 0xFF7864;
constexpr std::uint32_t kUrlColor = 0xE6A300;
constexpr std::uint32_t kUrlHoverColor = 0xEFB700;
constexpr int kLinkTextX = 2;
constexpr int kShowLinksScroll = 7;

} // namespace

std::string UITextViewer::PrepareForKind(std::string_view text, int kind)
{
    // FindLinkPosition counts the bytes of rows without their colour codes, so the codes must go
    // here too, or each one before a link would push its button to the right.
    std::string prepared = RemoveColorCodes(text);
    // Only the asked kind keeps its markers, because the collector still has to find them; markers
    // of other kinds would count as text that the rows do not show.
    if (kind != kLinkKindUrl) {
        prepared = StripUrlTag(prepared);
    }
    if (kind != kLinkKindNavi) {
        prepared = StripNaviTag(prepared);
    }
    if (kind != kLinkKindItem) {
        prepared = StripItemTag(prepared);
    }
    if (kind != kLinkKindQuest) {
        prepared = StripQuestTag(prepared);
    }
    if (kind != kLinkKindTipbox) {
        prepared = StripTipboxTag(prepared);
    }
    // Both conversions can change the text's length, so they run before any link position is
    // taken. Without a converted text from the host, or without a navigation converter, the text
    // stays as it is.
    if (auto converted = GetUIHost().ConvertTagText(prepared)) {
        prepared = std::move(*converted);
    }
    if (const NaviLinkConverter convert = GetNaviLinkConverter()) {
        prepared = convert(prepared);
    }
    return prepared;
}

void UITextViewer::AddLinkParams(std::string_view payload, int kind, UITextButton& button)
{
    // Without this return the last AddParam below would give an empty payload one empty parameter.
    if (payload.empty()) {
        return;
    }
    // A web address may hold commas of its own (a query's values).
    if (kind == kLinkKindUrl) {
        button.AddParam(payload);
        return;
    }
    std::size_t start = 0;
    // "a,,b" gives "a", "" and "b", and "a," gives "a" and "". The piece after the last comma is
    // added behind the loop, so a payload without commas becomes one parameter.
    for (std::size_t comma = payload.find(','); comma != std::string_view::npos; comma = payload.find(',', start)) {
        button.AddParam(payload.substr(start, comma - start));
        start = comma + 1;
    }
    button.AddParam(payload.substr(start));
}

UITextViewer::SLinkPlace UITextViewer::FindLinkPosition(int visibleOffset, int addedRows)
{
    SLinkPlace place;
    const int count = GetItemCount();
    // More rows than the box holds would make the first index negative. Zero or less comes up when
    // a split link has at least as many pieces as the text has rows.
    if (addedRows <= 0 || addedRows > count) {
        return place;
    }
    const std::size_t offset = std::size_t(std::max(visibleOffset, 0));
    std::size_t before = 0;
    for (int row = count - addedRows; row < count; ++row) {
        const std::string shown = RemoveColorCodes(m_items[std::size_t(row)]);
        // With rows of 10 and 8 visible bytes, offset 12 passes the first row and lands in the
        // second, after its first 2 bytes. Offset 10 is the start of the second row, not the end
        // of the first, and an empty row never matches.
        if (offset < before + shown.size()) {
            place.row = row;
            place.x = GetTextWidth(shown.substr(0, offset - before), 0, kLinkFontIndex, kLinkFontSize) + kLinkTextX;
            return place;
        }
        before += shown.size();
    }
    return place;
}

UITextButton* UITextViewer::MakeLinkButton(std::string_view caption, int kind, std::string_view payload)
{
    const bool url = kind == kLinkKindUrl;
    auto* button = new UITextButton;
    button->SetText(caption, url ? kUrlColor : kLinkColor, kLinkFontIndex, kLinkFontSize, false, true);
    button->SetHoverColor(url ? kUrlHoverColor : kLinkHoverColor);
    // The kind serves as the button's id; message 98 brings a kind back to SendMsg, which picks
    // the action by it.
    button->SetId(kind);
    button->FitText(GetTextWidth(caption, 0, kLinkFontIndex, kLinkFontSize) + 1, button->GetHeight());
    AddLinkParams(payload, kind, *button);
    return button;
}

void UITextViewer::AddTaggedLinks(
    std::string_view text, int addedRows, int kind, std::string_view open, std::string_view close)
{
    std::vector<STagLink> links;
    CollectTagLinks(PrepareForKind(text, kind), open, close, links);
    for (const STagLink& link : links) {
        const bool split = kind == kLinkKindTipbox && m_splitTipboxLinks;
        const std::vector<std::string> pieces
            = split ? SplitTipboxLinkText(link.text, link.position) : std::vector<std::string> { link.text };
        for (std::size_t k = 0; k < pieces.size(); ++k) {
            // A first piece without room in the link's row stands nowhere.
            if (split && pieces[k].empty()) {
                continue;
            }
            UITextButton* button = MakeLinkButton(pieces[k], kind, link.info);
            // The first piece stands where the link starts; each later one is looked up at offset
            // 0 with `k` fewer rows. With 4 added rows, piece 1 searches the last 3 and so begins
            // at the second added row.
            const SLinkPlace place = k == 0 ? FindLinkPosition(link.position, addedRows)
                                            : FindLinkPosition(0, addedRows - int(k));
            button->SetRowValue(place.row);
            // Only x is settled here. The button waits at kHiddenY until the message after the
            // loop leads to PlaceRowButtons.
            button->Move(place.x, kHiddenY);
            AddChild(button);
            // ResetContent deletes the link buttons through this array, so a button that is only a
            // child would outlive its rows.
            m_linkButtons.push_back(button);
        }
    }
    if (!links.empty()) {
        // A scroll by 0 is sent for its side effect: the message 7 branch of SendMsg re-places all
        // listed buttons, including the new ones.
        SendMsg(this, kShowLinksScroll, 0, 0, 0, 0);
    }
}

void UITextViewer::AddItemLinks(std::string_view text, int addedRows)
{
    AddTaggedLinks(text, addedRows, kLinkKindItem, kTagItemOpen, kTagItemClose);
}

void UITextViewer::AddNaviLinks(std::string_view text, int addedRows)
{
    AddTaggedLinks(text, addedRows, kLinkKindNavi, kTagNaviOpen, kTagNaviClose);
}

void UITextViewer::AddTipboxLinks(std::string_view text, int addedRows)
{
    AddTaggedLinks(text, addedRows, kLinkKindTipbox, kTagTipboxOpen, kTagTipboxClose);
}

void UITextViewer::AddQuestLinks(std::string_view text, int addedRows)
{
    AddTaggedLinks(text, addedRows, kLinkKindQuest, kTagQuestOpen, kTagQuestClose);
}

// A web address link stands on the last row, at the width of all the text before it: right
// for the one-row texts that carry such links.
void UITextViewer::AddUrlLinks(std::string_view text, int)
{
    const std::string prepared = PrepareForKind(text, kLinkKindUrl);
    std::vector<STagLink> links;
    CollectUrlLinks(prepared, links);
    if (links.empty()) {
        return;
    }
    // Measuring needs the text as the rows show it, without payloads and markers. The links are
    // collected first, since stripping removes what the collector looks for.
    const std::string shown = StripUrlTag(StripInfoTag(prepared));
    for (const STagLink& link : links) {
        UITextButton* button = MakeLinkButton(link.text, kLinkKindUrl, link.info);
        button->SetRowValue(GetItemCount() - 1);
        AddChild(button);
        const std::string_view before = std::string_view(shown).substr(0, std::size_t(link.position));
        // If the text before the link is 40 pixels wide and the box is scrolled 10 to the side, x
        // is 40 - 10 + 2 = 32.
        const int x = GetTextWidth(before, 0, kLinkFontIndex, kLinkFontSize) - m_horizontalOffset + kLinkTextX;
        button->Move(x, kHiddenY);
        m_linkButtons.push_back(button);
    }
    SendMsg(this, kShowLinksScroll, 0, 0, 0, 0);
}
