/*
 * Shows one item at a time: its picture, description, option lines, card row and the buttons for
 * illustration, book and equipment preview. Requests arrive through SendMsg; ShowItem copies the
 * item, builds the option lines, sets a starting height, fills the text viewer and only then fits
 * the height to the text. The option height and the card row flag are shared by the height code,
 * so they must be current before SetHeight runs. Pet data is kept apart from the item and is shown
 * by its own message after SetPetInfo. The window id decides whether a window leads a comparison
 * window.
 */
#include "windows/dialogs/uiitemcollectionwnd.h"

#include "appbase/language.h"
#include "appmode/gamemodeview.h"
#include "gamedata/formatmsg.h"
#include "gamedata/gamedatahooks.h"
#include "gamedata/itemtable.h"
#include "gamedata/itemtexttables.h"
#include "gamedata/luabridge.h"
#include "gamedata/mainlua.h"
#include "gamedata/msgstringtable.h"
#include "platform/clock.h"
#include "resource/file.h"
#include "state/clientstate.h"
#include "state/displaysettings.h"
#include "state/petinfo.h"
#include "ui/controls/uibasicbutton.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uicontrolsupport.h"
#include "ui/controls/uiimage.h"
#include "ui/controls/uiitemmoveinfo.h"
#include "ui/controls/uiresizer.h"
#include "ui/controls/uispritebutton.h"
#include "ui/manager/uilayoutstore.h"
#include "ui/manager/windowmessages.h"
#include "ui/text/uitextviewer.h"
#include "ui/uicolours.h"
#include "ui/uihost.h"
#include "ui/uimetrics.h"
#include "ui/window/skinmgr.h"
#include "windows/localdatetext.h"
#include "windows/windowsupport.h"

#include <algorithm>

namespace {

constexpr int kCardIllustWnd = 47;
constexpr int kBookWnd = 106;
constexpr int kEquipPreviewWnd = 294;
constexpr int kIllustMsg = 62;
constexpr int kBookMsg = 94;
constexpr int kEquipPreviewMsg = 23;
constexpr int kItemParamMsg = 64;
constexpr int kResizeMsg = 14;
constexpr int kRelayoutMsg = 7;
constexpr int kGripCorner = 7;
constexpr int kOptionWrapWidth = 254;
constexpr int kPlainHeight = 120;
constexpr int kCardRowHeightMin = 175;
constexpr int kFirstCardHeight = 149;
constexpr int kCardRowFirstHeight = 144;
constexpr int kTextLineHeight = 18;
constexpr int kEquipLookMinHeight = 172;
constexpr int kHiddenButtonY = -94;
constexpr std::uint32_t kNoBookColor = 0x0000FF; // red

// The wear locations that the equipment preview can show.
constexpr int kPreviewLocations[] = { 1, 4, 256, 257, 512, 513, 768, 769, 1024, 2048, 3072, 4096, 5120, 6144, 7168,
    8192 };

// The intimacy word of a pet egg by its third card value.
int IntimacyWordMsg(int value)
{
    // The ids do not follow the value in order (2 gives 673, 3 gives 669, 4 gives 674), so they
    // cannot be computed from it. Anything outside 1 to 5, zero included, falls to 2866.
    switch (value) {
    case 1: return 672;
    case 2: return 673;
    case 3: return 669;
    case 4: return 674;
    case 5: return 675;
    default: return 2866;
    }
}

bool MultiLanguageText()
{
    return g_Language && g_Language->IsMultiLanguageInput();
}

std::string CharsetTag()
{
    return g_Language ? g_Language->GetCharsetTag(false) : std::string();
}

} // namespace

UIItemCollectionWnd::~UIItemCollectionWnd()
{
    GetUIHost().DeleteWindow(UIItemMoveInfo::kTooltipWindow);
}

