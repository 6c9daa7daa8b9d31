/*
 * Lays out cart sprite buttons in a grid of five to a row and turns a press into one mode message.
 * The buttons come from the base level in OnCreate or from the kind list of message 34, which
 * drops all children and starts over. Either way AddCartButton puts the 0-based kind into the
 * button id, and ChooseButton gets the 1-based kind back from that id alone. While m_listFlag is
 * 0, a press has to lie within the first m_cartCount ids.
 */
#include "windows/dialogs/uiselectcartwnd.h"

#include "gamedata/msgstringtable.h"
#include "resource/bitmapres.h"
#include "state/clientstate.h"
#include "ui/controls/uiimage.h"
#include "ui/controls/uispritebutton.h"
#include "ui/manager/windowmessages.h"
#include "ui/uihost.h"

#include <cstdio>
#include <string>

namespace {

struct SCartLook {
    const char* name;
    int dx;
    int dy;
};

// The index is the 0-based kind, so the order decides both the button ids and the number sent. A
// missing row would be zero-filled, and its null name would break the string built in
// AddCartButton.
constexpr SCartLook kCartLooks[UISelectCartWnd::kKinds] = {
    { "손수레", 0, -13 },
    { "손수레1", 0, -13 },
    { "손수레2", 0, 0 },
    { "손수레3", 18, -10 },
    { "손수레4", 15, -5 },
    { "손수레5", 13, 0 },
    { "손수레6", 13, 0 },
    { "손수레7", 13, 0 },
    { "손수레8", 13, 0 },
    { "선물상자카트", 0, -13 },
    { "포링싣은카트", 16, -13 },
    { "포링카트", 0, -23 },
};

constexpr int kLevelThresholds[] = { 0, 40, 65, 80, 90, 100, 110, 120, 130 };
constexpr int kCartButtonSize = 100;

bool HasLook(int kind)
{
    return kind >= 0 && kind < UISelectCartWnd::kKinds;
}

} // namespace

int UISelectCartWnd::CartCountByLevel(int baseLevel)
{
    int count = 0;
    for (const int threshold : kLevelThresholds) {
        // Strictly greater: level 40 passes only the threshold 0 and counts 1, level 41 counts 2,
        // level 0 counts none.
        count += baseLevel > threshold ? 1 : 0;
    }
    return count;
}

void UISelectCartWnd::CartButtonPlace(int i, int kind, int& x, int& y)
{
    // Button 6 with kind 3 lands at x 70 + 18 = 88 and y 82 + 28 - 10 = 100.
    x = i % 5 * 70;
    y = i / 5 * 82 + 28;
    if (HasLook(kind)) {
        x += kCartLooks[kind].dx;
        y += kCartLooks[kind].dy;
    }
}

void UISelectCartWnd::AddCartButton(int i, int kind)
{
    if (!HasLook(kind)) {
        return;
    }
    const std::string stem = std::string("이팩트\\") + kCartLooks[kind].name;
    auto* button = new UISpriteButton();
    button->SetSprName(stem + ".spr");
    button->SetActName(stem + ".act");
    button->Create(kCartButtonSize, kCartButtonSize);
    button->SetAction(0);
    button->SetFrame(0);
    button->SetId(kFirstCartButton + kind);
    int x = 0;
    int y = 0;
    CartButtonPlace(i, kind, x, y);
    button->Move(x, y);
    AddChild(button);
}

void UISelectCartWnd::AddBaseLevelCarts()
{
    m_cartCount = CartCountByLevel(g_clientState.m_baseLevel);
    for (int i = 0; i < m_cartCount; ++i) {
        AddCartButton(i, i);
    }
}

void UISelectCartWnd::ResizeForCarts(int count)
{
    if (count > 0) {
        // Taking 1 off first keeps a full row from opening another: 5 carts give 98, 6 give 196.
        Resize(m_width, ((count - 1) / 5 + 1) * kRowHeight);
    }
}

void UISelectCartWnd::OnCreate(int /*width*/, int /*height*/)
{
    MakeCloseButton("", 0);
    AddBaseLevelCarts();
    ResizeForCarts(m_cartCount);
}

void UISelectCartWnd::RebuildFromKinds(std::span<const std::uint8_t> kinds, int listFlag)
{
    if (kinds.size() > std::size_t(kKinds)) {
        static bool s_logged = false;
        if (!s_logged) {
            s_logged = true;
            std::fprintf(stderr, "quenmark: a cart list of %zu kinds is cut to %d\n", kinds.size(), kKinds);
        }
        kinds = kinds.first(std::size_t(kKinds));
    }
    DeleteAllChildren();
    // The close button was a child too and went with the others, so it is made again.
    MakeCloseButton("", 0);
    m_listFlag = listFlag;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        // A kind byte of 0 becomes -1, which HasLook refuses.
        AddCartButton(int(i), int(kinds[i]) - 1);
    }
    ResizeForCarts(int(kinds.size()));
}

void UISelectCartWnd::ChooseButton(int buttonId)
{
    const bool ownCart = buttonId >= kFirstCartButton && buttonId < kFirstCartButton + m_cartCount;
    if (!ownCart && m_listFlag == 0) {
        return;
    }
    UIHost& host = GetUIHost();
    // Button 9000 sends 1 and button 9011 sends 12.
    host.SendModeMsg(kCartChoiceMsg, buttonId - (kFirstCartButton - 1), m_listFlag, 0, 0);
    host.DeleteWindow(kWindowId);
}

void UISelectCartWnd::OnDraw()
{
    const int top = DrawTitleBar(true, GetMsgString(659), 0);
    DrawBackground(top, 0, {});
    if (CBitmapRes* left = GetUIBitmap("유저인터페이스\\sysboxs_ld.bmp")) {
        DrawBitmap(0, m_height - left->Height(), left, true);
    }
    if (CBitmapRes* right = GetUIBitmap("유저인터페이스\\sysboxs_rd.bmp")) {
        DrawBitmap(m_width - right->Width(), m_height - right->Height(), right, true);
    }
}

void UISelectCartWnd::OnLBtnDown(int x, int y)
{
    if (y < 17) {
        UIFrameWnd::OnLBtnDown(x, y);
    }
}

std::intptr_t UISelectCartWnd::SendMsg(UIWindow* /*sender*/, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t /*value4*/)
{
    if (message == kButtonMsg) {
        if (value1 == kCloseButtonId) {
            GetUIHost().DeleteWindow(kWindowId);
        } else {
            ChooseButton(int(value1));
        }
    } else if (message == kLayoutMsg) {
        const auto* kinds = reinterpret_cast<const std::uint8_t*>(value1);
        // A null list or a count of zero or less becomes an empty span; the rebuild then leaves
        // just the close button and keeps the height.
        const std::size_t count = kinds && value2 > 0 ? std::size_t(value2) : 0;
        RebuildFromKinds(std::span(kinds, count), int(value3));
    }
    return 0;
}
