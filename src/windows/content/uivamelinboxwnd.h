#pragma once

#include "mode/game/handlerwindows.h"
#include "windows/content/vamelsearchentry.h"
#include "windows/items/uiitemwnd.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class UIBasicButton;
class UIBitmapButton;
class UIBmpRadioBtn;
class UICheckBox;
class UIEditCtrl;
class UIRadioBtn;
class UITextButton;
struct SVamelMailInfo;

// The mailbox (window 263): the mails of one tab of the mail manager, six to a page, with
// their status, attachments and remaining time; reading, answering, deleting and receiving
// mails one by one, by selection or all at once; a search over all tabs by title or sender.
// It keeps the inventory window's class (drop hook, double click, layout record) without the
// inventory's children. Owned by the window manager; main thread only.
class UIVamelInboxWnd : public UIItemWnd, public IMailInboxWindow {
public:
    static constexpr int kWindowId = 263;
    static constexpr int kRowCount = 6;
    static constexpr int kRowCheckBox = 196;
    static constexpr int kTabRadio = 198;
    static constexpr int kSearchRadioValue = 304;
    static constexpr int kWriteButton = 288;
    static constexpr int kPrevPageButton = 299;
    static constexpr int kNextPageButton = 300;
    static constexpr int kSearchButton = 304;
    static constexpr int kSenderButton = 305;
    static constexpr int kTitleButton = 306;
    static constexpr int kRefreshButton = 398;
    static constexpr int kDeleteAllButton = 529;
    static constexpr int kDeleteSelectedButton = 194;
    static constexpr int kReceiveAllButton = 531;
    static constexpr int kReceiveSelectedButton = 530;
    static constexpr int kListArrivedMsg = 23;
    static constexpr int kUpdateMsg = 60;

    // What a row shows: nothing, a listed mail, or a mail whose deletion the server confirmed.
    enum class ERowState { kEmpty, kListed, kDeleted };
    // A row's mail, kept whole: the row's controls carry only the row index.
    struct SRow {
        std::int64_t mailId = 0;
        int tab = 0;
        ERowState state = ERowState::kEmpty;
        std::string_view attachmentIcon; // the attachment icon drawn last, empty for none
        UICheckBox* checkBox = nullptr; // children
        UITextButton* titleButton = nullptr;
        UITextButton* senderButton = nullptr;
    };

    // Asks for the mailbox (the list-complete flag cleared, the open request sent) before
    // the confirmed deletions are purged, then builds the children.
    void OnCreate(int width, int height) override;
    void OnProcess() override { }
    void OnDraw() override;
    // Only the title strip (y up to 16) drags the window.
    void OnLBtnDown(int x, int y) override;
    void OnMouseHover(int /*x*/, int /*y*/) override { }
    void OnRBtnDown(int /*x*/, int /*y*/) override { }
    // Nothing while the compose or reading window exists; only the close button until the
    // list has arrived. 0 (Enter in the search edit), 6 with a control id, 23 (a list
    // arrived), 60 (redraw), 98 (a row's title or sender); others go to UIFrameWnd.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    void ResetPage() override;
    void NextPage() override;
    void SetButtonsDisabled(bool disabled) override;

    // Asks to delete one mail; false, sending nothing, when it is gone or still holds money or
    // items. The reading window is closed when a request went out.
    bool DeleteMail(int tab, std::int64_t mailId);
    // Every mail of the current tab (in search mode every result) without attachments; a
    // system line when any was kept for its attachments.
    void DeleteAllMails();
    // Takes the items, then the money, of one mail (nothing for a gone mail).
    void ReceiveMail(int tab, std::int64_t mailId);
    // The results become every mail of tabs 0, 1 and 2 whose title (sender) holds the text
    // from a character start, case-sensitive; an empty text finds every mail. Sorted by
    // CompareSearchEntries.
    void SearchByTitle(std::string_view text);
    void SearchBySender(std::string_view text);
    // A strict weak ordering: mails still listed before vanished ones, then the larger sort
    // key, then the larger mail id.
    static bool CompareSearchEntries(const SVamelSearchEntry& a, const SVamelSearchEntry& b);
    // The remaining time as the rows show it: days, else hours, else minutes.
    static std::string RemainingTimeText(std::int64_t seconds);

