#pragma once

#include "ui/lists/uilistbox.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class UITextButton;

// A read-only viewer of texts of any length: quest and tip texts, notices, dialog texts. Each
// appended text (message 29) is wrapped into rows of the underlying list box, which scrolls
// them. Colour codes run on from row to row, and the link markers of a text ("<ITEM>",
// "<URL>", "<NAVI>", "<TIPBOX>", "<QUEST>", with a hidden "<INFO>" payload) become link
// buttons laid exactly over their display texts; a click on one runs the link
// (RunLinkAction). The viewer itself selects nothing. Texts come from the server and other
// players, so a text that comes while the viewer holds kMaxTextViewerRows rows empties it first:
// the newest text stays. Owned by its parent; the link buttons are its children (deleted with
// it), the link array only refers to them. Main thread only.
class UITextViewer : public UIListBox {
public:
    static constexpr int kAppendMsg = 29;
    static constexpr int kLinkClickedMsg = 98;
    // Message 29's width that appends in the white-outline style, wrapped at kOutlineWrapBytes.
    static constexpr int kOutlineWidthMarker = 138;
    static constexpr int kOutlineWrapBytes = 38;
    static constexpr int kDefaultWrapBytes = 35;

    UITextViewer();
    ~UITextViewer() override;

    // Empties the rows and deletes the link buttons.
    void ResetContent() override;

    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    void OnLBtnUp(int x, int y) override;
    // 29 (value: the text, which is only read; second: wrap width in bytes, 0 for 35, 138 for
    // the white-outline style; third: wrapped rows break at carriage returns and a pixel wrap
    // leaves room for the vertical bar; fourth: wrap by pixels) appends a text below the rows;
    // 18 and 19 scroll by a row; 7 to 12 scroll and re-place the link buttons; 98 (from a link
    // button: its kind and row) runs the link. Others go to UIListBox::SendMsg.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    // The text with every backslash-n turned into a line feed, then every backslash-r into a
    // carriage return.
    static std::string ConvertEscapes(std::string_view text);

    // The link creators, each over the escape-converted text and the number of rows that the
    // text added; they make the buttons of one link kind and place them (uitextviewer_links.cpp).
    void AddItemLinks(std::string_view text, int addedRows);
    void AddUrlLinks(std::string_view text, int addedRows);
    void AddNaviLinks(std::string_view text, int addedRows);
    void AddTipboxLinks(std::string_view text, int addedRows);
    void AddQuestLinks(std::string_view text, int addedRows);
    // Appends the comma-separated pieces of the payload to the button's parameters (an empty
    // payload gives none, empty pieces count); a web address link's payload is its one
    // parameter, commas and all.
    static void AddLinkParams(std::string_view payload, int kind, UITextButton& button);
    // Where a display text that starts `visibleOffset` bytes into the text of the last
    // `addedRows` rows stands: its row and x (colour codes take no room). (0, 0) when the
    // text added no row or the offset lies beyond its rows.
    struct SLinkPlace {
        int row = 0;
        int x = 0;
    };
    SLinkPlace FindLinkPosition(int visibleOffset, int addedRows);

    const std::vector<UITextButton*>& GetLinkButtons() const { return m_linkButtons; }
    bool IsWhiteOutline() const { return m_whiteOutline; }

    // Set by the owner after creation; an owner that changes them later invalidates. The
    // colour fills an opaque viewer and outlines the outlined style; the tip box splits its
    // tip-box links over its rows.
    void SetViewerColor(std::uint32_t color) { m_color = color; }
    std::uint32_t GetViewerColor() const { return m_color; }
    void SetSplitTipboxLinks(bool split) { m_splitTipboxLinks = split; }
    void SetOutlined(bool outlined) { m_outlined = outlined; }
    void SetBold(bool bold) { m_bold = bold; }

private:
    void AppendText(std::string_view text, int width, bool breakAtCr, bool pixelWrap);
    void WrapForRows(std::string_view text, int width, bool breakAtCr, bool pixelWrap,
        std::vector<std::string>& lines);
    // Makes, places and lists the buttons of one marker kind.
    void AddTaggedLinks(
        std::string_view text, int addedRows, int kind, std::string_view open, std::string_view close);
    UITextButton* MakeLinkButton(std::string_view caption, int kind, std::string_view payload);
    // The text brought into the form whose bytes count against the rows: no colour codes, the
    // markers of the other link kinds gone, chat tags and navigation links converted.
    static std::string PrepareForKind(std::string_view text, int kind);

    std::vector<UITextButton*> m_linkButtons; // children of the viewer
    std::uint32_t m_color;
    bool m_splitTipboxLinks = false;
    bool m_outlined = false;
    bool m_bold = false;
    bool m_whiteOutline = false;
};