void UIItemCollectionWnd::OnCreate(int width, int height)
{
    // The 98 pixels are the 91 to the left of the text plus 7 on the right, and the 40 are the 31
    // above it plus 9 below. SetHeight uses the same margins, so change them together.
    m_viewer = new UITextViewer();
    m_viewer->Create(width - 98, height - 40);
    m_viewer->Move(91, 31);
    int red = 0;
    int green = 0;
    int blue = 0;
    GetColorChipRGB(2, 2, red, green, blue);
    m_viewer->SetViewerColor(0xFF000000u | RgbColour(red, green, blue));
    AddChild(m_viewer);
    m_closeButton = MakeCloseButton("ESC", 0);
    m_illustButton = AddStateButton<UIBitmapButton>(*this, kIllustButton, 6, 6, PlainABNames("유저인터페이스\\btn_view"));
    for (int k = 0; k < 2; ++k) {
        auto* button = new UISpriteButton();
        button->SetSprName("book\\책읽기.spr");
        button->SetActName("book\\책읽기.act");
        // An image that reports no size still gives a button of at least one pixel each way.
        button->Create(std::max(button->GetImageWidth(0, 0), 1), std::max(button->GetImageHeight(0, 0), 1));
        // Both buttons wait out of place until PlaceBookButtons has an item to judge.
        button->Move(kHidden, kHidden);
        button->SetId(k == 0 ? kReadButton : kReadAloudButton);
        button->SetToolTip(GetMsgString(k == 0 ? 1294 : 1295));
        AddChild(button);
        m_bookButtons[k] = button;
    }
    m_grip = new UIResizer();
    m_grip->Create(16, 16);
    m_grip->SetType(kGripCorner);
    m_grip->SetId(kGripId);
    // Derived windows must have set m_windowId before calling this method, or the comparison
    // window gets the ordinary grip.
    m_grip->SetBitmap(m_windowId == kComparisonId ? "유저인터페이스\\basic_interface\\btn_comparison_resize.bmp"
                                                  : "유저인터페이스\\btn_resize.bmp");
    m_grip->SetColor(kKeyColor, kKeyColor);
    m_grip->Move(width - 17, height - 17);
    AddChild(m_grip);
    m_autoReading = false;
    m_moveNotice = new UIItemMoveInfo();
    const std::string_view caption = GetMsgString(2796);
    m_moveNotice->SetText(caption, 0, kFontIndex, kFontSize, false, true);
    // The notice is sized from its own caption, one pixel wider than the text. Its height is later
    // added to the window height for restricted items, even while the notice itself is still off
    // its place.
    m_moveNotice->Create(
        GetTextWidth(caption, 0, kFontIndex, kFontSize) + 1, GetTextHeight(caption, 0, kFontIndex, kFontSize));
    m_moveNotice->SetId(kMoveNoticeId);
    m_moveNotice->Move(kNoticeOffPlace, kNoticeOffPlace);
    AddChild(m_moveNotice);
}

void UIItemCollectionWnd::Move(int x, int y)
{
    UIFrameWnd::Move(x, y);
    UIHost& host = GetUIHost();
    // Derived windows inherit this method, so the id check keeps them from moving a comparison
    // that belongs to the main item window.
    if (m_windowId == kWindowId && host.GetWindow(kWindowId)) {
        if (auto* comparison = dynamic_cast<UIItemCollection_ComparisonWnd*>(host.GetWindow(kComparisonId))) {
            comparison->PlaceLeftOfItemWindow();
        }
    }
}

void UIItemCollectionWnd::PlaceLeftOf(int leaderId)
{
    if (UIWindow* leader = GetUIHost().GetWindow(leaderId)) {
        // Puts the right edge of this window on the left edge of the leader. The qualified call
        // skips the Move overrides, which would otherwise ignore the move or start moving
        // followers.
        UIFrameWnd::Move(leader->GetX() - leader->GetWidth(), leader->GetY());
    }
}

void UIItemCollectionWnd::CopyFadeTo(int followerId) const
{
    if (UIWindow* follower = GetUIHost().GetWindow(followerId)) {
        follower->StartFade(TargetAlpha());
    }
}

void UIItemCollectionWnd::SetViewerColor(std::uint32_t color)
{
    if (m_viewer) {
        m_viewer->SetViewerColor(color);
    }
}

void UIItemCollectionWnd::StoreInfo()
{
    StoreLayoutRecord(*this, m_layoutRecord);
}

void UIItemCollectionWnd::SetLayoutRecord(std::intptr_t value, int recordKey)
{
    // The pointer is kept, not the record's content, and StoreInfo passes it on later, so the
    // record must outlive that use. A null value leaves the window where it is.
    m_layoutRecord = reinterpret_cast<SPlacementRecord*>(value);
    if (!m_layoutRecord) {
        return;
    }
    const SLayoutScreen screen { g_screenWidth, g_screenHeight };
    if (UILayoutStore::IsValid(recordKey, *m_layoutRecord, screen)) {
        Move(m_layoutRecord->x, m_layoutRecord->y);
        return;
    }
    // A record that fails the check is overwritten with the default. Its x counts from the left
    // edge of a centred area kLayoutWidth wide: on a screen 200 pixels wider than that, an x of 10
    // lands at 110.
    UILayoutStore::SetDefault(recordKey, *m_layoutRecord, screen);
    // The default place scales y by the screen width, as the layout has always done here.
    Move((g_screenWidth - kLayoutWidth) / 2 + m_layoutRecord->x, m_layoutRecord->y * g_screenWidth / kLayoutWidth);
}

