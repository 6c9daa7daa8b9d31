#pragma once

#include "windows/items/shopwndsupport.h"
#include "windows/items/uiitembasewnd.h"

#include <cstdint>
#include <functional>
#include <list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class UIStaticText;
struct SBarterItem;
struct SPlacementRecord;

// What every shop window adds to the item grid: one column of 32-pixel rows with the name and
// the price beside each icon, a selected row, the shop size rules, the window manager's layout
// record and a refill from a client-state list. Open for the shop, cart, exchange, stocked
// and barter windows; owned by the window manager, main thread only.
class UIShopGridWnd : public UIItemBaseWnd {
public:
    // Copies the place and size into the layout record, when the window has one.
    void StoreInfo() override;

    int GetSelected() const { return m_selected; }
    SPlacementRecord* LayoutRecord() const { return m_layout; }

protected:
    UIShopGridWnd(int gripKind, int layoutKey);

    // The rows shown at a height after a resize, and the scroll bar's length there.
    virtual int RowsFor(int height) const = 0;
    virtual int ScrollLengthFor(int height) const = 0;
    // Run at the end of every resize message: the children below the rows.
    virtual void PlaceBottomChildren() { }
    // The list anew from the window's client-state list (message 23 of HandleShopListMsg).
    virtual void Refill() { }
    // The messages the shop lists answer alike: 14 resizes by the window's grip, 23 refills,
    // 34 takes the layout record. True when the message was one of them.
    bool HandleShopListMsg(int message, std::intptr_t value1, std::intptr_t value2, std::intptr_t value3);

    // The title, the resize grip and the scroll bar of OnCreate.
    UIStaticText* MakeTitle(int width, std::string_view text);
    void MakeGripAndScrollBar(int width, int height, int scrollLength);
    // Message 14: the wanted size snapped by the shop rules; a changed size takes one column,
    // the rows and the scroll bar of the new height. The children below follow and the snap
    // rectangle is recorded in every case.
    void ResizeShop(int wantedWidth, int wantedHeight);
    // Message 34: keeps the record (reset to the window's default when it is not valid), sizes
    // the window by it and moves there. A null record is kept as none.
    void TakeLayout(std::intptr_t value);
    // The list becomes the entries of a client-state list whose slot index is not 0; the answer
    // is their sum of count x deal price, held to the 64-bit range.
    std::int64_t RefillList(const std::list<SItemInfo>& entries);
    // The selected row becomes the list position under the point (redrawn when it changed).
    void SelectAt(int x, int y);
    // A press on the list of a sale or buying window: the title bar's own press, the selection,
    // and the item under the point, else the selected one with its information window (value
    // 2 is 1). An empty record during a replay's playback or for no item.
    SItemInfo PressListItem(int x, int y);
    // The item information window (12) shows the item: value 2 is 1 for a left click.
    static void ShowItemInfo(const SItemInfo& item, int leftClick);
    // A balloon at the screen corner of the slot under the point, in the item's name colour.
    void ShowSlotBalloon(int x, int y, const SItemInfo& item, const std::string& text);
    // The frame over a list body of that height: title bar, side strips, button bar.
    void DrawShopFrame(int body);
    // Row strips and the list background, then the shown entries with the selection box, the
    // icon, the name (wrapped in `nameWidth`; 0: one line) and the price text (empty: none).
    struct SRowLook {
        int stripRows = 0;
        int backLeft = 72;
        int backWidth = 0;
        int backRows = 0;
        int nameWidth = 100;
        // The price text ends this many pixels left of the right edge.
        int priceRightMargin = 18;
    };
    void DrawShopRows(const SRowLook& look, const std::function<std::string(const SItemInfo&)>& priceText);
    // While the exchange window (31) exists every drop is refused: the drag ends. True then.
    static bool RefuseDropDuringTrade();
    // The chat window comes up with a red line.
    static void ShowRedLine(std::string_view text);
    // With the window manager's move-all flag set and window `targetId` open, a double click
    // picks the item under the point up, records the move for a replay and drops it there.
    void QuickMoveTo(int x, int y, int targetId);
    // The replay state of a cart: two empty entries, the open tag and the end tag.
    static std::vector<std::uint8_t> MakeShopReplayData(std::uint16_t openTag);
    // Message 123 of a cart: when the data begins with the open tag and reaches the end tag,
    // the shop list `listId` is made and told its mode (36) and to refill (23). True then.
    static bool RestoreShopSection(std::span<const std::uint8_t> data, std::uint16_t openTag, int listId, int mode);
    // The window manager's move-all flag (0 without a window manager).
    static int ShopMoveAll();
    // Moves a child when it exists.
    static void Place(UIWindow* child, int x, int y);

    // The barter market (334) and the barter purchase window (335) show a list of goods alike.
    // The good under a point: an empty one outside the list, past its end or in the right 20
    // pixels.
    SBarterItem BarterGoodAtPoint(const std::list<SBarterItem>& goods, int x, int y) const;
    // The frame over a list body of that height and the shown goods, each with its price item's
    // icon; the window's own list holds their items priced for the price text.
    void DrawBarterRows(int body, const std::list<SBarterItem>& goods);
    // Over the icon column of a good: the price item's name and the price of one unit or, with
    // `total`, of the good's whole count.
    void ShowBarterBalloon(const std::list<SBarterItem>& goods, int x, int y, bool total);
    // The information window shows the good under the point: its item in the icon column, else
    // its price item.
    void ShowBarterInfo(const std::list<SBarterItem>& goods, int x, int y);

    std::int32_t m_gripKind = 0;
    std::int32_t m_layoutKey = 0;
    SPlacementRecord* m_layout = nullptr; // the window manager's
    std::int32_t m_selected = -1;
};
