#pragma once

#include "gamedata/iteminfo.h"
#include "ui/window/uiframewnd.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class UIBitmapButton;
class UICheckBox;
class UIEditCtrl;
class UIRadioBtn;
class UITextButton;
struct SStoreSearchEntry;

// The store search (id 181; the class name is spelled so): the player names an item, perhaps
// a card and a price range, and searches the players' vending or buying stores for it. The
// server's results live in the client state (g_clientState.m_storeSearch); the window pages
// through them ten at a time, shows an item's description, and asks the server to open a store
// of the list. The packet handlers tell it of the server's answers with message 60.
//
// Made by the window manager's factory when the server grants a search; main thread only.
class UISerachStoreInfoWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 181;
    static constexpr int kRadioId = 198;
    static constexpr int kWordMatchBox = 196;
    static constexpr int kFindButton = 348;
    static constexpr int kPrevButton = 299;
    static constexpr int kNextButton = 300;
    // Message 60: value 0 refreshes the status and page buttons, value 1 with a result code
    // reports the server's answer (370: a new first page of results).
    static constexpr int kResultMsg = 60;
    static constexpr int kRowsPerPage = 10;
    static constexpr int kRowHeight = 25;
    static constexpr int kRowsTop = 100;
    static constexpr std::size_t kMaxSearchIds = 20;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void OnMouseHover(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    // The item of the result row under a point of the window: the selected row becomes that
    // row (or -1 outside the rows), and a row without a result gives a cleared record.
    SItemInfo GetItemAt(int x, int y);

    // A price as typed: empty counts as 0; otherwise only the plain decimal text of a value
    // (no sign, space or leading zero, within the int range) is a price.
    static std::optional<std::int32_t> ReadPriceText(std::string_view text);
    // The search request 0x0835; empty when it would pass the longest request a window sends.
    static std::vector<std::uint8_t> BuildSearchRequest(int searchType, std::int32_t maxPrice, std::int32_t minPrice,
        std::span<const int> itemIds, std::span<const int> cardIds);

    int GetPage() const { return m_page; }
    int GetSelectedRow() const { return m_selectedRow; }
    int GetSearchType() const { return m_searchType; }
    bool IsSearching() const { return m_searching; }
    bool IsWordMatch() const { return m_wordMatch; }
    const std::string& GetStatusText() const { return m_statusText; }
    UIEditCtrl* ItemEdit() const { return m_itemEdit; }
    UIEditCtrl* CardEdit() const { return m_cardEdit; }
    UIEditCtrl* MinPriceEdit() const { return m_minPriceEdit; }
    UIEditCtrl* MaxPriceEdit() const { return m_maxPriceEdit; }
    UIBitmapButton* FindButton() const { return m_findButton; }
    UITextButton* PrevButton() const { return m_prevButton; }
    UITextButton* NextButton() const { return m_nextButton; }

private:
    UIEditCtrl* MakeEdit(int x);
    void Search();
    // The search's refusals and requests; true when a request went out.
    bool TrySearch();
    void OnServerAnswer(std::intptr_t code);
    void ShowPage(int page);
    void NextPage();
    void UpdatePageButtons();
    void OpenStore();
    void SetStatus(int msgId);
    // The result of the selected row of the current page, or null.
    const SStoreSearchEntry* SelectedResult() const;
    void DrawTable();
    void DrawRows();

    UIRadioBtn* m_radios[2] {};
    UIEditCtrl* m_itemEdit = nullptr;
    UIEditCtrl* m_cardEdit = nullptr;
    UIEditCtrl* m_minPriceEdit = nullptr;
    UIEditCtrl* m_maxPriceEdit = nullptr;
    UICheckBox* m_wordMatchBox = nullptr;
    UIBitmapButton* m_findButton = nullptr;
    UITextButton* m_prevButton = nullptr;
    UITextButton* m_nextButton = nullptr;
    int m_page = 1;
    int m_selectedRow = -1;
    int m_searchType = 0; // 0 sale, 1 purchase
    bool m_searching = false;
    bool m_wordMatch = true;
    std::string m_statusText;
};
