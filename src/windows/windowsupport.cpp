/*
 * Gives the windows shared helpers for server requests, message boxes, buttons with three state
 * bitmaps, and saved window places. Message boxes, packet sending and the account-linked save run
 * through hooks set from outside, with no action or a fixed answer while a hook is unset. The
 * variable and table senders hold a request against the packet length table before it reaches
 * SendWindowPacket, which itself checks nothing. The layout helpers work on one record per window:
 * attaching repairs it and moves the window, storing writes the window's place and size back.
 */
#include "windows/windowsupport.h"

#include "appbase/soundmgr.h"
#include "net/packetlengthtable.h"
#include "net/packetwriter.h"
#include "nlib/secretbytes.h"
#include "state/displaysettings.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uibmptextbutton.h"
#include "ui/manager/snapmgr.h"
#include "ui/manager/uilayoutstore.h"
#include "ui/uihost.h"
#include "ui/uisupport.h"
#include "windows/hud/uimenuicon.h"
#include "windows/items/uipurchasebutton.h"
#include "windows/replays/uireplaybutton.h"
#include "windows/styling/uistylingshopbutton.h"
#include "windows/styling/uiswapbitmapbutton.h"

#include <cstdio>
#include <set>
#include <utility>

namespace {

// Built on first use, like the two holders below, so a hook can be set during static
// initialisation, whatever the order of the source files.
WindowMsgBoxHook& MsgBoxHook()
{
    static WindowMsgBoxHook hook;
    return hook;
}

WindowPacketSender& PacketSender()
{
    static WindowPacketSender sender;
    return sender;
}

std::function<void()>& AccountLinkedSave()
{
    static std::function<void()> save;
    return save;
}

std::array<std::string, 3> StemNames(std::string_view stem, const char* normal, const char* over, const char* pressed)
{
    // The stem btn_ok with "", "_a" and "_b" gives btn_ok.bmp, btn_ok_a.bmp and btn_ok_b.bmp.
    const std::string base(stem);
    return { base + normal + ".bmp", base + over + ".bmp", base + pressed + ".bmp" };
}

} // namespace

void SetWindowMsgBoxHook(WindowMsgBoxHook hook)
{
    MsgBoxHook() = std::move(hook);
}

void SetWindowPacketSender(WindowPacketSender sender)
{
    PacketSender() = std::move(sender);
}

// Drops the packet silently while no sender is set.
void SendWindowPacket(std::span<const std::uint8_t> packet)
{
    if (const WindowPacketSender& sender = PacketSender()) {
        sender(packet);
    }
}

// True means that the packet passed the checks and was handed on, not that it was sent.
bool SendWindowVariablePacket(std::span<const std::uint8_t> packet)
{
    if (packet.size() < 4) {
        std::fprintf(stderr, "quenmark: a request shorter than its header is refused\n");
        return false;
    }
    const std::uint16_t id = std::uint16_t(packet[0] | packet[1] << 8);
    // Both fields are little-endian: bytes 0x2C 0x01 tell 300, which must equal the packet's own
    // size.
    const std::size_t told = std::size_t(packet[2] | packet[3] << 8);
    const SPacketInfo info = CPacketLengthTable::GetInfo(id);
    // Kind 0 marks a request of variable length, for which the table's length is the least size
    // allowed.
    if (info.kind != 0 || packet.size() < std::size_t(info.length) || packet.size() > kMaxWindowRequestBytes
        || told != packet.size()) {
        static std::set<std::uint16_t> refused;
        // insert tells whether the id is new, so a refusal is logged once per id, however often
        // the request is tried.
        if (refused.insert(id).second) {
            std::fprintf(stderr, "quenmark: request 0x%04X is refused: its length does not fit the length table\n", id);
        }
        return false;
    }
    SendWindowPacket(packet);
    return true;
}

bool SendWindowTablePacket(
    std::uint16_t id, std::size_t fieldBytes, const std::function<void(CPacketWriter& packet)>& fill)
{
    const SPacketInfo info = CPacketLengthTable::GetInfo(id);
    // Needs a fixed-length entry with room for the caller's fields; otherwise fill is not run.
    if (info.kind != 1 || std::size_t(info.length) < fieldBytes) {
        static std::set<std::uint16_t> refused;
        if (refused.insert(id).second) {
            std::fprintf(stderr, "quenmark: request 0x%04X is refused: the length table gives it no fixed length\n", id);
        }
        return false;
    }
    CPacketWriter packet(id, std::size_t(info.length));
    fill(packet);
    std::vector<std::uint8_t> bytes = packet.Take();
    SendWindowPacket(bytes);
    // A request may carry a secret (a key-pad PIN); the sender copied what it sends.
    WipeSecret(bytes);
    return true;
}

void SetAccountLinkedSave(std::function<void()> save)
{
    AccountLinkedSave() = std::move(save);
}

void SaveAccountLinkedData()
{
    if (const std::function<void()>& save = AccountLinkedSave()) {
        save();
        return;
    }
    // The flag keeps a repeated save from logging again.
    static bool logged = false;
    if (!logged) {
        logged = true;
        std::fprintf(stderr, "quenmark: no account-linked user data to save\n");
    }
}

