/*
 * Shows what a pet evolution needs and requests it. The set-up message stores both eggs, looks up
 * the recipe and rebuilds the name and material buttons, and OnDraw paints the pictures and counts
 * around them. OK runs RequestEvolution, which looks for the materials in the inventory and lets
 * BuildRequest pack them. m_materials and m_materialButtons belong together by index, so SetUp
 * always rebuilds both.
 */
#include "windows/items/uipetevolutionwnd.h"

#include "gamedata/iteminfo.h"
#include "gamedata/msgstringtable.h"
#include "net/packetwriter.h"
#include "state/clientstate.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uiimage.h"
#include "ui/controls/uitextbutton.h"
#include "ui/manager/windowmessages.h"
#include "ui/uihost.h"
#include "ui/window/bitmapsize.h"
#include "windows/content/shortcutslots.h"
#include "windows/windowsupport.h"

#include <cstdio>
#include <limits>
#include <string>

namespace {

constexpr std::uint32_t kEvolutionButtonColor = 0xFF6464;
constexpr std::uint32_t kEvolutionButtonHover = 0x9B9B9B;
constexpr std::uint32_t kEvolutionShadowColor = 0x9B9B9B;
constexpr std::uint32_t kEvolutionRefusalColor = 0x0000FF;
constexpr int kEvolutionFontSize = 12;
constexpr int kEvolutionNameWidth = 90;
constexpr int kEvolutionPictureTop = 27;
constexpr const char* kEvolutionFolder = "유저인터페이스\\";
constexpr const char* kNextArrow = "유저인터페이스\\img_next.bmp";
constexpr const char* kNoPetPicture = "userinterface\\illust\\pet_noimage.bmp";

std::array<std::string, 3> BigButtonNames(const char* stem)
{
    return PlainABNames(std::string(kEvolutionFolder) + stem);
}

} // namespace

void UIPetEvolutionWnd::OnCreate(int width, int height)
{
    m_closeButton = MakeCloseButton("", width);
    m_okButton = AddStateButton<UIBitmapButton>(*this, kOkButtonId, 0, 0, BigButtonNames("btn_big_ok"));
    m_cancelButton = AddStateButton<UIBitmapButton>(*this, kCancelButtonId, 0, 0, BigButtonNames("btn_big_cancel"));
    // The buttons are placed only now because their own sizes are needed. With a width of 300 and
    // buttons 60 wide, OK stands at 160 and cancel at 230, with 10 pixels between them.
    m_okButton->Move(width - 2 * m_okButton->GetWidth() - 20, height - m_okButton->GetHeight() - 10);
    m_cancelButton->Move(width - m_cancelButton->GetWidth() - 10, height - m_cancelButton->GetHeight() - 10);
}

// The id is the item id itself. A left click brings it back as value 1, so no table from button to
// item is needed. A maxWidth of 0 lets the button grow with its text, as the material names do,
// while a positive one holds it to that width.
UITextButton* UIPetEvolutionWnd::AddTextButton(std::string_view text, int id, int x, int y, int maxWidth)
{
    auto* button = new UITextButton;
    button->SetText(text, kEvolutionButtonColor, 0, kEvolutionFontSize, false, false);
    button->SetHoverColor(kEvolutionButtonHover);
    button->SetId(id);
    if (maxWidth > 0) {
        button->FitText(maxWidth, kEvolutionFontSize + 2);
    } else {
        button->FitToText();
    }
    button->Move(x, y);
    AddChild(button);
    return button;
}

// Slots are set to null and the vector is cleared along with the children, so that neither OnDraw
// nor the next SetUp meets a pointer to a removed button.
void UIPetEvolutionWnd::RemoveButtons()
{
    // Freed after the message that rebuilds them has been handled.
    for (UITextButton*& button : m_nameButtons) {
        if (button) {
            RemoveChild(button, true);
            button = nullptr;
        }
    }
    for (UITextButton* button : m_materialButtons) {
        RemoveChild(button, true);
    }
    m_materialButtons.clear();
}

