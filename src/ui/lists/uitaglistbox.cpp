/*
 * Shows wrapped text in which tags appear as clickable captions. AddText picks one of three
 * wrappings; the tagged one converts the tags to display text, splits that into rows and makes a
 * child UITagButton for a tag's place in them. The buttons follow the rows because SendMsg places
 * them again after the scroll messages. A button's click arrives as a message too, and OnTagClick
 * then runs the navigation action or shows the item stored in the button. Rows and buttons belong
 * together, so ResetContent drops both.
 */
#include "ui/lists/uitaglistbox.h"

#include "gamedata/itemtable.h"
#include "gamedata/texttablereader.h"
#include "ui/controls/uicontrolsupport.h"
#include "ui/lists/uiscrollbar.h"
#include "ui/lists/uitagbutton.h"
#include "ui/text/rowbuttons.h"
#include "ui/text/tagmgr.h"
#include "ui/text/textlinkaction.h"
#include "ui/text/textwrap.h"
#include "ui/uicolours.h"
#include "ui/uimetrics.h"
#include "ui/window/skinmgr.h"

#include <algorithm>

namespace {

constexpr std::uint32_t kCaptionColor = 0xF4934A;
constexpr std::uint32_t kCaptionHoverColor = 0xFF7864;
constexpr int kRowTextX = 3;
constexpr int kCaptionX = 2;

// Keeps empty parts so that later ones hold their position: "501,,3" gives "501", "" and "3", and
// empty data gives one empty part.
std::vector<std::string> SplitAtCommas(std::string_view data)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t comma = data.find(','); comma != std::string_view::npos; comma = data.find(',', start)) {
        parts.emplace_back(data.substr(start, comma - start));
        start = comma + 1;
    }
    parts.emplace_back(data.substr(start));
    return parts;
}

} // namespace

UITagListBox::UITagListBox()
{
    m_rowHeight = kRowHeight;
    GetColorChipRGB(kColorChipColumn, kColorChipRow, m_backRed, m_backGreen, m_backBlue);
}

UITagListBox::~UITagListBox() = default;

// The empty mouse handlers keep the base list's press, double click and release handling from
// running, so clicks act through the child buttons.
void UITagListBox::OnLBtnDown(int, int)
{
}

void UITagListBox::OnLBtnDblClk(int, int)
{
}

void UITagListBox::OnLBtnUp(int, int)
{
}

void UITagListBox::SetBackgroundColor(std::uint32_t color)
{
    // Takes the lowest byte first: 0x102030 splits into 0x30, 0x20 and 0x10, the order in which
    // OnDraw packs the parts again.
    SetBackgroundColor(int(color & 0xFF), int(color >> 8 & 0xFF), int(color >> 16 & 0xFF));
    Invalidate();
}

std::string UITagListBox::GetItemName(int itemId)
{
    return GetItemTableEntry(itemId).m_identifiedName.value_or(" ");
}

std::int32_t UITagListBox::DecodeBase62(std::string_view text)
{
    return CTagMgr::DecodeBase62(text);
}

std::vector<STagString> UITagListBox::FindTags(std::string_view text)
{
    return FindTagStrings(text);
}

STagConversion UITagListBox::ConvertTag(std::string_view tagText, int prototypeIndex)
{
    return ConvertTagString(tagText, prototypeIndex, &GetItemName);
}

std::string UITagListBox::ConvertTags(std::string_view text, std::vector<STagInfoV2>& tags)
{
    return ConvertTagStrings(text, tags, &GetItemName);
}

std::size_t UITagListBox::MeasureLine(std::string_view text, std::size_t length, int limit)
{
    return MeasureTagListLine(text.substr(0, std::min(length, text.size())), limit);
}

std::string UITagListBox::StripTextCodes(std::string_view text, std::size_t length)
{
    return StripTagListTextCodes(text, length);
}

int UITagListBox::SnapToTagStart(int offset, const std::vector<STagInfoV2>& tags)
{
    return SnapToTagListTagStart(offset, tags);
}

