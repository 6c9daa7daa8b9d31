/*
 * Lets the player pick a captcha picture from a folder, type its answer and ask for it to be
 * registered. A choice in the file box runs TakeFile, which checks the picture, compresses it into
 * m_picture and shows it. The OK button runs Register, which checks the input, asks for
 * confirmation and sends the answer with the picture's compressed size. The picture has to be
 * ready before Register, since nothing is compressed there.
 */
#include "windows/character/uicaptcharegisterwnd.h"

#include "appbase/language.h"
#include "gamedata/formatmsg.h"
#include "gamedata/msgstringtable.h"
#include "platform/fs.h"
#include "resource/bitmapres.h"
#include "resource/file.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uistaticbitmap.h"
#include "ui/controls/uistatictext.h"
#include "ui/lists/uicomboboxdefwnd.h"
#include "ui/manager/windowmessages.h"
#include "ui/text/uieditctrl.h"
#include "ui/uihost.h"
#include "windows/windowsupport.h"

#include <zlib.h>

namespace {

constexpr int kCaptchaShortAnswerMsg = 2872;
constexpr int kCaptchaConfirmMsg = 2873;
constexpr int kCaptchaNoImageMsg = 2874;
constexpr int kCaptchaWidth = 220;
constexpr int kCaptchaHeight = 90;
constexpr int kCaptchaMinAnswer = 4;
constexpr std::size_t kCaptchaMaxCompressed = 0xFFFF;

// The folder the player's captcha pictures are chosen from, below the working folder.
std::string CaptchaFolder()
{
    return plat::InstallRootName() + "\\captcha\\";
}

} // namespace

void UICaptchaRegisterWnd::OnCreate(int /*width*/, int /*height*/)
{
    MakeBaseButton();
    MakeCloseButton("", 0);
    // Set before the controls, because the folder text and the file listing below both read it,
    // and TakeFile later puts it before the chosen name.
    m_folder = CaptchaFolder();
    m_folderText = new UIStaticText;
    m_folderText->Create(240, 16);
    m_folderText->Move(25, 27);
    m_folderText->SetTextEllipsis(m_folder);
    AddChild(m_folderText);
    m_fileBox = new UIComboBoxDefWnd;
    m_fileBox->SetListHeight(80);
    m_fileBox->SetBorderColor(100, 100, 100);
    m_fileBox->SetBackgroundColor(232, 232, 232);
    m_fileBox->Create(240, 18);
    m_fileBox->Move(25, 53);
    AddChild(m_fileBox);
    std::uint32_t row = 0;
    // Lists the folder once, when the window is made, so files added later do not appear until it
    // is opened again.
    for (const plat::FolderEntry& entry : plat::ListFolder(m_folder + "*.bmp")) {
        m_fileBox->AddItem(entry.name, row++);
    }
    m_preview = new UIStaticBitmap;
    m_preview->Create(kCaptchaWidth, kCaptchaHeight);
    m_preview->Move(35, 81);
    AddChild(m_preview);
    m_answer = new UIEditCtrl;
    m_answer->Create(200, 16);
    m_answer->Move(30, 183);
    m_answer->SetMaxLength(int(kAnswerBytes));
    m_answer->SetFillColor(255, 255, 255);
    m_answer->SetBorderColor(0, 0, 0);
    m_answer->SetTextColor(0, 0, 0, -1);
    AddChild(m_answer);
    m_okButton = AddStateButton<UIBitmapButton>(*this, kOkButtonId, 238, 181, PlainABNames("유저인터페이스\\btn_ok"));
    m_okButton->SetBitmapName("유저인터페이스\\btn_ok_dis.bmp", UIBitmapButton::kDisabled);
}

void UICaptchaRegisterWnd::OnDraw()
{
    DrawRoundBox(0, 0, m_width, m_height, 0xFFFFFFFF);
    DrawTitleBar(true, "", 0);
    // A frame one pixel outside the preview: the picture is 220 x 90 at 35, 81, so the frame is
    // 222 x 92 at 34, 80.
    DrawBoxLine(34, 80, 222, 92, 0);
}

// Any value but 0 greys the button. Before OnCreate there is no button, and just the redraw is
// asked for.
void UICaptchaRegisterWnd::SetOkDisabled(int disabled)
{
    if (m_okButton) {
        // Greyed, not hidden: the button keeps its place and shows its disabled picture.
        m_okButton->SetGreyed(disabled != 0);
        m_okButton->Invalidate();
    }
    Invalidate();
}

