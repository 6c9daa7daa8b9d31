#include "windows/items/uiitemstorewnd.h"

#include "appmode/modemsg.h"
#include "gamedata/replayflag.h"
#include "gamedata/msgstringtable.h"
#include "nlib/replayblock.h"
#include "state/clientstate.h"
#include "state/displaysettings.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uicheckbox.h"
#include "ui/controls/uiresizer.h"
#include "ui/controls/uistatictext.h"
#include "ui/controls/uitab.h"
#include "ui/lists/uiitemstorecomboboxwnd.h"
#include "ui/lists/uiscrollbar.h"
#include "ui/manager/uilayoutstore.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/text/uibitmapeditctrl.h"
#include "ui/uihost.h"
#include "windows/items/uiitemstorefindwnd.h"
#include "windows/windowsupport.h"

#include <algorithm>
#include <string>

namespace {

constexpr int kStoreMsgButton = 6;
constexpr int kStoreMsgSetIndex = 13;
constexpr int kStoreMsgResize = 14;
constexpr int kStoreMsgCategory = 22;
constexpr int kStoreMsgRefill = 23;
constexpr int kStoreMsgLayout = 34;
constexpr int kStoreMsgPerform = 38;
constexpr int kStoreMsgSortChoice = 39;
constexpr int kStoreMsgCounts = 55;
constexpr int kStoreMsgReplayState = 123;
constexpr int kStoreMsgApplySort = 347;
constexpr int kStoreMsgFilterAgain = 348;
constexpr int kStoreTitleMsg = 169;
constexpr int kStoreSecondTitleMsg = 2500;
constexpr int kStoreLockedMsg = 2498;
constexpr int kStoreNoRightMsg = 2501;
constexpr int kStoreSearchChars = 20;
constexpr int kStoreBottomRows = 74;
constexpr std::uint32_t kStoreRed = 0x0000FF;
constexpr std::array<int, 3> kStoreSortCaptions { 3276, 3274, 3275 };
constexpr std::array<const char*, UIItemStoreListWnd::kCategoryCount> kStoreCategoryPictures { "소비", "캐시",
    "방어구", "무기", "의상", "투사체", "카드", "기타" };
constexpr std::array<int, UIItemStoreListWnd::kCategoryCount> kStoreCategoryCaptions { 1465, 1466, 1467, 1468,
    3151, 1469, 1470, 1471 };

int StoreRows(int height)
{
    return (height - kStoreBottomRows) / UIItemBaseWnd::kSlotPitch;
}

} // namespace

UIItemStoreWnd::UIItemStoreWnd()
    : UIItemStoreListWnd(kGridLeft)
{
    m_drawCount = 1;
    m_altButtonBar = 1;
}

UIItemStoreWnd::~UIItemStoreWnd()
{
    g_clientState.m_storageAccess.secondStorage = 0;
}

UICheckBox* UIItemStoreWnd::CategoryBox(int category) const
{
    return category >= 0 && category < kCategoryCount ? m_categoryBoxes[static_cast<std::size_t>(category)] : nullptr;
}

int UIItemStoreWnd::SnapHeight(int wantedHeight, int screenHeight)
{
    const int height = std::min(wantedHeight, screenHeight * 7 / 10);
    return height < kMinHeight ? kMinHeight : kMinHeight + kSlotPitch * ((height - kMinHeight) / kSlotPitch);
}

