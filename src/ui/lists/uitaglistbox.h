#pragma once

#include "ui/lists/taglisttext.h"
#include "ui/lists/uilistbox.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class UITagButton;
struct SItemInfo;

// A list box for texts that carry navigation tags, item tags and item links (taglisttext.h):
// message 29 adds a text with each tag replaced by its display text, wrapped into rows, and
// lays an underlined UITagButton exactly over every display text. A click on a caption starts
// the navigation or shows the item; the list itself selects nothing. Owned by its parent; the
// buttons are its children (deleted with it), the button array only refers to them. Main
// thread only.
class UITagListBox : public UIListBox {
public:
    using STagInfoV2 = ::STagInfoV2;

    static constexpr int kAddTextMsg = 29;
    static constexpr int kTagClickMsg = 98;
    // Message 29's width that adds the text as it is, 38 bytes a row, in the outlined style.
    static constexpr int kPlainWidthMarker = 138;
    static constexpr int kPlainWrapBytes = 38;
    static constexpr int kDefaultWidth = 35;

    UITagListBox();
    ~UITagListBox() override;

    // 29 (value: the text, only read; second: the row width in bytes, 0 for 35, 138 for plain
    // rows; third: leave room for the vertical bar; fourth: wrap by pixels) adds a text; 7 to
    // 12 scroll and re-place the buttons; 18 and 19 scroll by a row while scrollable; 98 (from a
    // button: its kind) runs the tag. Others go to UIListBox::SendMsg.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;
    // Empties the rows and deletes the buttons.
    void ResetContent() override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    void OnLBtnUp(int x, int y) override;

    void AddText(std::string_view text, int width, bool barRoom, bool pixelWrap);
    // The tag path of AddText with the width as given.
    void AddTaggedText(std::string_view text, int width);
    // Adds the rows of a converted text and a button per tag.
    void AddDisplayText(std::string_view text, const std::vector<STagInfoV2>& tags, int width);
    void MakeTagButton(const STagInfoV2& tag, int addedRows);
    // Gives the button what a click needs: navigation parameters (the data split at commas),
    // an item tag's record (id, type; identified) or an item link's record.
    static void AttachTagData(UITagButton& button, std::string_view data, int kind);
    // Runs a clicked tag: navigation through the navigation service, items in the item
    // information window (12). Nothing for a null button or another kind.
    void OnTagClick(int kind, UITagButton* button);
    // Puts the buttons on their rows after a scroll, as messages 7 to 12 do.
    void PlaceTagButtons();
    // Row and x of a display text that starts `offset` bytes into the last `addedRows` rows;
    // (0, 0) when it lies in none of them.
    struct STagPlace {
        int row = 0;
        int x = 0;
    };
    STagPlace FindTagPlace(int offset, int addedRows);
    // GDI value, red in the lowest byte.
    using UIListBoxBase::SetBackgroundColor;
    void SetBackgroundColor(std::uint32_t color);

    // The conversion of the texts (taglisttext.h), with item names from the item tables.
    static std::vector<STagString> FindTags(std::string_view text);
    static STagConversion ConvertTag(std::string_view tagText, int prototypeIndex);
    static std::string ConvertTags(std::string_view text, std::vector<STagInfoV2>& tags);
    static std::size_t MeasureLine(std::string_view text, std::size_t length, int limit);
    static std::string StripTextCodes(std::string_view text, std::size_t length);
    static int SnapToTagStart(int offset, const std::vector<STagInfoV2>& tags);
    // The item table's name of the item id.
    static std::string GetItemName(int itemId);
    // The item-link base-62 reader (CTagMgr); ParseItemLinkBody and ItemFromLinkNumbers are
    // the window base's.
    static std::int32_t DecodeBase62(std::string_view text);

    const std::vector<UITagButton*>& GetTagButtons() const { return m_tagButtons; }
    bool HasPlainRows() const { return m_plainRows; }

private:
    bool m_plainRows = false;
    std::vector<UITagButton*> m_tagButtons; // children of the box
};