int UIItemCollectionWnd::MinimumHeight() const
{
    // The option boxes come on top of either base, so MakeOptionLines must have run for the
    // current item.
    return (m_cardRowShown ? kCardRowHeightMin : kPlainHeight) + m_optionsHeight;
}

bool UIItemCollectionWnd::HasMoveRestriction() const
{
    return GetItemMoveInfo(m_item.ItemIdNumber()).m_drop != 0;
}

void UIItemCollectionWnd::SetHeight(int height)
{
    // The minimum is applied last and wins over kMaxHeight when many option lines push it higher.
    const int clamped = std::max(MinimumHeight(), std::min(height, kMaxHeight));
    if (clamped == m_height) {
        return;
    }
    const bool restricted = HasMoveRestriction();
    if (restricted && m_moveNotice) {
        // A restricted item gets the notice height plus 3 on top of the clamped height, so
        // m_height ends up larger than the height asked for. FitHeightToText allows for this when
        // it starts from m_height.
        Resize(m_width, clamped + m_moveNotice->GetHeight() + 3);
        m_moveNotice->SetItem(m_item);
    } else {
        Resize(m_width, clamped);
    }
    // The card row takes 29 pixels, which is both 69 less 40 here and 46 less 17 for the grip.
    // Without options or a notice, a plain height of 210 gives a viewer 170 high and the grip at
    // 193; a card height of 175 gives 106 and 129.
    const int below = m_cardRowShown ? 69 : 40;
    if (m_viewer) {
        m_viewer->Resize(m_width - 98, clamped - m_optionsHeight - below);
    }
    if (m_grip) {
        m_grip->Move(m_width - 17, m_height - m_optionsHeight - (m_cardRowShown ? 46 : 17));
    }
    if (m_moveNotice && m_viewer) {
        if (restricted) {
            // The notice sits directly under the viewer, raised by the card row's height when that
            // row is shown, so the viewer has to be resized first.
            m_moveNotice->Move(
                m_viewer->GetX(), m_viewer->GetY() + m_viewer->GetHeight() - (m_cardRowShown ? kCardRowHeight : 0));
        } else {
            m_moveNotice->Move(kNoticeOffPlace, kNoticeOffPlace);
        }
        // Sent after the resize so that the viewer lays out its text for the new size.
        m_viewer->SendMsg(this, kRelayoutMsg, 0, 0, 0, 0);
    }
}

bool UIItemCollectionWnd::IsShownItem(const SItemInfo& item) const
{
    // Only id, refine level and cards are compared; options and expiry time play no part in
    // whether ShowItem treats the item as the one on display.
    return item.m_itemId == m_item.m_itemId && item.m_refineLevel == m_item.m_refineLevel
        && item.m_cards == m_item.m_cards;
}

int UIItemCollectionWnd::WrapBytes(int normal) const
{
    // Service type 6 without multi-language input wraps at 24 whatever the caller asks for, so
    // both 26 and 32 become 24 there.
    return ServiceType() == 6 && !MultiLanguageText() ? 24 : normal;
}

void UIItemCollectionWnd::AddDescriptionLine(std::string_view line)
{
    // The message carries a bare pointer into this local string, which is good only until the
    // method returns. With multi-language input each line gets its own charset tag.
    const std::string text = MultiLanguageText() ? CharsetTag() + std::string(line) : std::string(line);
    m_viewer->SendMsg(this, UITextViewer::kAppendMsg, reinterpret_cast<std::intptr_t>(text.c_str()), WrapBytes(26), 0, 0);
}

void UIItemCollectionWnd::AddLines(const std::vector<std::string>& lines)
{
    for (const std::string& line : lines) {
        AddDescriptionLine(line);
    }
}

