/*
 * Shows the roulette as stacked rows of prizes and lets the player start a spin or take a prize.
 * The game state lives in g_RoulletteMgr and is read anew by OnDraw and OnProcess, so a refresh
 * message only has to repaint. OnDraw places the bitmap buttons through LayoutButtons; OnProcess
 * reacts to the state the mouse left on them and, if sprite buttons were made, lays these over the
 * bitmaps. A press on a sprite becomes the same button message that SendMsg handles, and SendMsg
 * alone sends the requests, with m_ready holding back a second spin request.
 */
#include "windows/content/uiroullettewnd.h"

#include "gamedata/formatmsg.h"
#include "gamedata/msgstringtable.h"
#include "net/packetwriter.h"
#include "state/clientstate.h"
#include "state/displaysettings.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uiimage.h"
#include "ui/controls/uispritebutton.h"
#include "ui/controls/uistatictext.h"
#include "ui/manager/windowmessages.h"
#include "ui/uihost.h"
#include "windows/content/roullettemgr.h"
#include "windows/content/shortcutslots.h"
#include "windows/windowsupport.h"

#include <string>

namespace {

// Controls are hidden by moving them to this coordinate: a sprite 99 pixels wide and high then
// ends before 0.
constexpr int kRoulletteOffscreen = -100;
constexpr std::uint32_t kRoulletteRefusedColor = 0x6464FF;
constexpr int kRoulletteFinalStage = 6;
// Button states: the mouse over it, pressed, and the state a handled press leaves.
constexpr int kRoulletteHover = 1;
constexpr int kRoulletteDown = 2;
constexpr int kRoulletteHandled = 3;
// The cursor action the current mode shows over a button.
constexpr int kRoulletteButtonCursor = 2;

std::string RoulletteBitmap(std::string_view file)
{
    std::string name = "유저인터페이스\\basic_interface\\roullette\\";
    name.append(file);
    return name;
}

UIBitmapButton* AddRoulletteButton(UIWindow& parent, int id, std::string_view normal, std::string_view pressed)
{
    const std::string normalName = RoulletteBitmap(normal);
    // The normal bitmap stands for the first two states, so only the pressed one looks different.
    return AddStateButton<UIBitmapButton>(
        parent, id, kRoulletteOffscreen, kRoulletteOffscreen, { normalName, normalName, RoulletteBitmap(pressed) });
}

// An animated sprite button of the window's sprite folder, made out of sight.
UISpriteButton* AddRoulletteSprite(UIWindow& parent, std::string_view name, int width, int height)
{
    auto* button = new UISpriteButton;
    button->SetSprName("roullette\\" + std::string(name) + ".spr");
    button->Create(width, height);
    button->Move(kRoulletteOffscreen, kRoulletteOffscreen);
    button->SetAction(0);
    button->SetFrame(0);
    button->SetAnimate(true);
    parent.AddChild(button);
    return button;
}

void HideRoulletteSprite(UISpriteButton& button)
{
    button.Move(kRoulletteOffscreen, kRoulletteOffscreen);
}

// A sprite button pressed this frame is taken out of sight and handled once.
bool TakeRoullettePress(UISpriteButton& sprite)
{
    if (sprite.GetState() != kRoulletteDown) {
        return false;
    }
    // Leaving the pressed state keeps the next pass from taking the same press again.
    sprite.SetState(kRoulletteHandled);
    HideRoulletteSprite(sprite);
    sprite.SetToolTip("");
    return true;
}

} // namespace

void UIRoulletteWnd::OnCreate(int width, int /*height*/)
{
    MakeCloseButton("", width);
    m_startButton = AddRoulletteButton(*this, kStartButtonId, "StartRoullette_a.bmp", "StartRoullette_b.bmp");
    // The three sprites are made together or not at all, so the test of m_startSprite in OnProcess
    // vouches for the other two.
    if (g_spriteMode == kSpriteButtonDetail) {
        m_startSprite = AddRoulletteSprite(*this, "Start", 99, 99);
        m_takeSprite = AddRoulletteSprite(*this, "GetWinPrize", 99, 99);
        m_stageArrow = AddRoulletteSprite(*this, "stageArrow", 35, 40);
    }
    m_takeButton = AddRoulletteButton(*this, kTakeButtonId, "GetWinPrize_a.bmp", "GetWinPrize_b.bmp");
    for (std::size_t n = 0; n < m_counters.size(); ++n) {
        auto* text = new UIStaticText;
        text->Create(25, 12);
        text->Move(575, 134 + 84 * int(n));
        text->SetColor(0, 0, 0);
        AddChild(text);
        m_counters[n] = text;
    }
}