void UICaptchaRegisterWnd::TakeFile(const std::string& fileName)
{
    // The choice is the window's file even when it cannot be taken: registering then tells
    // that no picture is ready rather than that none was chosen.
    m_fileName = fileName;
    if (fileName.empty()) {
        return;
    }
    const std::string path = m_folder + fileName;
    CFile file;
    if (!file.Open(path, CFile::kModeRead, false)) {
        return;
    }
    std::vector<std::uint8_t> bytes(file.GetSize());
    CBitmapRes bitmap;
    // Decoded here just to prove that it is a bitmap and to learn its size. What gets compressed
    // is the file as read, headers included.
    if (!file.Read(bytes.data(), std::uint32_t(bytes.size())) || !bitmap.LoadFromBuffer(path, bytes, false)) {
        return;
    }
    // The size must match exactly; nothing is scaled. Unlike an unreadable file, which is passed
    // over silently, a wrong size is reported in the chat.
    if (bitmap.Width() != kCaptchaWidth || bitmap.Height() != kCaptchaHeight) {
        GetUIHost().SendMsg(kChatLineMsg, "image size error", kErrorColor, 0, 0);
        return;
    }
    // The request carries the compressed size in 16 bits: a larger result is refused.
    std::vector<std::uint8_t> compressed(compressBound(uLong(bytes.size())));
    // Goes in as the room in the buffer and comes out as the number of bytes written.
    // compressBound gives the worst case, so the output fits even when the data does not shrink.
    uLongf size = uLongf(compressed.size());
    if (compress(compressed.data(), &size, bytes.data(), uLong(bytes.size())) != Z_OK || size > kCaptchaMaxCompressed) {
        GetUIHost().SendMsg(kChatLineMsg, "compress data size error", kErrorColor, 0, 0);
        return;
    }
    // Drops the unused end of the buffer, because Register takes the picture's size from the
    // length of m_picture.
    compressed.resize(size);
    m_picture = std::move(compressed);
    m_preview->SetBitmap(path);
    m_preview->Invalidate();
    Invalidate();
}

// Checks run from the answer to the file to the picture, and the first that fails ends the call
// with its own notice. Nothing is changed or sent until the player has confirmed.
void UICaptchaRegisterWnd::Register()
{
    const std::string answer = m_answer->GetText();
    if (m_answer->GetTextLength() < kCaptchaMinAnswer) {
        AskPlayer(GetMsgString(kCaptchaShortAnswerMsg), kMsgBoxKindOk, false);
        return;
    }
    if (m_fileName.empty()) {
        AskPlayer(GetMsgString(kCaptchaNoImageMsg), kMsgBoxKindOk, false);
        return;
    }
    // A file was chosen, but no picture has passed the checks in TakeFile.
    if (m_picture.empty()) {
        GetUIHost().SendMsg(kChatLineMsg, "compress data size error", kErrorColor, 0, 0);
        return;
    }
    // Read before the box opens, while this object surely exists. Afterwards the host is asked by
    // serial, and the pointer is compared without being followed.
    const std::uint32_t serial = GetSerial();
    if (AskPlayer(FormatMsg(kCaptchaConfirmMsg, answer), kMsgBoxKindYesNo, false) != kMsgBoxAnswerYes) {
        return;
    }
    // The box ran frames: the window may have gone meanwhile.
    if (GetUIHost().FindWindowBySerial(serial) != this) {
        return;
    }
    // Greyed before the request goes out and not enabled again here; that takes a call of
    // SetOkDisabled with 0.
    SetOkDisabled(1);
    const std::string field = CutAtCharacter(answer, kAnswerBytes);
    // The cast loses nothing, since TakeFile refuses compressed pictures above 0xFFFF bytes.
    const std::uint16_t pictureBytes = std::uint16_t(m_picture.size());
    // The answer starts at byte 2 and the size fills bytes 18 and 19, the end of the 20. The
    // picture itself is not in this packet and stays in m_picture.
    SendWindowTablePacket(kRegisterId, 20, [&field, pictureBytes](CPacketWriter& packet) {
        packet.Text(2, field, kAnswerBytes);
        packet.U16(18, pictureBytes);
    });
    m_answer->SetText("");
    if (g_Language) {
        g_Language->ClearInput();
    }
}

std::intptr_t UICaptchaRegisterWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    // The sender is compared as well, so a choice message from another control does not load a
    // file.
    if (message == UIComboBoxDefWnd::kChoiceMsg && sender == m_fileBox) {
        TakeFile(m_fileBox->GetText());
    } else if (message == kButtonMsg && value1 == kCloseButtonId) {
        GetUIHost().DeleteWindow(kWindowId);
        // Leaves at once, since the window may no longer exist after DeleteWindow and the base
        // class must not be called on it.
        return 0;
    } else if (message == kButtonMsg && value1 == kOkButtonId) {
        Register();
    }
    return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
}
