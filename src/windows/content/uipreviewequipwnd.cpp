/*
 * Shows the player's own figure in a window, tries head gear or a garment on it, and turns it or
 * restores the real look. OnCreate makes the composer and the buttons only when the game mode
 * reports a current map, so m_render can stay null for the window's whole life. ResetToOwnLook
 * fills the composer from the player's look and works out the head-gear masks from the equipped
 * items, while TryOn changes the same m_headgear through ApplyTryOn. Both then hand its views to
 * the composer, whose output OnDraw converts into window quads.
 */
#include "windows/content/uipreviewequipwnd.h"

#include "3dlib/characterrender.h"
#include "appmode/gamemodeview.h"
#include "gamedata/iteminfo.h"
#include "gamedata/itemtable.h"
#include "gamedata/msgstringtable.h"
#include "state/clientstate.h"
#include "ui/controls/uibasicbutton.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uistatictext.h"
#include "ui/manager/uilayoutstore.h"
#include "ui/manager/windowmessages.h"
#include "ui/uihost.h"
#include "windows/windowsupport.h"

#include <string>

namespace {

constexpr int kPreviewDirections = 8;
constexpr float kPreviewFigureX = -5.0f;
constexpr float kPreviewFigureY = 136.0f;
// A bitmap of the window's folder.
std::string PreviewBitmap(std::string_view file)
{
    std::string name = "유저인터페이스\\equip_preview\\";
    name.append(file);
    return name;
}
// ApplyTryOn compares the whole location with each of these, so a location carrying further bits
// does not count as a garment.
constexpr int kPreviewGarmentBit = 0x004;
constexpr int kPreviewCostumeGarmentBit = 0x2000;
// Equipment slots of the lower, upper and middle head gear.
constexpr std::array<int, 3> kPreviewHeadgearSlots = { 0, 8, 9 };

constexpr int kPreviewAllHeadgear
    = UIPreviewEquipWnd::kLowerBit | UIPreviewEquipWnd::kUpperBit | UIPreviewEquipWnd::kMiddleBit;

// The costume location of head-gear bits: costume lower 0x1000, upper 0x400, middle 0x800.
int HeadgearCostumeLocation(int bits)
{
    // Lower and upper together, 0x101, give 0x1000 | 0x400 = 0x1400.
    return (bits & UIPreviewEquipWnd::kLowerBit ? 0x1000 : 0) | (bits & UIPreviewEquipWnd::kUpperBit ? 0x400 : 0)
        | (bits & UIPreviewEquipWnd::kMiddleBit ? 0x800 : 0);
}

// The head-gear bits a location of head gear only stands for: plain locations where
// `plain`, costume locations where `costume`; 0 for any other location.
int HeadgearBits(int location, bool plain, bool costume)
{
    // A bit outside the three positions disqualifies a plain location: 0x101 is returned as it is,
    // 0x105 is not.
    if (plain && location != 0 && (location & ~kPreviewAllHeadgear) == 0) {
        return location;
    }
    const int bits = (location & 0x1000 ? UIPreviewEquipWnd::kLowerBit : 0)
        | (location & 0x400 ? UIPreviewEquipWnd::kUpperBit : 0)
        | (location & 0x800 ? UIPreviewEquipWnd::kMiddleBit : 0);
    // Converting the bits back catches foreign bits. 0x1400 gives 0x101 and converts back to
    // 0x1400, so it passes; 0x1401 also gives 0x101 but differs from 0x1400, so the result is 0.
    return costume && bits != 0 && location == HeadgearCostumeLocation(bits) ? bits : 0;
}

// Indexed by EPosition, so the order must stay lower, upper, middle.
constexpr std::array<int, 3> kPreviewPositionBits
    = { UIPreviewEquipWnd::kLowerBit, UIPreviewEquipWnd::kUpperBit, UIPreviewEquipWnd::kMiddleBit };

// Every position the bits cover gets the bits as its mask.
void SetCoveredMasks(UIPreviewEquipWnd::SHeadgear& headgear, int bits)
{
    // Positions outside the bits keep their masks: 0x101 is written to the lower and upper masks
    // and leaves the middle one alone.
    for (std::size_t p = 0; p < 3; ++p) {
        if (bits & kPreviewPositionBits[p]) {
            headgear.masks[p] = bits;
        }
    }
}

// View and mask are cleared together, so an emptied position no longer claims the positions its
// piece covered.
void ClearHeadgearPosition(UIPreviewEquipWnd::SHeadgear& headgear, int position)
{
    headgear.views[std::size_t(position)] = 0;
    headgear.masks[std::size_t(position)] = 0;
}

// The view id is looked up in the item table by item id, but the location comes from the item
// record itself.
UIPreviewEquipWnd::SWornGear WornHeadgear(const SItemInfo& item)
{
    return { GetItemTableEntry(item.GetItemId()).m_viewClass, item.m_location };
}

} // namespace