// Tells how many rows above the current stage the arrow belongs. After a stop that is the next
// row, if there is one. Otherwise coins of kind 2 are looked at first and give 0, then ten or more
// of kind 1 give 2, then ten or more of kind 0 give 4. At stage 0 with none of kind 2 and 12 of
// kind 1, the arrow goes to 337 - 2 * 40 = 257.
int UIRoulletteWnd::GetArrowRowOffset()
{
    const CRoulletteMgr* mgr = g_RoulletteMgr;
    if (!mgr) {
        return 0;
    }
    if (mgr->IsStopped()) {
        return mgr->GetStage() + 1 < CRoulletteMgr::kStages && !mgr->IsFinal() ? 1 : 0;
    }
    if (mgr->GetCoins(2) > 0) {
        return 0;
    }
    if (mgr->GetCoins(1) >= 10) {
        return 2;
    }
    return mgr->GetCoins(0) >= 10 ? 4 : 0;
}

void UIRoulletteWnd::LayoutButtons()
{
    const CRoulletteMgr* mgr = g_RoulletteMgr;
    if (!mgr) {
        return;
    }
    const bool belowTop = mgr->GetStage() != kRoulletteFinalStage;
    // The order of these blocks matters: coins bring the start button in, and the spinning test
    // after it has to be able to take it out again.
    if (belowTop && (mgr->GetCoins(2) > 0 || mgr->GetCoins(1) >= 10 || mgr->GetCoins(0) >= 10)) {
        m_startButton->Move(339, 398);
    }
    if (mgr->IsSpinning()) {
        m_startButton->Move(kRoulletteOffscreen, kRoulletteOffscreen);
        if (m_stageArrow) {
            HideRoulletteSprite(*m_stageArrow);
        }
    }
    if (mgr->IsStopped()) {
        m_takeButton->Move(203, 398);
        if (belowTop) {
            m_startButton->Move(339, 398);
        }
    } else {
        m_takeButton->Move(kRoulletteOffscreen, kRoulletteOffscreen);
        if (m_takeSprite) {
            HideRoulletteSprite(*m_takeSprite);
        }
    }
}

SItemInfo UIRoulletteWnd::HitTestPrize(int x, int y)
{
    for (int row = 0; row < CRoulletteMgr::kStages; ++row) {
        // Rows are 27 pixels high at a step of 40, so a y fits at most one of them and a miss
        // inside that row can return at once.
        if (y < 344 - 40 * row || y > 370 - 40 * row) {
            continue;
        }
        m_hitRow = row;
        // Each row has one column less than the row below it: nine in row 0, seven in row 2. Row
        // 2, column 1 covers x 266 to 293 and y 264 to 290.
        for (int column = 0; column <= 8 - row; ++column) {
            if (x >= row * 36 + 158 + 36 * column && x <= row * 36 + 185 + 36 * column) {
                m_hitColumn = column;
                return g_RoulletteMgr ? g_RoulletteMgr->FindPrize(row, column) : SItemInfo {};
            }
        }
        return {};
    }
    return {};
}

SItemInfo UIRoulletteWnd::ItemAt(int x, int y, int& balloonX, int& balloonY)
{
    SItemInfo item = HitTestPrize(x, y);
    // Uses the row and column of the last hit, which a miss can leave unchanged. The balloon
    // position therefore means something only together with an item, and callers go by its
    // m_count.
    balloonX = (m_hitRow + m_hitColumn) * 36 + 155;
    balloonY = 330 - m_hitRow * 40;
    if (!g_RoulletteMgr) {
        return item;
    }
    if (x >= 186 && x <= 216 && y >= 143 && y <= 173) {
        balloonX = 186;
        balloonY = 130;
        if (g_RoulletteMgr->IsStopped()) {
            item = g_RoulletteMgr->SlotPrize();
        }
    }
    if (x >= 60 && x <= 88 && y >= 133 && y <= 163) {
        balloonX = 57;
        balloonY = 121;
        item = g_RoulletteMgr->ServerPrize();
    }
    return item;
}

