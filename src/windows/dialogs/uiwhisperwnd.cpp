/*
 * Runs a private chat window with one partner: a history above, an input line below and a
 * translucent backdrop drawn separately from the window's own picture. Messages enter through
 * SendMsg. Typed text goes to SendLine, which either passes it to the game mode with the partner's
 * name or hands it to RunCommand; lines to display come in by message and go through AddLine. The
 * partner's name ties the parts together, as it addresses outgoing lines, names the log file and
 * is the key under which StoreInfo removes the window from the manager.
 */
#include "windows/dialogs/uiwhisperwnd.h"

#include "3dlib/renderer.h"
#include "appbase/clientinfo.h"
#include "appbase/language.h"
#include "gamedata/mannerwords.h"
#include "gamedata/msgstringtable.h"
#include "mode/game/gamemodehooks.h"
#include "platform/fs.h"
#include "state/clientstate.h"
#include "state/clientstatehooks.h"
#include "state/optionbits.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uiresizer.h"
#include "ui/lists/uichathisbox2.h"
#include "ui/manager/uilayoutstore.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/text/uichateditctrl.h"
#include "ui/uicolours.h"
#include "ui/uihost.h"
#include "windows/dialogs/uimenuwnd.h"
#include "windows/hud/chatlogfile.h"
#include "windows/windowsupport.h"

#include <algorithm>
#include <array>

namespace {

constexpr int kWhisperPageUpMsg = 3;
constexpr int kWhisperPageDownMsg = 4;
constexpr int kWhisperControlMsg = 6;
constexpr int kWhisperSizeMsg = 14;
constexpr int kWhisperPlacementMsg = 34;
constexpr int kWhisperLineMsg = 37;
constexpr int kWhisperMenuChoiceMsg = 48;
constexpr int kWhisperMenuMsg = 49;
constexpr int kWhisperNameResolvedMsg = 154;
constexpr int kWhisperHistoryPageUpMsg = 9;
constexpr int kWhisperHistoryPageDownMsg = 10;
constexpr int kWhisperGripType = 7;
constexpr int kWhisperMaxInputBytes = 70;
constexpr int kWhisperTitleStripHeight = 16;

// Game-mode messages.
constexpr int kWhisperSendModeMsg = 11;
constexpr int kWhisperChatCommandModeMsg = 42;
constexpr int kWhisperMenuTargetModeMsg = 101;

// Chat commands the window carries out itself.
constexpr int kWhisperBlockCommand = 18;
constexpr int kWhisperUnblockCommand = 19;
constexpr int kWhisperCloseCommand = 24;
constexpr int kWhisperSaveLogCommand = 51;

// Pop-up menu actions.
constexpr int kWhisperSaveLogAction = 11;
constexpr int kWhisperAddFriendAction = 21;

// Window manager message types.
constexpr int kWhisperChatLineType = 1;
constexpr int kWhisperShowChatType = 3;

constexpr int kWhisperItemLinkRefusedMsg = 3042;
constexpr int kWhisperAsciiOnlyMsg = 190;
constexpr int kWhisperSaveLogMenuMsg = 312;
constexpr int kWhisperAddFriendMenuMsg = 358;

constexpr std::uint32_t kWhisperOwnLineColor = 0x00FFFF; // yellow
// Red sits in the lowest byte of these values: 0xE8DDB6 is blue 0xE8 = 232, green 0xDD = 221 and
// red 0xB6 = 182.
constexpr std::uint32_t kWhisperPartnerLineColor = 0xE8DDB6; // light blue (182, 221, 232)
constexpr std::uint32_t kWhisperCopiedColor = 0x64FFFF; // light yellow (255, 255, 100)
constexpr std::uint32_t kWhisperFrameColor = 0xC0C0C0;
constexpr const char* kWhisperItemLinkOpen = "<ITEML>";
constexpr const char* kWhisperItemLinkClose = "</ITEML>";

// One tag alone is enough, so a half-typed link counts as well.
bool WhisperHasItemLink(std::string_view text)
{
    return text.find(kWhisperItemLinkOpen) != std::string_view::npos || text.find(kWhisperItemLinkClose) != std::string_view::npos;
}

void WhisperChatLine(std::string_view text, std::uint32_t color)
{
    GetUIHost().SendMsg(kWhisperChatLineType, text, color, 0, 0);
}

} // namespace

// Clamps first, then rounds down to a whole number of steps above the minimum. With a minimum of
// 100 and a step of 20, for example, 157 becomes 100 + 57 / 20 * 20 = 140. Where the range is not
// a multiple of the step, the largest result stays below the maximum.
int UIWhisperWnd::SnapWidth(int width)
{
    return kMinWidth + (std::clamp(width, kMinWidth, kMaxWidth) - kMinWidth) / kSizeStep * kSizeStep;
}