void UITagListBox::ResetContent()
{
    UIListBox::ResetContent();
    for (UITagButton* button : m_tagButtons) {
        RemoveChild(button, true);
    }
    // The vector merely refers to the children, so it must be emptied with them, or the next
    // scroll would place removed buttons.
    m_tagButtons.clear();
    Invalidate();
}

void UITagListBox::AddText(std::string_view text, int width, bool barRoom, bool pixelWrap)
{
    std::vector<std::string> lines;
    if (width == kPlainWidthMarker) {
        WrapText(text, lines, kPlainWrapBytes);
        for (const std::string& line : lines) {
            AddItem(line);
        }
        // One flag serves the whole box, so the latest AddText also decides how rows added earlier
        // are drawn.
        m_plainRows = true;
    } else if (pixelWrap) {
        int room = m_width - kPixelWrapMargin;
        if (barRoom && m_verticalBar) {
            room -= m_verticalBar->GetWidth() + kBarGap;
        }
        WrapColoredText(text, lines, room);
        for (const std::string& line : lines) {
            AddItem(line);
        }
        m_plainRows = false;
    } else {
        AddTaggedText(text, width == 0 ? kDefaultWidth : width);
        m_plainRows = false;
    }
    Invalidate();
}

void UITagListBox::AddTaggedText(std::string_view text, int width)
{
    std::vector<STagInfoV2> tags;
    const std::string converted = ConvertTags(text, tags);
    AddDisplayText(converted, tags, width);
}

void UITagListBox::AddDisplayText(std::string_view text, const std::vector<STagInfoV2>& tags, int width)
{
    // Taken before the rows are added, since tag offsets count from the start of this text and not
    // from the top of the list.
    const int before = GetItemCount();
    for (const std::string& row : SplitTagListRows(text, tags, width)) {
        AddItem(row);
    }
    // Runs after the rows are in, because FindTagPlace searches them for the tag's start.
    for (const STagInfoV2& tag : tags) {
        MakeTagButton(tag, GetItemCount() - before);
    }
    // A scroll by 0 rows: its case in SendMsg calls PlaceRowButtons, which the new buttons need
    // because MakeTagButton leaves them at kHiddenY.
    SendMsg(this, 7, 0, 0, 0, 0);
}

UITagListBox::STagPlace UITagListBox::FindTagPlace(int offset, int addedRows)
{
    STagPlace place;
    const int count = GetItemCount();
    if (addedRows <= 0 || addedRows > count || offset < 0) {
        return place;
    }
    // Treats the added rows as one run of bytes: with rows of 30 and 25, offset 34 falls into the
    // second row, 4 bytes in. The x is the width of those 4 bytes without their text codes, plus
    // kCaptionX.
    std::size_t sum = 0;
    for (int row = count - addedRows; row < count; ++row) {
        const std::string& text = m_items[std::size_t(row)];
        sum += text.size();
        if (std::size_t(offset) < sum) {
            const std::size_t into = std::size_t(offset) - (sum - text.size());
            place.row = row;
            place.x = GetTextWidth(StripTextCodes(text, into), 0, kFontIndex, kFontSize) + kCaptionX;
            return place;
        }
    }
    // No added row holds the offset, so the caller gets the default place.
    return place;
}

void UITagListBox::MakeTagButton(const STagInfoV2& tag, int addedRows)
{
    if (tag.displayText.empty()) {
        return;
    }
    auto* button = new UITagButton;
    button->SetText(tag.displayText, kCaptionColor, kFontIndex, kFontSize, false, true);
    button->FitText(GetTextWidth(tag.displayText, 0, kFontIndex, kFontSize) + 1, button->GetHeight());
    button->SetHoverColor(kCaptionHoverColor);
    button->SetId(tag.kind);
    AttachTagData(*button, tag.dataText, tag.kind);
    const STagPlace place = FindTagPlace(tag.start, addedRows);
    button->SetRowValue(place.row);
    button->Move(place.x, kHiddenY);
    AddChild(button);
    m_tagButtons.push_back(button);
}