void UIItemCollectionWnd::MakeOptionLines()
{
    m_optionLines.clear();
    // Reset before the early return, so an unidentified item or a missing script bridge leaves no
    // height from the previous item.
    m_optionsHeight = 0;
    CLuaBridge* lua = MainLuaBridge();
    if (!m_item.m_isIdentified || !lua) {
        return;
    }
    // The count comes with the item, so it is held within the option array before it is used as a
    // bound.
    const int count = std::clamp(m_item.m_optionCount, 0, int(m_item.m_options.size()));
    for (int i = 0; i < count; ++i) {
        const SItemOption& option = m_item.m_options[std::size_t(i)];
        if (option.m_id == 0) {
            continue;
        }
        std::string name;
        // An option that the script cannot name gets neither lines nor height.
        if (!lua->Call("GetVarOptionName", "d>s", int(option.m_id), &name) || name.empty()) {
            continue;
        }
        // The script's text is data: filled with typed values, never used as a printf format.
        const SMsgArg values[] = { SMsgArg(std::int16_t(option.m_value)), SMsgArg(option.m_param) };
        std::vector<std::string> lines;
        SplitTextToLines(FormatMsgText(name, values), kOptionWrapWidth, lines);
        if (lines.size() > kMaxOptionLines) {
            lines.resize(kMaxOptionLines);
        }
        // Counted after the cut to kMaxOptionLines, so the height matches the lines kept. An
        // option wrapped onto two lines adds two line heights and one kOptionBoxExtra.
        m_optionsHeight += int(lines.size()) * kOptionLineHeight + kOptionBoxExtra;
        // Stored under the option's own index, so skipped options do not shift the later ones.
        m_optionLines[i] = std::move(lines);
    }
}

void UIItemCollectionWnd::PlaceIllustButton(bool browse)
{
    if (!m_illustButton) {
        return;
    }
    // Browsing hides the button whether or not there is an illustration. Otherwise it sits at 6,
    // or at -94, above the window's top edge, when the item has none.
    const int y = browse ? kHidden : HasCardIllustName(m_item.ItemIdNumber()) ? 6 : kHiddenButtonY;
    m_illustButton->Move(6, y);
}

void UIItemCollectionWnd::PlaceBookButtons()
{
    IGameModeView* view = GetGameModeView();
    // Only an item that the game mode finds in the inventory places the buttons. Testing the first
    // button is enough, since OnCreate makes both in one loop.
    if (!view || !view->HasInventoryItem(m_item) || !m_bookButtons[0]) {
        return;
    }
    const bool book = IsBookItem(m_item.ItemIdNumber());
    for (int k = 0; k < 2; ++k) {
        // The second button starts where the first ends: with images 20 pixels wide they sit at x
        // 6 and 26.
        m_bookButtons[k]->Move(6 + k * m_bookButtons[k]->GetWidth(), book ? 6 : kHiddenButtonY);
    }
    m_bookButtons[1]->SetAnimate(book);
    m_autoReading = book;
    m_autoReadMs = plat::Ms32();
}

void UIItemCollectionWnd::ShowItem(const SItemInfo& item, bool browse, bool noComparison)
{
    // Showing the same item again closes the window, except when browsing. This has to compare
    // against the old m_item, and it returns at once so that no member is touched after the
    // deletion.
    if (!browse && IsShownItem(item)) {
        GetUIHost().DeleteWindow(m_windowId);
        return;
    }
    // A level of -1 means that no pet data is held, so ShowPetData leaves out the pet lines until
    // SetPetInfo is called for this item.
    m_petLevel = -1;
    m_item = item;
    // Must come before the SetHeight calls below, because the minimum height includes the option
    // height worked out here.
    MakeOptionLines();
    m_cardRowShown = m_item.m_isIdentified && !m_item.IsPetItemId() && m_item.IsSlottedType();
    m_optionCount = m_item.m_optionCount;
    if (m_cardRowShown) {
        if (m_height != kCardRowFirstHeight) {
            // 149 lies under the card row minimum of 175, so SetHeight raises the result to 175
            // plus the option height.
            SetHeight(m_optionsHeight + kFirstCardHeight);
        }
    } else if (m_height != kPlainHeight) {
        SetHeight(m_optionsHeight + kPlainHeight);
    }
    ClampPosition();
    m_pictureName = "유저인터페이스\\collection\\" + m_item.GetResourceName() + ".bmp";
    PlaceIllustButton(browse);
    PlaceBookButtons();
    m_viewer->ResetContent();
    // An expiry time of zero means there is no expiry line.
    if (m_item.m_expireTime != 0) {
        const std::string date = (MultiLanguageText() ? CharsetTag() : std::string())
            + LocalDateText(static_cast<std::uint32_t>(m_item.m_expireTime));
        const std::string line = FormatMsg(1255, date);
        m_viewer->SendMsg(this, UITextViewer::kAppendMsg, reinterpret_cast<std::intptr_t>(line.c_str()),
            WrapBytes(32), 0, 0);
    }
    AddLines(m_item.GetDescription());
    // For these ids the third card value holds the intimacy step: a value of 3 picks message 669,
    // which is then put into message 2865.
    if (g_clientState.IsItemId9001To9499(m_item.ItemIdNumber())) {
        AddDescriptionLine(FormatMsg(2865, GetMsgString(IntimacyWordMsg(m_item.m_cards[2]))));
    }
    Invalidate();
    UIHost& host = GetUIHost();
    host.BringToFront(this);
    if (browse) {
        // GetWindow is used here, so the parameter window follows the browsing only if it is
        // already open.
        if (UIWindow* params = host.GetWindow(kItemParamWnd)) {
            params->SendMsg(this, kItemParamMsg, reinterpret_cast<std::intptr_t>(m_item.m_itemId.c_str()),
                m_item.m_isIdentified, 0, 0);
        }
    }
    // Comparison windows run this same method, so without the id check they would ask for
    // comparisons of their own.
    if (m_windowId == kWindowId) {
        ShowItemComparison(m_item, noComparison);
    }
    // Needs the complete text, as it counts the viewer's lines. The equipment button follows
    // because it may raise the fitted height once more.
    FitHeightToText();
    MakeEquipLookButton();
}