int UIWhisperWnd::SnapHeight(int height)
{
    return kMinHeight + (std::clamp(height, kMinHeight, kMaxHeight) - kMinHeight) / kSizeStep * kSizeStep;
}

void UIWhisperWnd::OnCreate(int width, int height)
{
    // No separate send button is made here; the history box below carries the same id, and SendMsg
    // answers a control message with that id by sending the input line.
    m_defaultButtonId = kSendButton;

    m_resizer = new UIResizer;
    m_resizer->Create(16, 16);
    m_resizer->SetType(kWhisperGripType);
    m_resizer->SetBitmap("유저인터페이스\\btn_resize.bmp");
    m_resizer->SetColor(kColorKey, kColorKey);
    // The offsets of the children here are repeated in ResizeTo; change both together, or the
    // layout jumps at the first resize.
    m_resizer->Move(width - 15, height - 15);
    AddChild(m_resizer);

    m_input = new UIChatEditCtrl;
    m_input->Create(width - 30, 16);
    m_input->Move(3, height - 18);
    m_input->SetMaxLength(kWhisperMaxInputBytes);
    m_input->SetFillColor(255, 0, 255);
    m_input->SetTextColor(255, 255, 255, -1);
    m_input->SetId(kInputId);
    AddChild(m_input);
    GetUIHost().SetFocusEdit(m_input);

    m_history = new UIChatHisBox2;
    m_history->Create(0, 0, width - 2, height - 38, 0);
    m_history->Move(1, 17);
    m_history->SetId(kSendButton);
    m_history->SetBackground(255, 0, 255);
    AddChild(m_history);

    m_closeButton = MakeCloseButton("/q", 0);
}

std::string UIWhisperWnd::TitleText() const
{
    return m_partnerCode.empty() ? "With  " + m_title : "With  " + m_title + " [" + m_partnerCode + "]";
}

void UIWhisperWnd::OnDraw()
{
    const int width = GetWidth();
    const int height = GetHeight();
    // The body shows the backdrop through the colour key. Children with a see-through fill
    // (the input line) are laid over this picture, so what they showed before must go with it.
    ClearDC(kColorKey);
    DrawRoundBoxLine(0, 0, width, height, kWhisperFrameColor);
    DrawBox(1, height - 20, width - 2, 1, kWhisperFrameColor);
    TextOut(10, 3, TitleText(), 0, 0, 12, kWhite);
}

// The order matters: the body comes first, because HasBackdrop reports the front box and
// DrawBackdrop paints the title strip over it.
std::vector<SBackdropBox> UIWhisperWnd::BackdropBoxes() const
{
    return { { GetX() + 1, GetY() + 1, GetWidth() - 2, GetHeight(), kBodyBackdrop },
        { GetX() + 1, GetY() + 1, GetWidth() - 2, 17, kTitleBackdrop } };
}

bool UIWhisperWnd::HasBackdrop(SBackdropBox& out)
{
    out = BackdropBoxes().front();
    return true;
}

void UIWhisperWnd::DrawBackdrop()
{
    // Without a renderer there is nothing to draw on, so the backdrop is skipped.
    if (!g_Renderer) {
        return;
    }
    for (const SBackdropBox& box : BackdropBoxes()) {
        g_Renderer->DrawBox(box.x, box.y, box.width, box.height, box.color);
    }
}

void UIWhisperWnd::OnLBtnDblClk(int /*x*/, int y)
{
    // Only the title strip reacts, and only when the partner has a code to copy.
    if (y > kWhisperTitleStripHeight || m_partnerCode.empty()) {
        return;
    }
    if (g_Language) {
        g_Language->SetClipboardText(m_partnerCode);
    }
    GetUIHost().SendMsg(kWhisperShowChatType, "", 0, 0, 0);
    WhisperChatLine("C-Code copied to clipboard", kWhisperCopiedColor);
}

void UIWhisperWnd::OnRBtnUp(int /*x*/, int /*y*/)
{
    SendMsg(this, kWhisperMenuMsg, 0, 0, 0, 0);
}

// Writes the current size and position back into the layout record received with the placement
// message; without such a record only the removal from the manager happens. The partner's name
// must still be the one the window is listed under.
void UIWhisperWnd::StoreInfo()
{
    if (m_placement) {
        m_placement->w = GetWidth();
        m_placement->h = GetHeight();
        m_placement->x = GetX();
        m_placement->y = GetY();
    }
    if (g_WindowMgr) {
        g_WindowMgr->RemoveWhisperWnd(m_partnerName);
    }
}

