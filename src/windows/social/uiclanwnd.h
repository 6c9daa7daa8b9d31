#pragma once

#include "ui/window/uiframewnd.h"

#include <cstdint>

class UIStaticText;
struct SPlacementRecord;

// The common base of the clan pages: the tab strip with its one label, the body frame, and
// the placement record the page shares with the window manager. Made and owned by the window
// manager; main thread only.
class UIClanWnd : public UIFrameWnd {
public:
    static constexpr int kPlacementMsg = 34;
    static constexpr int kRefreshMsg = 60;

    // The page's placement record is the window manager's record of `recordKey`.
    explicit UIClanWnd(int recordKey)
        : m_recordKey(recordKey)
    {
    }

    // Copies place and size into the placement record (nothing without one).
    void StoreInfo() override;
    void OnDraw() override;
    // 34 takes the placement record (reset to its default when invalid) and moves there; 60
    // redraws the page and its children. Others go to UIFrameWnd::SendMsg.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;
    // A page operation nothing calls yet.
    virtual int GetPageKind() const = 0;

protected:
    static constexpr int kTabTop = 17;
    static constexpr int kBodyTop = 41;

    // The tab label and the close button, once.
    void MakeTabLabel();

    UIStaticText* m_tabLabel = nullptr; // a child

private:
    SPlacementRecord* m_info = nullptr; // the window manager's
    int m_recordKey = 0;
};