void UIRoulletteWnd::OnMouseHover(int x, int y)
{
    int balloonX = 0;
    int balloonY = 0;
    const SItemInfo item = ItemAt(x, y, balloonX, balloonY);
    if (item.m_count == 0) {
        return;
    }
    std::string text = item.GetFullName();
    if (item.m_isIdentified && item.m_optionCount > 0) {
        text = FormatMsg(2600, text, item.m_optionCount);
    }
    GetGlobalCoor(balloonX, balloonY);
    GetUIHost().ShowBalloonText(text, balloonX, balloonY, CClientState::GetItemNameColor(item), false);
}

void UIRoulletteWnd::OnRBtnDown(int x, int y)
{
    int balloonX = 0;
    int balloonY = 0;
    const SItemInfo item = ItemAt(x, y, balloonX, balloonY);
    if (item.m_count != 0) {
        ShowSlotItemInfo(item);
    }
}

void UIRoulletteWnd::OnProcess()
{
    const CRoulletteMgr* mgr = g_RoulletteMgr;
    if (!mgr) {
        return;
    }
    // The sprite buttons are made or not with the window, so their presence decides.
    if (m_startSprite) {
        ProcessSpriteButtons(*mgr);
    } else {
        ProcessArrowBitmap(*mgr);
    }
}

void UIRoulletteWnd::ProcessArrowBitmap(const CRoulletteMgr& mgr)
{
    // The arrow is drawn here, outside OnDraw. Resetting the button state at the end makes this
    // run again only after the button is put into the hover state anew.
    if (m_startButton->GetState() != kRoulletteHover || !m_ready) {
        return;
    }
    if (CBitmapRes* arrow = GetUIBitmap(RoulletteBitmap("stageArrow.bmp"))) {
        if (!mgr.IsSpinning()) {
            DrawBitmap(480, 337 - (GetArrowRowOffset() + mgr.GetStage()) * 40, arrow, true);
        }
        // When there is a next stage this is the same place as above: for stage 2, 337 - (1 + 2) *
        // 40 and 297 - 2 * 40 both give 217.
        if (mgr.IsStopped() && !mgr.IsFinal()) {
            DrawBitmap(480, 297 - mgr.GetStage() * 40, arrow, true);
        }
    }
    m_startButton->SetState(0);
}

void UIRoulletteWnd::ProcessSpriteButtons(const CRoulletteMgr& mgr)
{
    // The bitmap button serves to notice the mouse: on hover the sprite is laid over it at the
    // same position, 339 and 398, and the button goes back to state 0.
    if (m_startButton->GetState() == kRoulletteHover && m_ready) {
        if (!mgr.IsSpinning()) {
            m_startSprite->Move(339, 398);
            m_startSprite->SetToolTip(GetMsgString(2684));
            m_stageArrow->Move(480, 337 - (GetArrowRowOffset() + mgr.GetStage()) * 40);
        }
        if (mgr.IsStopped() && !mgr.IsFinal()) {
            m_stageArrow->Move(480, 297 - mgr.GetStage() * 40);
        }
        m_startButton->SetState(0);
    }
    if (TakeRoullettePress(*m_startSprite)) {
        SendMsg(this, kButtonMsg, kStartButtonId, 0, 0, 0);
        m_startButton->SetState(kRoulletteDown);
    }
    if (m_takeButton->GetState() == kRoulletteHover) {
        m_takeSprite->Move(203, 398);
        m_takeSprite->SetToolTip(GetMsgString(2683));
        m_takeButton->SetState(0);
    }
    if (TakeRoullettePress(*m_takeSprite)) {
        // Sent with the bitmap button's id, so that both kinds of button share one handler. The
        // second value is 0 here and becomes the last byte of the take request.
        SendMsg(this, kButtonMsg, kTakeButtonId, 0, 0, 0);
        m_takeButton->SetState(kRoulletteDown);
    }
    // Comes after the hover steps, so a sprite placed above is hidden again in the same pass when
    // the cursor shows another action or a spin is running.
    if (GetUIHost().GetCursorAction() != kRoulletteButtonCursor || mgr.IsSpinning()) {
        for (UISpriteButton* sprite : { m_startSprite, m_takeSprite, m_stageArrow }) {
            HideRoulletteSprite(*sprite);
        }
        Invalidate();
    }
    if (mgr.IsStopped()) {
        m_takeSprite->Invalidate();
    }
    if (!mgr.IsSpinning()) {
        m_startSprite->Invalidate();
        m_stageArrow->Invalidate();
    }
}