void UIItemCollectionWnd::FitHeightToText()
{
    const int lines = m_viewer->GetItemCount();
    const bool restricted = HasMoveRestriction();
    const int notice = m_moveNotice ? m_moveNotice->GetHeight() + 3 : 3;
    if (lines > 4) {
        // Four lines fit the starting height and each further one adds 18 pixels: nine lines in an
        // unrestricted window of 120 ask for 210. A restricted window above 120 already holds the
        // notice height, which is taken off because SetHeight adds it again.
        SetHeight(m_height + kTextLineHeight * (lines - 4) - (restricted && m_height != kPlainHeight ? notice : 0));
    } else if (restricted && m_height == kPlainHeight) {
        // At exactly 120 the room for the notice has not been added yet. Asking SetHeight for the
        // same height would return early, so the window is resized and the grip moved down by
        // hand.
        Resize(m_width, kPlainHeight + notice);
        if (m_moveNotice) {
            m_moveNotice->SetItem(m_item);
        }
        m_grip->Move(m_grip->GetX(), m_grip->GetY() + notice);
    } else if (restricted) {
        // With fewer than four lines this asks for less height, and SetHeight stops at the
        // minimum.
        SetHeight(m_height + kTextLineHeight * (lines - 4));
    }
}

void UIItemCollectionWnd::MakeEquipLookButton()
{
    // The previous item's button is removed first, since the early returns below must leave none
    // behind.
    if (m_equipLookButton) {
        RemoveChild(m_equipLookButton, true);
        m_equipLookButton = nullptr;
    }
    // The whole location value has to be in the list; it is not tested bit by bit. So 769 (512 +
    // 256 + 1) passes while 5 (4 + 1) does not.
    const bool previewable = std::find(std::begin(kPreviewLocations), std::end(kPreviewLocations), m_item.m_location)
        != std::end(kPreviewLocations);
    if (!previewable || !m_item.m_isIdentified) {
        return;
    }
    bool hat = false;
    CLuaBridge* lua = MainLuaBridge();
    // Hats that the script reports as effect hats get no preview button. If the call fails, the
    // item is treated as an ordinary one.
    if (lua && lua->Call("IsEffectHatItem", "d>b", m_item.ItemIdNumber(), &hat) && hat) {
        return;
    }
    m_equipLookButton = new UIBasicButton();
    m_equipLookButton->SetText(77, GetMsgString(2922));
    m_equipLookButton->Move(9, 117);
    m_equipLookButton->SetId(kEquipLookButton);
    AddChild(m_equipLookButton);
    // The button's top is at 117, so a window of the plain height 120 would cut it off.
    if (m_height < kEquipLookMinHeight) {
        SetHeight(kEquipLookMinHeight);
    }
    Invalidate();
}

void UIItemCollectionWnd::SetPetInfo(const SPetInfo& pet)
{
    // Call this after ShowItem, which resets the level, and before the pet data message, which
    // reads these fields.
    m_petLevel = std::int16_t(pet.level);
    m_petFullness = std::int16_t(pet.hunger);
    m_petIntimacy = std::int16_t(pet.intimacy);
    m_petAccessory = std::int16_t(pet.accessory);
    m_petNameChanged = pet.nameChanged != 0 ? 1 : 0;
    m_petName = pet.name.Get();
}