void UIPreviewEquipWnd::ApplyWornMasks(
    SHeadgear& headgear, const std::array<SWornGear, 3>& worn, const std::array<SWornGear, 3>& second)
{
    // The second set's costume locations mean what the first set's plain ones do.
    for (int position = kLower; position <= kMiddle; ++position) {
        // A position showing nothing is skipped; otherwise a worn entry whose view id is 0 would
        // match it.
        const int view = headgear.views[std::size_t(position)];
        if (view == 0) {
            continue;
        }
        // The second set is tried after the first, so where both match, the masks it writes
        // replace those of the first.
        for (const auto* set : { &worn, &second }) {
            const SWornGear& gear = (*set)[std::size_t(position)];
            if (gear.viewId != view) {
                continue;
            }
            const bool plain = set == &worn;
            const int bits = HeadgearBits(gear.location, plain, !plain);
            if (position == kLower) {
                // A matching lower piece first gets the lower bit alone, whatever its location,
                // and only one covering all three positions spreads from here. For a piece at
                // 0x101 the lower mask becomes 0x101 later, when the upper position matches too.
                headgear.masks[kLower] = kLowerBit;
                if (bits == kPreviewAllHeadgear) {
                    SetCoveredMasks(headgear, kPreviewAllHeadgear);
                }
            } else if (position == kUpper && (bits & kUpperBit)) {
                SetCoveredMasks(headgear, bits);
            } else if (position == kMiddle && (bits == kMiddleBit || bits == (kMiddleBit | kLowerBit))) {
                // Bits that include the upper position, such as 0x300, are not spread from the
                // middle; the upper branch does that.
                SetCoveredMasks(headgear, bits);
            }
        }
    }
}

std::optional<int> UIPreviewEquipWnd::ApplyTryOn(SHeadgear& headgear, int location, int viewId)
{
    // SHeadgear has no place for a garment, so its view id goes back to the caller and the head
    // gear stays as it is.
    if (location == kPreviewGarmentBit || location == kPreviewCostumeGarmentBit) {
        return viewId;
    }
    // Plain and costume locations end in the same bits: 0x101 and 0x1400 both take the upper and
    // lower case. Anything else gives 0 and falls to the default.
    const int bits = HeadgearBits(location, true, true);
    auto& views = headgear.views;
    auto& masks = headgear.masks;
    switch (bits) {
    case kLowerBit:
    case kUpperBit:
    case kMiddleBit: {
        const int position = bits == kLowerBit ? kLower : bits == kUpperBit ? kUpper : kMiddle;
        views[std::size_t(position)] = viewId;
        masks[std::size_t(position)] = bits;
        // A piece that shares the newly taken position comes off as a whole. With a 0x101 piece
        // on, a new lower piece finds 0x101 in the upper mask, which overlaps 0x001, so the upper
        // view is cleared too.
        for (int other = kLower; other <= kMiddle; ++other) {
            if (other != position && (masks[std::size_t(other)] & bits)) {
                ClearHeadgearPosition(headgear, other);
            }
        }
        break;
    }
    // A piece over two positions is shown through one view only, here the upper, and the other
    // covered view is zeroed so it is not drawn twice. The middle piece stays only if it covers
    // the middle alone; one with mask 0x201 also needed the lower position and goes.
    case kUpperBit | kLowerBit:
        views[kUpper] = viewId;
        views[kLower] = 0;
        SetCoveredMasks(headgear, bits);
        if (masks[kMiddle] != kMiddleBit) {
            ClearHeadgearPosition(headgear, kMiddle);
        }
        break;
    case kMiddleBit | kLowerBit:
        // Without the upper position the view sits in the middle one.
        views[kMiddle] = viewId;
        views[kLower] = 0;
        SetCoveredMasks(headgear, bits);
        if (masks[kUpper] != kUpperBit) {
            ClearHeadgearPosition(headgear, kUpper);
        }
        break;
    case kUpperBit | kMiddleBit:
        views[kUpper] = viewId;
        views[kMiddle] = 0;
        SetCoveredMasks(headgear, bits);
        if (masks[kLower] != kLowerBit) {
            ClearHeadgearPosition(headgear, kLower);
        }
        break;
    case kPreviewAllHeadgear:
        // The lower position carries the view and all three masks become 0x301, so any later
        // single-position piece overlaps them and takes this one off.
        views = { viewId, 0, 0 };
        SetCoveredMasks(headgear, bits);
        break;
    default:
        break;
    }
    return std::nullopt;
}