void UIPetEvolutionWnd::SetUp(std::int32_t petEgg, std::int32_t targetEgg)
{
    m_petEgg = petEgg;
    m_targetEgg = targetEgg;
    // Cleared before the lookup, so that a missing manager or an unknown recipe does not leave the
    // previous pet's materials on show.
    m_materials.clear();
    if (g_PetEvolutionMgr) {
        if (auto [found, materials] = g_PetEvolutionMgr->GetRecipe(petEgg, targetEgg); found) {
            m_materials = std::move(materials);
        }
    }
    RemoveButtons();
    // The target's name starts 100 pixels from the right edge: in a window 400 wide it begins at
    // 300 and, at most 90 wide, ends 10 pixels before the edge.
    const std::array<std::pair<std::int32_t, int>, 2> names = { { { petEgg, 10 }, { targetEgg, m_width - 100 } } };
    for (std::size_t n = 0; n < names.size(); ++n) {
        const auto [egg, x] = names[n];
        // An egg of no known pet job has no name, whatever the script answers for job -1.
        const int job = g_clientState.GetPetJTID_by_PetEggITID(egg);
        if (const std::optional<std::string> name = job != -1 ? g_clientState.GetPetString(job) : std::nullopt) {
            m_nameButtons[n] = AddTextButton(*name, egg, x, 171, kEvolutionNameWidth);
        }
    }
    // Material rows are 20 pixels apart, so the third one stands at 270.
    int y = 230;
    for (const SEvolutionMaterial& material : m_materials) {
        SItemInfo item;
        item.SetItemId(material.itemId);
        item.m_isIdentified = 1;
        m_materialButtons.push_back(AddTextButton(item.GetBaseName(), material.itemId, 10, y, 0));
        y += 20;
    }
    Invalidate();
}

std::optional<std::vector<std::uint8_t>> UIPetEvolutionWnd::BuildRequest(
    std::int32_t targetEgg, const std::vector<SEvolutionMaterial>& materials, const std::vector<std::uint16_t>& indexes)
{
    // The loop below reads both vectors with one index, so their sizes have to agree.
    if (materials.size() > kMaxMaterials || materials.size() != indexes.size()) {
        return std::nullopt;
    }
    // Eight bytes come before the materials: id, length and target egg. Each material then adds
    // four. Two materials make 16 bytes, with indexes at 8 and 12 and counts at 10 and 14.
    const std::size_t length = 8 + 4 * materials.size();
    CPacketWriter packet(kRequestId, length);
    packet.U16(2, std::uint16_t(length));
    packet.U32(4, std::uint32_t(targetEgg));
    for (std::size_t n = 0; n < materials.size(); ++n) {
        // Checked before the cast, which would turn a count of 65536 into 0.
        if (materials[n].count < 0 || materials[n].count > std::numeric_limits<std::uint16_t>::max()) {
            return std::nullopt;
        }
        packet.U16(8 + 4 * n, indexes[n]);
        packet.U16(10 + 4 * n, std::uint16_t(materials[n].count));
    }
    return packet.Take();
}

void UIPetEvolutionWnd::RequestEvolution()
{
    UIHost& host = GetUIHost();
    std::vector<std::uint16_t> indexes;
    for (const SEvolutionMaterial& material : m_materials) {
        const SItemInfo item = g_clientState.FindItemByItemId(material.itemId, true);
        // An index of 0 means that the item was not found. The first material that is missing or
        // short ends the attempt, and nothing is sent.
        if (item.m_index == 0 || item.m_count < material.count) {
            host.SendMsg(1, GetMsgString(2574), kEvolutionRefusalColor, 0, 0);
            return;
        }
        // Added in the order of m_materials, which is how BuildRequest pairs each index with its
        // count.
        indexes.push_back(std::uint16_t(item.m_index));
    }
    // A pet that wears an accessory is refused even when all materials are there.
    if (g_clientState.m_petInfo.accessory != 0) {
        host.SendMsg(1, GetMsgString(2607), kEvolutionRefusalColor, 0, 0);
        return;
    }
    const std::optional<std::vector<std::uint8_t>> request = BuildRequest(m_targetEgg, m_materials, indexes);
    if (!request) {
        std::fprintf(stderr, "quenmark: the evolution of pet egg %d into %d needs more than one request holds\n",
            m_petEgg, m_targetEgg);
        return;
    }
    // The window closes only if the packet was sent, so after a failure the player can press OK
    // again. Deleting stays the last step, since the window may be gone afterwards and its members
    // must not be used.
    if (SendWindowVariablePacket(*request)) {
        host.DeleteWindow(kWindowId);
    }
}