void UIItemStoreWnd::OnCreate(int width, int height)
{
    m_title = new UIStaticText;
    m_title->Create(70, 15);
    m_title->Move(16, 2);
    m_title->SetText(
        GetMsgString(g_clientState.m_storageAccess.secondStorage != 0 ? kStoreSecondTitleMsg : kStoreTitleMsg), 0);
    AddChild(m_title);

    m_resizer = new UIResizer;
    m_resizer->Create(16, 16);
    m_resizer->SetType(kBottomGrip);
    m_resizer->SetBitmap("유저인터페이스\\btn_resize.bmp");
    m_resizer->SetColor(0xFFFF00FF, 0xFFFF00FF);
    AddChild(m_resizer);

    m_tabStrip = new UITab;
    m_tabStrip->SetTabCount(kCategoryCount);
    m_tabStrip->SetTabSet(3);
    // The eight category tabs stand one under the other, as the tab strip stacks its tabs, in the
    // margin left of the list's icon cells (which begin at x 40): laid across, the strip would
    // cover the list's first row.
    m_tabStrip->Create(20, 235);
    m_tabStrip->Move(0, 18);
    AddChild(m_tabStrip);
    m_tabStrip->SendMsg(this, kStoreMsgSetIndex, 0, 0, 0, 0);

    m_scrollBar = new UIScrollBar;
    m_scrollBar->Setup(width - 15, 14, UIScrollBar::kVertical, height - 69);
    AddChild(m_scrollBar);

    m_searchEdit = new UIBitmapEditCtrl;
    m_searchEdit->SetBitmap("유저인터페이스\\bg_search.bmp");
    m_searchEdit->Create(122, 18);
    m_searchEdit->SetMaxLength(kStoreSearchChars);
    AddChild(m_searchEdit);

    m_extraChild[0] = AddStateButton<UIBitmapButton>(*this, kCloseButton, 220, height - 23,
        PlainABNames("유저인터페이스\\btn_close"));
    m_extraChild[1] = AddStateButton<UIBitmapButton>(*this, kSearchButton, 185, height - 23,
        NormalOverPressNames("유저인터페이스\\bt_search"));

    const std::string folder = "유저인터페이스\\basic_interface\\";
    for (int i = 0; i < kCategoryCount; ++i) {
        const std::string picture = folder + kStoreCategoryPictures[static_cast<std::size_t>(i)];
        auto* box = new UICheckBox;
        box->SetBitmap(picture + "-1.bmp", picture + "-2.bmp");
        box->Create(23, 23);
        box->SetId(CategoryWindowId(i));
        box->SetCheckQuiet(0);
        box->SetToolTip(GetMsgString(kStoreCategoryCaptions[static_cast<std::size_t>(i)]));
        AddChild(box);
        m_categoryBoxes[static_cast<std::size_t>(i)] = box;
    }

    m_defaultButtonId = kSearchButton;
    m_columnCount = 1;
    m_rowCount = StoreRows(height);
    MakeCloseButton(nullptr, width);

    m_sortList = new UIItemStoreComboBoxWnd;
    m_sortList->Create(62, 18);
    for (int caption : kStoreSortCaptions) {
        m_sortList->AddItem(GetMsgString(caption), 0);
    }
    AddChild(m_sortList);
    PlaceBottomChildren();
    // The edit stands at 65 until the first resize moves it with the others.
    m_searchEdit->Move(65, height - 23);
    PlaceScrollBar(height - 69);
    int entry = 0;
    if (g_clientState.m_bItemDefaultSort == 0) {
        if (g_clientState.m_bItemAscendingOrder != 0) {
            entry = 1;
        } else if (g_clientState.m_bItemDescendingOrder != 0) {
            entry = 2;
        }
    }
    m_sortList->SetCurSel(entry);
    SendMsg(this, kStoreMsgSortChoice, entry, 0, 0, 0);
}

void UIItemStoreWnd::PlaceBottomChildren()
{
    const int width = GetWidth();
    const int height = GetHeight();
    const auto place = [](UIWindow* child, int x, int y) {
        if (child) {
            child->Move(x, y);
        }
    };
    place(m_extraChild[0], 220, height - 23);
    place(m_extraChild[1], 185, height - 23);
    for (int i = 0; i < kCategoryCount; ++i) {
        place(m_categoryBoxes[static_cast<std::size_t>(i)], 5 + 26 * i, height - 52);
    }
    place(m_sortList, UIItemStoreComboBoxWnd::kFixedX, height - 52);
    place(m_searchEdit, 77, height - 23);
    place(m_resizer, width - 15, height - 15);
}

void UIItemStoreWnd::ResizeToRows(int wantedHeight)
{
    const int height = SnapHeight(wantedHeight, g_screenHeight);
    if (height != GetHeight()) {
        Resize(GetWidth(), height);
        m_columnCount = 1;
        m_rowCount = StoreRows(height);
        PlaceBottomChildren();
        PlaceScrollBar(height - kStoreBottomRows);
        UpdateScrollBar();
    }
    if (g_WindowMgr) {
        g_WindowMgr->UpdateSnapRect(this);
    }
}