UIPreviewEquipWnd::UIPreviewEquipWnd()
    : UIFrameWnd(true)
{
}

UIPreviewEquipWnd::~UIPreviewEquipWnd() = default;

void UIPreviewEquipWnd::StoreInfo()
{
    StoreLayoutRecord(*this, m_layoutRecord);
}

void UIPreviewEquipWnd::OnCreate(int width, int height)
{
    MakeBaseButton();
    MakeCloseButton("", width);
    const char* title = GetMsgString(2960);
    // The white copy is added first, one pixel right of and below the other, and gives the title a
    // light edge.
    for (const bool front : { false, true }) {
        auto* text = new UIStaticText;
        text->Create(GetTextWidth(title, 0, 0, 12), GetTextHeight(title, 0, 0, 12));
        text->SetFont(0, 12, false, false);
        if (!front) {
            text->SetColor(255, 255, 255);
        }
        text->SetText(title, 0);
        text->Move(front ? 18 : 19, front ? 3 : 4);
        AddChild(text);
    }
    const IGameModeView* view = GetGameModeView();
    // Returning here leaves the composer and all three button pointers null; only the title and
    // the base and close buttons exist.
    if (!view || view->GetCurrentMapName().empty()) {
        return;
    }
    m_render = std::make_unique<CCharacterRender>(width, height);
    const auto names = [](const char* side) {
        const std::string stem = PreviewBitmap("chr_arrow_rotate_") + side;
        return std::array<std::string, 3> { stem + "_out.bmp", stem + "_over.bmp", stem + "_press.bmp" };
    };
    m_rotateLeftButton = AddStateButton<UIBitmapButton>(*this, kRotateLeftButtonId, 13, 151, names("l"));
    m_rotateRightButton = AddStateButton<UIBitmapButton>(*this, kRotateRightButtonId, 0, 151, names("r"));
    // The button is made at x 0 because its width is read only after creation; the move then gives
    // it the same 13-pixel margin as the left one.
    m_rotateRightButton->Move(width - m_rotateRightButton->GetWidth() - 13, 151);
    auto* reset = new UIBasicButton;
    reset->Create(80, 20);
    AddChild(reset);
    reset->SetText(80, GetMsgString(2975));
    reset->SetId(kResetButtonId);
    reset->SetInvalidateParent(1);
    reset->Move((width - reset->GetWidth()) / 2, height - 30);
    m_resetButton = reset;
    // Needs the composer made above, since it returns at once without one.
    ResetToOwnLook();
}

int UIPreviewEquipWnd::GetDirection() const
{
    // The composer's action is the only store of the direction; the turn buttons change it in
    // place.
    return m_render ? m_render->m_action : 0;
}