void UIPetEvolutionWnd::DrawPicture(std::int32_t egg, bool right)
{
    const int job = g_clientState.GetPetJTID_by_PetEggITID(egg);
    if (job == -1) {
        return;
    }
    CBitmapRes* picture = GetUIBitmap(g_clientState.GetPetIllustName_V3(job, g_clientState.m_petInfo.accessory != 0));
    if (!picture) {
        // A pet without a picture of its own gets the general one; if that cannot be loaded
        // either, nothing is drawn.
        picture = GetUIBitmap(kNoPetPicture);
    }
    if (!picture) {
        return;
    }
    const int width = WidthOf(picture);
    const int height = HeightOf(picture);
    // The right picture is aligned by its own width: 150 wide in a window of 400, it starts at
    // 240.
    const int x = right ? m_width - width - 10 : 10;
    // The shadow has to be drawn before the picture, which covers all of it but a strip of 2
    // pixels to the right and below.
    DrawBox(x + 2, kEvolutionPictureTop + 2, width, height, kEvolutionShadowColor);
    DrawBitmap(x, kEvolutionPictureTop, picture, false);
    DrawBoxLine(x, kEvolutionPictureTop, width, height, 0x000000);
}

void UIPetEvolutionWnd::OnDraw()
{
    ClearDC(0xFFFFFFFF);
    DrawTitleBar(true, GetMsgString(2567), 0);
    DrawPicture(m_petEgg, false);
    if (CBitmapRes* arrow = GetUIBitmap(kNextArrow)) {
        // Centres the arrow in a band 134 pixels high that starts at the top of the pictures: an
        // arrow 34 high stands at 50 + 27 = 77.
        DrawBitmap((m_width - WidthOf(arrow)) / 2, (134 - HeightOf(arrow)) / 2 + kEvolutionPictureTop, arrow, true);
    }
    DrawPicture(m_targetEgg, true);
    TextOut(10, 200, GetMsgString(2569), 0, 0, kEvolutionFontSize, 0x000000);
    // Bounded by both sizes, so a difference between the two vectors cannot lead past the end of
    // either.
    for (std::size_t n = 0; n < m_materialButtons.size() && n < m_materials.size(); ++n) {
        const UITextButton& button = *m_materialButtons[n];
        char count[32];
        std::snprintf(count, sizeof count, "%d개", m_materials[n].count);
        // Placed from the button's own position and width, so the count follows directly after a
        // name of any length.
        TextOut(button.GetX() + button.GetWidth() + 10, button.GetY() + 1, count, 0, 0, kEvolutionFontSize, 0x000000);
    }
    TextOut(10, m_height - 52, GetMsgString(2570), 0, 0, kEvolutionFontSize, 0x000000);
}

std::intptr_t UIPetEvolutionWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case kSetUpMsg:
        SetUp(std::int32_t(value1), std::int32_t(value2));
        return 0;
    case kButtonMsg:
        if (value1 == kOkButtonId) {
            RequestEvolution();
        } else if (value1 == kCancelButtonId || value1 == kCloseButtonId) {
            GetUIHost().DeleteWindow(kWindowId);
        }
        return 0;
    case UITextButton::kLeftClickMsg: {
        // A record made from the id alone is enough here, so the information also opens for items
        // the player does not own.
        SItemInfo item;
        item.SetItemId(int(value1));
        item.m_isIdentified = 1;
        ShowSlotItemInfo(item);
        return 0;
    }
    default:
        return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
}
