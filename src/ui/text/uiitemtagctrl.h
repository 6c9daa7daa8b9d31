#pragma once

#include "ui/text/itemtagrecord.h"
#include "ui/text/uieditctrl.h"

#include <cstdint>
#include <list>
#include <optional>
#include <string>
#include <string_view>

class IItemTagEdit;
class UIItemTagButton;
struct SItemInfo;

// The item links of one edit control's text (at most three). The edit shows each link as
// its item's name in angle brackets, cut to half the edit's width; this object keeps a
// clickable button over each bracketed name, keeps the names whole while the player edits
// around them, and builds the tagged text that is sent, with each bracketed name replaced by
// "<ITEML>" + body + "</ITEML>". It is an edit control by kind, of which it uses only the
// text measuring: it is never created, shown or added to another window. The edit's owner
// makes it on the first link and deletes it when a rebuild leaves it without tags; the
// buttons must not outlive the windows they are attached to, so the owner deletes this
// object first. Main thread only.
class UIItemTagCtrl : public UIEditCtrl {
public:
    static constexpr int kMaxTags = 3;
    static constexpr int kNameFontSize = 12;

    ~UIItemTagCtrl() override;

    // Whether a link of that item name fits; the base allows every link.
    virtual bool CanInsertTag(std::string_view name, int hostWidth);
    // Makes the button a child of the window that shows the edit (the base: the focused
    // window); without such a window the button is deleted.
    virtual void AttachTagButton(UIItemTagButton* button);
    // Removes the button from the window it was attached to, whichever window has the focus
    // now, and deletes it.
    virtual void DetachTagButton(UIItemTagButton* button);
    // Moves the button over its bracketed name; `before` is the visible text in front of it
    // and a non-zero `xHint` an x to use instead. The base places nothing.
    virtual void PlaceTagButton(UIItemTagButton* button, std::string_view before, int xHint);

    // The whole insertion of a link after the owner made this object: asks CanInsertTag,
    // writes the link body, appends the bracketed name to `hostText`, makes the tag and puts
    // the new text into the edit (PutHostText). False, with nothing changed, when the link
    // does not fit or the item's equip bits cannot be written.
    bool InsertLink(const SItemInfo& item, std::uint32_t captionColor, std::string_view hostText, int hostWidth);
    // Makes the tag's button and record; false when the item's link body cannot be written.
    bool InsertItemTag(const SItemInfo& item, std::uint32_t captionColor);
    // Appends the bracketed name to the visible text and returns it.
    std::string MakeTagText(std::string_view fullName);
    void SetTagString(std::string_view hostText, int hostWidth);
    // Each frame: reorders and checks the tags, places their buttons, keeps the caret out of
    // bracketed names and rebuilds the tagged text.
    void RebuildText();
    // Detaches and deletes every button and forgets every tag.
    void RemoveAllTags();

    static std::string EncodeBase62(std::int32_t number);
    static std::int32_t DecodeBase62(std::string_view text);
    // The caret rule: a caret strictly inside the bracketed name at `tagStart` (cut name of
    // nameLength bytes) jumps behind it when it is in the first half, else in front of it.
    static void KeepCaretOutOfTag(int tagStart, int nameLength);
    // The part of the text that the focused input shows: from its first visible character on
    // (inputs 473 and 475 to 477). Returns that index (0 without a focused input) and leaves a
    // shorter text alone.
    static int CutToVisibleText(std::string& text);
    // The caret rules of links in edits run only while no mail is being written or the mail's
    // text is focused.
    static bool CaretRulesApply();

    const std::string& GetVisibleText() const { return m_visibleText; }
    const std::string& GetTaggedText() const { return m_taggedText; }
    int GetLastTagCount() const { return m_lastTagCount; }
    const std::list<ItemTagRecord>& GetRecords() const { return m_records; }

protected:
    // "<" + the name cut to half the host width + ">".
    std::string BracketedName(std::string_view name);
    std::string CutName(std::string_view name);
    // The window that shows the edit and the edit itself (the base: the focused window).
    virtual UIWindow* HostWindow() const;
    virtual IItemTagEdit* HostEdit() const;
    // Puts the text into the edit after an insertion.
    virtual void PutHostText(std::string_view text);
    // Whether the visible text plus the bracketed name fits the edit (the checks every
    // subclass shares).
    bool FitsHost(std::string_view name, int hostWidth);

    int m_lastTagCount = 0;
    std::list<ItemTagRecord> m_records;
    std::string m_visibleText;
    std::string m_taggedText;
    int m_hostWidth = 0;

private:
    void ReorderTags();
    // Removes a tag whose bracketed name the player broke; true when it removed one.
    bool CheckTag(std::list<ItemTagRecord>::iterator record);
    // Takes `length` bytes at `at` out of the input text, puts the rest into the language
    // object and removes the tag.
    void RemoveBrokenTag(std::list<ItemTagRecord>::iterator record, std::size_t at, std::size_t length);
};
