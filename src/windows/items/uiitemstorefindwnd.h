#pragma once

#include "windows/items/uiitemstoresubwnd.h"

#include <string>
#include <string_view>

class UIBitmapButton;

// The storage's search window (id 153): every storage item whose display name contains the
// searched text, matched on character boundaries of the service's code page. It takes no
// drops and closes by its own close button. Owned by the window manager; main thread only.
class UIItemStoreFindWnd : public UIItemStoreSubWnd {
public:
    static constexpr int kWindowId = 153;
    static constexpr int kCloseButton = 184;

    void OnDropItem(int x, int y, SItemDragRecord* drag) override;
    void OnCreate(int width, int height) override;
    // 6 with 184 deletes the window; 348 filters again; others go to the category window's.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    void SetSearchText(std::string_view text) { m_searchText = text; }
    const std::string& GetSearchText() const { return m_searchText; }
    // Keeps only the entries whose sort key contains the search text; false only for an empty
    // list.
    bool FilterByName();

protected:
    int RecordKey() const override { return kWindowId; }
    void Refill() override;
    void PlaceSizedChildren() override;

    std::string m_searchText;
    UIBitmapButton* m_closeButton = nullptr; // child
};