int ShowWindowMsgBox(const SWindowMsgBox& box)
{
    const WindowMsgBoxHook& hook = MsgBoxHook();
    // Without a hook the player sees nothing and the caller gets the answer of a closed box.
    return hook ? hook(box) : kMsgBoxAnswerClosed;
}

int AskPlayer(std::string_view text, int kind, bool defaultYes)
{
    return ShowWindowMsgBox({ text, kind, defaultYes, "메시지", 280, 120 });
}

// Call it once the window has its new height: growing from 120 to 200 moves what is snapped to its
// bottom by 80, and shrinking back by -80.
void AfterHeightChange(UIWindow& window, int oldHeight)
{
    if (const SWindowMgrHooks* hooks = CurrentWindowMgrHooks(); hooks && hooks->updateSnapRect) {
        hooks->updateSnapRect(&window);
    }
    GetUIHost().BringToFront(&window);
    g_snapMgr.MoveSnapped(&window, 0, window.GetHeight() - oldHeight, SnapObject::kBottom);
}

void PlayButtonSound()
{
    if (g_SoundMgr) {
        g_SoundMgr->PlayWave({ .waveName = CSoundMgr::kButtonSound });
    }
}

bool IsVendingStallOpen()
{
    const UIHost& host = GetUIHost();
    return host.GetMember(EHostMember::VendingPurchaseWindow) || host.GetMember(EHostMember::VendingShopWindow);
}

// The body stays in this source file, so a button class needs an explicit instantiation below or
// its callers fail to link.
template <class Button>
Button* AddStateButton(UIWindow& parent, int id, int x, int y, const std::array<std::string, 3>& names)
{
    auto* button = new Button;
    button->SetBitmapName(names[0], UIBitmapButton::kNormal);
    button->SetBitmapName(names[1], UIBitmapButton::kOver);
    button->SetBitmapName(names[2], UIBitmapButton::kPressed);
    // The size comes from the bitmaps, so their names have to be set first.
    button->Create(button->GetMaxWidth(), button->GetMaxHeight());
    button->Move(x, y);
    button->SetId(id);
    parent.AddChild(button);
    return button;
}

template UIBitmapButton* AddStateButton<UIBitmapButton>(UIWindow&, int, int, int, const std::array<std::string, 3>&);
template UIStylingShopButton* AddStateButton<UIStylingShopButton>(
    UIWindow&, int, int, int, const std::array<std::string, 3>&);
template UIBmpTextButton* AddStateButton<UIBmpTextButton>(UIWindow&, int, int, int, const std::array<std::string, 3>&);
template UIReplayButton* AddStateButton<UIReplayButton>(UIWindow&, int, int, int, const std::array<std::string, 3>&);
template UIMenuIcon* AddStateButton<UIMenuIcon>(UIWindow&, int, int, int, const std::array<std::string, 3>&);
template UISwapBitmapButton* AddStateButton<UISwapBitmapButton>(
    UIWindow&, int, int, int, const std::array<std::string, 3>&);
template UIPurchaseButton* AddStateButton<UIPurchaseButton>(
    UIWindow&, int, int, int, const std::array<std::string, 3>&);

void SetCaptionStyle(UIBmpTextButton& button, int fontSize, std::uint32_t color, int bold, std::uint8_t shadow, int y)
{
    // States 0 to 2 get the same style, so the caption does not change between them.
    for (int state = 0; state <= 2; ++state) {
        button.SetTextStyle(state, fontSize, color, bold, shadow, kCentred, y);
    }
}

std::array<std::string, 3> NormalOverPressNames(std::string_view stem)
{
    return StemNames(stem, "_normal", "_over", "_press");
}

std::array<std::string, 3> OutOverPressNames(std::string_view stem)
{
    return StemNames(stem, "_out", "_over", "_press");
}

std::array<std::string, 3> PlainABNames(std::string_view stem)
{
    return StemNames(stem, "", "_a", "_b");
}

SPlacementRecord* TakeLayoutRecord(std::intptr_t value, int recordKey)
{
    auto* record = reinterpret_cast<SPlacementRecord*>(value);
    if (!record) {
        return nullptr;
    }
    const SLayoutScreen screen { g_screenWidth, g_screenHeight };
    // An unfit record is reset in place to the defaults for the current screen size, so the
    // owner's copy is repaired too.
    if (!UILayoutStore::IsValid(recordKey, *record, screen)) {
        UILayoutStore::SetDefault(recordKey, *record, screen);
    }
    return record;
}

SPlacementRecord* AttachLayoutRecord(UIWindow& window, std::intptr_t value, int recordKey)
{
    SPlacementRecord* record = TakeLayoutRecord(value, recordKey);
    if (record) {
        // Restores only the place; the stored size is left for the caller to apply.
        window.Move(record->x, record->y);
    }
    return record;
}

void StoreLayoutRecord(const UIWindow& window, SPlacementRecord* record)
{
    // A window that never got a record stores nothing.
    if (record) {
        record->x = window.GetX();
        record->y = window.GetY();
        record->w = window.GetWidth();
        record->h = window.GetHeight();
    }
}