    int GetPage() const { return int(m_page); }
    bool IsSearchMode() const { return m_searchMode; }
    const std::vector<SVamelSearchEntry>& GetSearchResults() const { return m_searchResults; }
    const SRow& Row(int row) const { return m_rows.at(std::size_t(row)); }
    UIBasicButton* GetDeleteButton() const { return m_deleteButton; }
    UIBasicButton* GetReceiveButton() const { return m_receiveButton; }
    UIBitmapButton* GetRefreshButton() const { return m_refreshButton; }
    UIBmpRadioBtn* GetTabRadio(int tab) const { return m_tabRadios.at(std::size_t(tab)); }
    UIBmpRadioBtn* GetSearchResultsRadio() const { return m_searchResultsRadio; }
    UIRadioBtn* GetSenderSearchRadio() const { return m_senderSearchRadio; }
    UIEditCtrl* GetSearchEdit() const { return m_searchEdit; }

private:
    UIBmpRadioBtn* MakeBmpRadio(int x, int captionMsg);
    void MakeTabRadio(int tab, int x, int captionMsg);
    UIRadioBtn* MakeSearchRadio(int x, int captionMsg, bool ticked);
    void MakeRow(int row);

    void HandleButton(UIWindow* sender, std::intptr_t id);
    void ChooseRadio(UIWindow* radio);
    void UntickRows();
    // Delete and receive act on the ticked rows (true) or on the whole tab.
    void SetActionButtons(bool selected);
    void Refresh();
    void Search();
    void SearchMails(bool byTitle, std::string_view text);
    void ClickSender(int row);
    void ClickTitle(int row);
    void DeleteSelected();
    void ReceiveAll();
    void ReceiveSelected();
    // The listed mails of the visible, ticked rows.
    std::vector<SVamelSearchEntry> SelectedMails() const;
    // A yes/no box; true only for yes while this window is still listed.
    bool Confirm(std::string_view text);
    // The tab name of the messages 3590 and 3594.
    std::string TabName() const;
    // The mails of the current tab, or the search results.
    std::size_t ListedCount() const;

    void FillTabRows();
    void FillSearchRows();
    // Draws the row of one mail; false when the mail has expired (its row is left as it was).
    bool DrawMailRow(int row, int tab, std::int64_t mailId, const SVamelMailInfo& mail);
    // No mail for the row; `forget` also unticks it and forgets its mail.
    void ClearRow(int row, bool forget);
    void DrawRowIcons(int row, std::uint8_t flags, bool read, bool returned);
    // Sets the expired-row flag instead of drawing when no time is left.
    void DrawRemainingTime(int row, std::int64_t expiryTime, bool returned);
    void SetupRow(int row, std::int64_t mailId, int tab, std::string_view sender, std::string_view title, bool read,
        bool deleted);

    std::array<UIBmpRadioBtn*, 3> m_tabRadios {}; // children, by tab
    UIBitmapButton* m_refreshButton = nullptr;
    UIBitmapButton* m_writeButton = nullptr;
    std::array<SRow, kRowCount> m_rows {};
    UIBasicButton* m_deleteButton = nullptr;
    UIBasicButton* m_receiveButton = nullptr;
    UIBitmapButton* m_prevButton = nullptr;
    UIBitmapButton* m_nextButton = nullptr;
    std::uint32_t m_page = 0;
    bool m_expiredRow = false;
    UIRadioBtn* m_titleSearchRadio = nullptr;
    UIRadioBtn* m_senderSearchRadio = nullptr;
    UIEditCtrl* m_searchEdit = nullptr;
    UIBitmapButton* m_searchButton = nullptr;
    UIBmpRadioBtn* m_searchResultsRadio = nullptr;
    bool m_searchMode = false;
    std::vector<SVamelSearchEntry> m_searchResults;
};