void UIRoulletteWnd::OnDraw()
{
    DrawTitleBar(true, GetMsgString(2641), 0);
    DrawBackground(17, 0, RoulletteBitmap("roulletteBG.bmp"));
    const CRoulletteMgr* mgr = g_RoulletteMgr;
    if (!mgr) {
        return;
    }
    for (std::size_t n = 0; n < m_counters.size(); ++n) {
        m_counters[n]->SetTextEllipsis(std::to_string(mgr->GetCoins(int(n))));
    }
    if (mgr->IsSpinning() || (mgr->IsStopped() && !mgr->IsFinal())) {
        if (CBitmapRes* arrow = GetUIBitmap(RoulletteBitmap("stageArrow.bmp"))) {
            DrawBitmap(482, 344 - mgr->GetStage() * 40, arrow, true);
        }
    }
    LayoutButtons();
    mgr->ForEachShownPrize([&](int stage, int column, const CRoulletteMgr::SPrize& prize) {
        // Each stage starts one column further right and 40 pixels higher. Stage 2, column 1 is
        // drawn at 267 and 264, within the area HitTestPrize gives it, so both formulas have to
        // change together.
        const int x = (stage + column) * 36 + 159;
        const int y = 344 - stage * 40;
        if (stage == mgr->GetStage() && (mgr->IsStopped() || mgr->IsSpinning())) {
            DrawItemIconWithCount(x, y, &prize.item, true, false);
        } else {
            DrawItemIconTinted(0, x, y, &prize.item, true, false);
        }
    });
    if (mgr->IsStopped() && mgr->SlotPrize().m_count != 0) {
        DrawItemIconWithCount(189, 145, &mgr->SlotPrize(), true, false);
    }
    if (mgr->ServerPrize().m_count != 0) {
        DrawItemIconWithCount(60, 135, &mgr->ServerPrize(), true, false);
    }
}

std::intptr_t UIRoulletteWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    if (message == kRefreshMsg) {
        Invalidate();
        return 0;
    }
    if (message != kButtonMsg) {
        return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
    const CRoulletteMgr* mgr = g_RoulletteMgr;
    switch (value1) {
    case kCloseButtonId:
        // Without a manager no spin can be running as far as this window knows, so it may close.
        if (mgr && mgr->IsSpinning()) {
            GetUIHost().SendMsg(kChatLineMsg, GetMsgString(2640), kRoulletteRefusedColor, 0, 0);
        } else {
            GetUIHost().DeleteWindow(kWindowId);
        }
        return 0;
    case kStartButtonId:
        // Once a request has gone out, further presses send nothing until m_ready is set again;
        // the hover arrow stays away for the same time.
        if (m_ready) {
            SendWindowTablePacket(kSpinRequest, 2, [](CPacketWriter&) {});
            m_ready = false;
        }
        return 0;
    case kTakeButtonId:
        if (mgr && mgr->IsStopped()) {
            // Only the low 8 bits of value2 travel, at offset 2 of a packet 3 bytes long: 0x105
            // would be sent as 5.
            SendWindowTablePacket(
                kTakeRequest, 3, [value2](CPacketWriter& packet) { packet.U8(2, std::uint8_t(value2 & 0xFF)); });
        }
        return 0;
    default:
        return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
}