void UIWhisperWnd::ResizeTo(int requestedWidth, int requestedHeight)
{
    const int width = SnapWidth(requestedWidth);
    const int height = SnapHeight(requestedHeight);
    // Small drags often snap to the present size, and then the children are left alone. The snap
    // rectangle hook below still runs on every call.
    if (width != GetWidth() || height != GetHeight()) {
        Resize(width, height);
        m_resizer->Move(width - 15, height - 15);
        m_input->Resize(width - 30, 16);
        m_input->Move(3, height - 18);
        m_history->Resize(width - 2, height - 38, true);
        m_history->Move(1, 17);
        m_closeButton->Move(width - 14, 3);
    }
    if (g_WindowMgr && g_WindowMgr->Hooks().updateSnapRect) {
        g_WindowMgr->Hooks().updateSnapRect(this);
    }
}

// Sends or carries out the input line. The checks run in a fixed order: a line with item link tags
// is cleared and refused before it can enter the input history, while an empty or non-ASCII line
// is turned away only after the history and focus have been updated.
void UIWhisperWnd::SendLine()
{
    const std::string typed = m_input->GetText();
    if (WhisperHasItemLink(typed)) {
        m_input->SetText("");
        WhisperChatLine(GetMsgString(kWhisperItemLinkRefusedMsg), kRed);
        return;
    }
    m_input->StoreHistory();
    GetUIHost().SetFocusEdit(m_input);
    if (typed.empty()) {
        return;
    }
    if (GetServiceType() == 1 && !IsAsciiText(typed.c_str())) {
        WhisperChatLine(GetMsgString(kWhisperAsciiOnlyMsg), kRed);
        return;
    }
    // A leading slash marks a command. Without a partner name there is nobody to address, so even
    // plain text goes to RunCommand.
    if (!m_partnerName.empty() && typed.front() != '/') {
        std::string line;
        // The composition text wins when there is any, then the tagged form if the input holds
        // item links, and the plain text otherwise.
        if (!m_input->GetCompText().empty()) {
            line = m_input->GetCompText();
        } else if (m_input->HasItemLinks()) {
            line = m_input->GetTaggedText();
        } else {
            line = typed;
        }
        // The mode message carries only the partner's name, so the text has to be handed over
        // through this hook beforehand.
        if (const auto setChatText = ClientStateHooks().setChatText) {
            setChatText(line);
        }
        GetUIHost().SendModeMsg(kWhisperSendModeMsg, reinterpret_cast<std::intptr_t>(m_partnerName.c_str()), 0, 0, 0);
        return;
    }
    RunCommand(typed);
}

void UIWhisperWnd::RunCommand(const std::string& line)
{
    // Emotion texts are tried first, and a match ends the handling, so no command is looked up for
    // them.
    if (g_clientState.ParseEmotionText(line)) {
        return;
    }
    int command = 0;
    std::array<std::string, 3> args;
    const int offset = g_clientState.ExecuteChatCommand(line.c_str(), command, args);
    if (offset != -1) {
        if (const auto setChatText = ClientStateHooks().setChatText) {
            // The part of the line from the offset on becomes the chat text: offset 3 in "/x
            // hello" leaves "hello". The limit is needed because substr throws when it starts past
            // the end; at the limit the text is empty.
            setChatText(std::string_view(line).substr(std::min(std::size_t(offset), line.size())));
        }
    }
    const SGameModeHooks& hooks = GameModeHooks();
    // The block list changes here, but the command still reaches the game mode through the last
    // branch below. Only closing and saving the log are kept from it.
    if (command == kWhisperBlockCommand && hooks.addWhisperBlock) {
        hooks.addWhisperBlock(args[0]);
    } else if (command == kWhisperUnblockCommand && hooks.removeWhisperBlock) {
        hooks.removeWhisperBlock(args[0]);
    }
    if (command == kWhisperCloseCommand) {
        GetUIHost().PostDelete(this);
    } else if (command == kWhisperSaveLogCommand) {
        SaveLog();
    } else {
        // The mode gets the address of a local array, so it can use the arguments only during this
        // call.
        GetUIHost().SendModeMsg(kWhisperChatCommandModeMsg, command, reinterpret_cast<std::intptr_t>(&args), 0, 0);
    }
}