void UIItemCollectionWnd::ShowPetData()
{
    std::vector<std::string> lines;
    // The pet lines go above the item's description; without pet data the description stands
    // alone.
    if (m_petLevel != -1) {
        lines.push_back(m_petName);
        lines.emplace_back(m_petNameChanged ? "이름 변경됨" : "이름 변경되지않음");
        lines.push_back("레벨 : " + std::to_string(m_petLevel));
        lines.push_back("만복도 : " + CClientState::GetHungerWord(m_petFullness));
        lines.push_back("친밀도 : " + CClientState::GetIntimacyWord(m_petIntimacy));
        lines.emplace_back(m_petAccessory != 0 ? "악세사리 : 장착됨" : "악세사리 : 장착안됨");
    }
    const std::vector<std::string>& description = m_item.GetDescription();
    lines.insert(lines.end(), description.begin(), description.end());
    PlaceIllustButton(false);
    PlaceBookButtons();
    m_viewer->ResetContent();
    for (const std::string& line : lines) {
        // These lines go to the viewer without a charset tag and with a fixed wrap of 26, unlike
        // those from AddDescriptionLine.
        m_viewer->SendMsg(this, UITextViewer::kAppendMsg, reinterpret_cast<std::intptr_t>(line.c_str()), 26, 0, 0);
    }
    Invalidate();
    GetUIHost().BringToFront(this);
}

void UIItemCollectionWnd::OpenBook(int buttonId)
{
    // The name is built from the id number, so no text from outside reaches the path.
    const std::string number = std::to_string(m_item.ItemIdNumber());
    // Item 1234 gives book\1234.txt; service type 10 puts the language folder in front.
    std::string name = "book\\" + number + ".txt";
    if (ServiceType() == 10 && g_Language) {
        name = g_Language->GetLanguageFolder() + name;
    }
    CFile file;
    UIHost& host = GetUIHost();
    // Opened only to learn whether the book exists. The book window is then sent the number, not
    // the file, together with the id of the button pressed.
    if (file.Open(name, CFile::kModeRead)) {
        file.Close();
        if (UIWindow* book = host.MakeWindow(kBookWnd)) {
            book->SendMsg(this, kBookMsg, reinterpret_cast<std::intptr_t>(number.c_str()), buttonId, 0, 0);
        }
        return;
    }
    host.SendMsg(3, {}, 0, 0, 0);
    host.SendMsg(1, "책이 없습니다", kNoBookColor, 0, 0);
}

std::intptr_t UIItemCollectionWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    UIHost& host = GetUIHost();
    switch (message) {
    case kButtonMsg:
        switch (value1) {
        case kCloseButtonId:
            host.DeleteWindow(m_windowId);
            break;
        case kIllustButton:
            if (UIWindow* illust = host.MakeWindow(kCardIllustWnd)) {
                illust->SendMsg(this, kIllustMsg, reinterpret_cast<std::intptr_t>(m_item.m_itemId.c_str()),
                    m_item.m_isIdentified, 0, 0);
            }
            break;
        case kReadButton:
        case kReadAloudButton:
            OpenBook(int(value1));
            break;
        case kEquipLookButton:
            if (UIWindow* preview = host.MakeWindow(kEquipPreviewWnd)) {
                // Passes the address of this window's own item, which changes with the next
                // ShowItem and ends with the window.
                preview->SendMsg(this, kEquipPreviewMsg, reinterpret_cast<std::intptr_t>(&m_item), 0, 0, 0);
            }
            break;
        default: break;
        }
        return 0;
    case kResizeMsg:
        // Only the corner grip resizes, and only the height is taken from the message; SetHeight
        // applies the limits.
        if (value1 == kGripCorner) {
            SetHeight(int(value3));
        }
        return 0;
    case kShowItemMsg:
        // Value 1 points to the item and is ignored when null, value 2 turns on browsing and value
        // 4 is handed on to the comparison step.
        if (const auto* item = reinterpret_cast<const SItemInfo*>(value1)) {
            ShowItem(*item, value2 != 0, value4 != 0);
        }
        return 0;
    case kPetDataMsg:
        ShowPetData();
        return 0;
    case kLayoutMsg:
        // The window id doubles as the layout key, so windows with different ids have separate
        // default places.
        SetLayoutRecord(value1, m_windowId);
        return 0;
    default: return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
}