void UIItemStoreWnd::StoreInfo()
{
    StoreLayoutRecord(*this, m_layoutRecord);
}

void UIItemStoreWnd::Refill()
{
    TakeStorageEntries([this](const SItemInfo& entry, bool costume) {
        return CategoryOf(entry.m_itemType, costume) == m_currentCategory;
    });
    ApplySortOptions();
    UIHost& host = GetUIHost();
    for (int i = 0; i < kCategoryCount; ++i) {
        if (UIWindow* category = host.GetWindow(CategoryWindowId(i))) {
            category->SendMsg(this, kStoreMsgRefill, 0, 0, 0, 0);
        }
    }
    if (UIWindow* search = host.GetWindow(kSearchWindowId)) {
        search->SendMsg(this, kStoreMsgRefill, 0, 0, 0, 0);
    }
    Invalidate();
    UpdateScrollBar();
}

void UIItemStoreWnd::OnCategoryBox(int windowId)
{
    const int category = CategoryOfWindowId(windowId);
    UICheckBox* box = CategoryBox(category);
    if (!box) {
        return;
    }
    UIHost& host = GetUIHost();
    const std::int32_t bit = std::int32_t { 1 } << category;
    if (box->GetCheck() != 0) {
        if (UIWindow* made = host.MakeWindow(windowId)) {
            made->SendMsg(this, kStoreMsgRefill, 0, 0, 0, 0);
            if (m_layoutRecord) {
                m_layoutRecord->more[0] |= bit;
            }
        }
        return;
    }
    // The window manager unchecks the box again when it deletes the window; the box then
    // tells nothing more, so the nested call ends here.
    host.DeleteWindow(windowId);
    if (m_layoutRecord) {
        m_layoutRecord->more[0] &= ~bit;
    }
}

void UIItemStoreWnd::ClearTabCheck(int tab)
{
    UICheckBox* box = CategoryBox(tab);
    if (box && box->GetCheck() != 0) {
        box->SetCheck(0);
    }
}

void UIItemStoreWnd::Search()
{
    if (!m_searchEdit || m_searchEdit->GetText().empty()) {
        return;
    }
    const std::string text = m_searchEdit->GetText();
    auto* search = dynamic_cast<UIItemStoreFindWnd*>(GetUIHost().MakeWindow(kSearchWindowId));
    if (search) {
        GetUIHost().BringToFront(search);
        search->SetSearchText(text);
        search->SendMsg(this, kStoreMsgRefill, 0, 0, 0, 0);
        search->SendMsg(this, kStoreMsgFilterAgain, 0, 0, 0, 0);
    }
    m_searchEdit->SetText("");
}

void UIItemStoreWnd::Close()
{
    UIHost& host = GetUIHost();
    const std::int32_t kept = m_layoutRecord ? m_layoutRecord->more[0] : 0;
    for (int i = 0; i < kCategoryCount; ++i) {
        host.DeleteWindow(CategoryWindowId(i));
    }
    host.DeleteWindow(kSearchWindowId);
    if (m_layoutRecord) {
        m_layoutRecord->more[0] = kept;
    }
    host.SendModeMsg(GMSG_REQ_STORAGE_CLOSE, 0, 0, 0, 0);
}

void UIItemStoreWnd::ApplySortChoice(int entry)
{
    g_clientState.m_bItemDefaultSort = entry == 0 ? 1 : 0;
    g_clientState.m_bItemAscendingOrder = entry == 1 ? 1 : 0;
    g_clientState.m_bItemDescendingOrder = entry == 2 ? 1 : 0;
    if (entry == 0) {
        SendMsg(this, kStoreMsgRefill, 0, 0, 0, 0);
        return;
    }
    if (entry == 1) {
        SortAscending();
    } else {
        SortDescending();
    }
    UIHost& host = GetUIHost();
    for (int i = 0; i < kCategoryCount; ++i) {
        if (UIWindow* category = host.GetWindow(CategoryWindowId(i))) {
            category->SendMsg(this, kStoreMsgApplySort, 0, 0, 0, 0);
        }
    }
    if (UIWindow* search = host.GetWindow(kSearchWindowId)) {
        search->SendMsg(this, kStoreMsgApplySort, 0, 0, 0, 0);
    }
    Invalidate();
    UpdateScrollBar();
}