// Manner words are filtered before anything is stored, so the displayed line and the one added at
// the end hold the same filtered text. A kind other than the own-line kind gets the partner's
// colour.
void UIWhisperWnd::AddLine(std::string_view text, std::intptr_t colorKind)
{
    std::string line(text);
    if (HasMannerWord(line)) {
        FilterMannerWords(line);
    }
    const std::uint32_t color = colorKind == kOwnLineKind ? kWhisperOwnLineColor : kWhisperPartnerLineColor;
    if (line.find(kWhisperItemLinkOpen) != std::string::npos) {
        m_history->AddDisplayLine(line, color, "");
    } else {
        m_history->AddLineEx(line, color, "");
    }
    m_history->AddLine(line, color, "");
}

void UIWhisperWnd::OpenMenu()
{
    // The list is a member because the later choice message carries an index into it. The order in
    // which the entries are added here decides what each index means.
    m_menuItems.clear();
    UIHost& host = GetUIHost();
    if (host.GetWindow(kPopupMenuWindowId)) {
        host.DeleteWindow(kPopupMenuWindowId);
    }
    m_menuItems.emplace_back(GetMsgString(kWhisperSaveLogMenuMsg), kWhisperSaveLogAction);
    // Saving the log is always entry 0; adding a friend becomes entry 1 only for a partner who is
    // not yet a friend, and not on server kind 3.
    if (!g_clientState.IsFriendName(m_partnerName) && GetServerKind() != 3) {
        m_menuItems.emplace_back(GetMsgString(kWhisperAddFriendMenuMsg), kWhisperAddFriendAction);
    }
    host.SendModeMsg(kWhisperMenuTargetModeMsg, reinterpret_cast<std::intptr_t>(m_partnerName.c_str()), 0, 0, 0);
    // The game mode keeps the partner as the menu's target and takes the choice.
    OpenPopupMenu(m_menuItems, UIMenuWnd::kModeTarget, 0);
}

// Turns the partner's name into a usable file name by replacing the characters that Windows
// forbids, so "a<b?" becomes "a_b_" before the final check.
std::string UIWhisperWnd::LogFileStem(std::string_view partnerName)
{
    std::string stem(partnerName);
    for (char& c : stem) {
        if (std::string_view("\"*/:<>?\\|").find(c) != std::string_view::npos) {
            c = '_';
        }
    }
    // The name is another player's: it must not leave the folder or name a device.
    return plat::SafeComponent(stem);
}

void UIWhisperWnd::SaveLog()
{
    const std::string path = SaveChatLogFile("Whisper", LogFileStem(m_partnerName), m_history->GetItems());
    // An empty path means that no file was written, so no success is reported.
    if (!path.empty()) {
        ReportChatLogSaved(path);
    }
}

std::intptr_t UIWhisperWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case kWhisperPageUpMsg:
    case kWhisperPageDownMsg:
        // The pointer test covers messages that arrive before OnCreate has made the history; an
        // empty history has nothing to page.
        if (m_history && m_history->GetItemCount() > 0) {
            m_history->SendMsg(this, message == kWhisperPageUpMsg ? kWhisperHistoryPageUpMsg : kWhisperHistoryPageDownMsg, 0, 0, 0, 0);
        }
        return 0;
    case kWhisperControlMsg:
        if (value1 == kSendButton) {
            SendLine();
        } else if (value1 == kCloseButtonId) {
            // Deletion is posted instead of done at once, because this object is still handling
            // the message.
            GetUIHost().PostDelete(this);
        }
        return 0;
    case kWhisperSizeMsg:
        if (value1 == kWhisperGripType) {
            ResizeTo(int(value2), int(value3));
        }
        return 0;
    case kWhisperPlacementMsg:
        m_placement = TakeLayoutRecord(value1, kWindowId);
        if (m_placement) {
            // The stored size goes through the same snapping as a drag, so a record outside the
            // limits is brought back into range. The record is kept for StoreInfo to update.
            ResizeTo(m_placement->w, m_placement->h);
            Move(m_placement->x, m_placement->y);
        }
        return 0;
    case kWhisperLineMsg:
        if (value1 != 0) {
            AddLine(reinterpret_cast<const char*>(value1), value2);
        }
        return 0;
    case kWhisperMenuChoiceMsg:
        // The sign is tested before the cast, since a negative value would turn into a huge index.
        // Choices other than saving the log do nothing here.
        if (value1 >= 0 && std::size_t(value1) < m_menuItems.size()
            && m_menuItems[std::size_t(value1)].command == kWhisperSaveLogAction) {
            SaveLog();
        }
        return 0;
    case kWhisperMenuMsg:
        OpenMenu();
        return 0;
    case kWhisperNameResolvedMsg:
        if (value1 != 0 && m_history) {
            m_history->RefreshLinkNames(reinterpret_cast<const char*>(value1));
        }
        return 0;
    default:
        return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
}