void UIPreviewEquipWnd::ApplyHeadgear()
{
    // Does not test m_render, so callers must. Only the views go over; the masks serve ApplyTryOn
    // alone.
    m_render->m_accessory = m_headgear.views;
}

void UIPreviewEquipWnd::ResetToOwnLook()
{
    const IGameModeView* view = GetGameModeView();
    SOwnLook look;
    if (!m_render || !view || !view->GetOwnLook(look)) {
        return;
    }
    CCharacterRender& render = *m_render;
    render.m_job = look.displayJob;
    render.m_headJob = look.job;
    render.m_head = look.headStyle;
    render.m_bodyPalette = look.bodyPalette;
    render.m_sex = look.sex;
    render.m_headPalette = look.headPalette;
    m_headgear.views = { look.lowerHeadgear, look.upperHeadgear, look.middleHeadgear };
    render.SetRobe(look.garment);
    render.m_riding = look.ridingState == 1 ? 1 : 0;
    render.m_costume = look.bodyStyle;
    render.m_anchorX = kPreviewFigureX;
    render.m_anchorY = kPreviewFigureY;
    std::array<SWornGear, 3> worn;
    std::array<SWornGear, 3> second;
    // The slot table follows EPosition, so index p means the same position in worn, second and the
    // views.
    for (std::size_t p = 0; p < kPreviewHeadgearSlots.size(); ++p) {
        worn[p] = WornHeadgear(g_clientState.GetEquipItem(kPreviewHeadgearSlots[p]));
        second[p] = WornHeadgear(g_clientState.GetCostumeEquipItem(kPreviewHeadgearSlots[p]));
    }
    // The views must be set by now, because the masks are found by comparing against them.
    ApplyWornMasks(m_headgear, worn, second);
    ApplyHeadgear();
    Invalidate();
}

void UIPreviewEquipWnd::TryOn(const SItemInfo& item)
{
    if (!m_render) {
        return;
    }
    const int viewId = GetItemTableEntry(item.GetItemId()).m_viewClass;
    // Tests whether a value is present, not whether it is nonzero, so a garment with view id 0
    // still reaches SetRobe.
    if (const std::optional<int> garment = ApplyTryOn(m_headgear, item.m_location, viewId)) {
        m_render->SetRobe(*garment);
    }
    ApplyHeadgear();
}

void UIPreviewEquipWnd::OnDraw()
{
    SetColorQuad(m_width, m_height, 0);
    AddTexture(0, 0, PreviewBitmap("bg_mounting2.bmp"), 0xFFFFFFFF, 0, 0);
    if (m_render) {
        std::vector<SQuadPrim*> prims;
        m_render->RenderToList(prims);
        // The quads go in after the background and keep the composer's order.
        for (const SQuadPrim* prim : prims) {
            m_quads.push_back(ToWindowQuad(*prim));
        }
    }
}

std::intptr_t UIPreviewEquipWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    if (message == kButtonMsg) {
        switch (value1) {
        case kCloseButtonId:
            GetUIHost().DeleteWindow(kWindowId);
            // Leaves without the base call, because this window is being deleted.
            return 0;
        case kResetButtonId:
            ResetToOwnLook();
            break;
        case kRotateLeftButtonId:
        case kRotateRightButtonId:
            if (m_render) {
                // A right turn adds 7 instead of subtracting 1, which keeps the remainder from
                // going negative: from 0 it gives 7, from 3 it gives 10 % 8 = 2.
                const int step = value1 == kRotateLeftButtonId ? 1 : kPreviewDirections - 1;
                m_render->m_action = (m_render->m_action + step) % kPreviewDirections;
                Invalidate();
            }
            break;
        default:
            break;
        }
    } else if (message == kTryOnMsg && value1 != 0) {
        // The record is the sender's; it is read during the call only.
        TryOn(*reinterpret_cast<const SItemInfo*>(value1));
    } else if (message == kLayoutMsg) {
        m_layoutRecord = AttachLayoutRecord(*this, value1, kWindowId);
    }
    return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
}