void UITagListBox::AttachTagData(UITagButton& button, std::string_view data, int kind)
{
    if (kind == kLinkKindNavi || kind == kLinkKindItem) {
        for (const std::string& part : SplitAtCommas(data)) {
            button.AddParam(part);
        }
    }
    SItemInfo& item = button.GetItem();
    if (kind == kLinkKindItem) {
        item.m_itemId = button.GetParam(0);
        const std::string type = button.GetParam(1);
        item.m_itemType = type.empty() ? 0 : ReadLeadingInt(type);
        // Marks the item as identified, which UITagButton requires before it hands the item over
        // on a Shift click.
        item.m_isIdentified = 1;
        item.m_refineLevel = 0;
    } else if (kind == kLinkKindItemLink) {
        if (!ItemFromLinkNumbers(ParseItemLinkBody(data), item)) {
            // A failed conversion may have filled part of the record, so it is emptied.
            item.Clear();
        }
    }
}

void UITagListBox::OnTagClick(int kind, UITagButton* button)
{
    // The sender is cast with dynamic_cast, so a click message from another kind of window arrives
    // here as null.
    if (!button) {
        return;
    }
    if (kind == kLinkKindNavi) {
        RunLinkAction(kLinkKindNavi, button->GetParams());
    } else if (kind == kLinkKindItem || kind == kLinkKindItemLink) {
        ShowLinkedItem(reinterpret_cast<std::intptr_t>(&button->GetItem()), false);
    }
}

void UITagListBox::PlaceTagButtons()
{
    PlaceRowButtons(m_tagButtons, *this, m_horizontalOffset);
}

std::intptr_t UITagListBox::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case kAddTextMsg:
        if (value1 != 0) {
            AddText(reinterpret_cast<const char*>(value1), int(value2), value3 != 0, value4 != 0);
        }
        return 0;
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
    case 12: {
        // Saved before the base class scrolls, as that may change m_horizontalOffset and
        // PlaceRowButtons is given the offset from before the move.
        const int oldOffset = m_horizontalOffset;
        const std::intptr_t moved = UIListBox::SendMsg(sender, message, value1, value2, value3, value4);
        PlaceRowButtons(m_tagButtons, *this, oldOffset);
        return moved;
    }
    case 18:
    case 19:
        if (m_scrollable) {
            // Goes through message 7 rather than straight to the base class, so the buttons move
            // along with the rows.
            SendMsg(this, 7, message == 18 ? -1 : 1, 0, 0, 0);
        }
        return 0;
    case kTagClickMsg:
        OnTagClick(int(value1), dynamic_cast<UITagButton*>(sender));
        return 0;
    default:
        return UIListBox::SendMsg(sender, message, value1, value2, value3, value4);
    }
}

void UITagListBox::OnDraw()
{
    if (m_transparent) {
        ClearDC(kKeyColor);
        if (m_parent) {
            m_parent->Invalidate();
        }
    } else {
        ClearDC(std::uint32_t(m_backRed & 0xFF) | std::uint32_t(m_backGreen & 0xFF) << 8
            | std::uint32_t(m_backBlue & 0xFF) << 16);
    }
    const int count = GetItemCount();
    // Added in 64 bits so that a large first row plus the visible rows cannot overflow.
    const std::int64_t last = std::min<std::int64_t>(count, std::int64_t(m_firstRow) + VisibleRows());
    const int first = std::clamp(m_firstRow, 0, count);
    std::uint32_t color = kBlack;
    // A colour code in a row scrolled off the top still holds further down, so the codes above the
    // first drawn row are replayed, starting from black.
    for (int row = 0; row < first; ++row) {
        color = ColorAfterCodes(m_items[std::size_t(row)], color);
    }
    for (std::int64_t row = first; row < last; ++row) {
        const std::string& text = m_items[std::size_t(row)];
        const int y = int((row - m_firstRow) * m_rowHeight + kRowTextY);
        if (m_plainRows) {
            TextOutWithOutline(kRowTextX, y, text, 0, kBlack, kWhite, kFontIndex, kFontSize);
        } else {
            TextOutColored(kRowTextX, y, text, 0, color, kFontIndex, kFontSize, false);
        }
    }
}