void UIItemStoreWnd::ApplyLayoutRecord(SPlacementRecord* record)
{
    m_layoutRecord = AttachLayoutRecord(*this, reinterpret_cast<std::intptr_t>(record), kWindowId);
    if (!m_layoutRecord) {
        return;
    }
    SendMsg(this, kStoreMsgResize, kBottomGrip, m_layoutRecord->w, m_layoutRecord->h, 0);
    const std::int32_t bits = m_layoutRecord->more[0];
    for (int i = 0; i < kCategoryCount; ++i) {
        UICheckBox* box = CategoryBox(i);
        if (box && (bits >> i & 1) != 0) {
            box->SetCheck(1);
        }
    }
    Invalidate();
}

std::vector<std::uint8_t> UIItemStoreWnd::GetReplayData()
{
    std::vector<std::uint8_t> data;
    MakeReplayBlock(data, kReplayOpenTag, {});
    MakeReplayBlock(data, kReplayEndTag, {});
    return data;
}

void UIItemStoreWnd::RestoreReplayState(std::span<const std::uint8_t> data)
{
    if (WalkReplaySection(data, kReplayOpenTag, [](std::uint16_t, std::span<const std::uint8_t>) { }).ended) {
        SendMsg(this, kStoreMsgRefill, 0, 0, 0, 0);
    }
}

void UIItemStoreWnd::SetStorageTitle(std::string_view title)
{
    if (m_title) {
        m_title->SetTextEllipsis(title);
    }
}

void UIItemStoreWnd::SetStorageListComplete()
{
    m_contentsArrived = 1;
    Invalidate();
}

void UIItemStoreWnd::OnLBtnDown(int x, int y)
{
    if (g_ReplayPlaying && y > kTitleHeight - 1) {
        return;
    }
    UIItemStoreListWnd::OnLBtnDown(x, y);
}

void UIItemStoreWnd::OnDropItem(int /*x*/, int /*y*/, SItemDragRecord* drag)
{
    const SStorageAccess& access = g_clientState.m_storageAccess;
    if (access.secondStorage != 0) {
        // These refusals leave the drag running.
        if (access.lockFlag != 0) {
            GetUIHost().SendMsg(1, GetMsgString(kStoreLockedMsg), kStoreRed, 0, 0);
            return;
        }
        if (access.right == 0) {
            GetUIHost().SendMsg(1, GetMsgString(kStoreNoRightMsg), kStoreRed, 0, 0);
            return;
        }
    }
    OfferDropToStorage(drag);
}

std::intptr_t UIItemStoreWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case kStoreMsgButton:
        if (CategoryOfWindowId(static_cast<int>(value1)) >= 0) {
            OnCategoryBox(static_cast<int>(value1));
        } else if (value1 == kCloseButton) {
            Close();
        } else if (value1 == kSearchButton) {
            Search();
        }
        return 0;
    case kStoreMsgResize:
        if (value1 == kBottomGrip) {
            ResizeToRows(static_cast<int>(value3));
        }
        return 0;
    case kStoreMsgCategory:
        m_currentCategory = static_cast<std::int32_t>(std::clamp<std::intptr_t>(value1, 0, kCategoryCount - 1));
        Invalidate();
        Refill();
        return 0;
    case kStoreMsgRefill:
        Refill();
        return 0;
    case kStoreMsgLayout:
        ApplyLayoutRecord(reinterpret_cast<SPlacementRecord*>(value1));
        return 0;
    case kStoreMsgPerform:
        PerformMoveToStorage();
        return 0;
    case kStoreMsgSortChoice:
        ApplySortChoice(static_cast<int>(std::clamp<std::intptr_t>(value1, 0, 2)));
        return 0;
    case kStoreMsgCounts:
        m_storedCount = static_cast<std::int32_t>(value1);
        m_capacity = static_cast<std::int32_t>(value2);
        Invalidate();
        return 0;
    case kStoreMsgReplayState: {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(value1);
        if (bytes && value2 > 0) {
            RestoreReplayState(std::span(bytes, static_cast<std::size_t>(value2)));
        }
        return 0;
    }
    default:
        return UIItemStoreListWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
}
