// The captcha picture reception of the preview window: pieces fill the announced size once,
// bad pieces are dropped, and the picture inflates into a bounded bitmap that the image shows.
#include "chatlinerecorder.h"
#include "windows/character/uicaptchapreviewwnd.h"

#include "3dlib/dcbitmap.h"
#include "support/faketextbackend.h"
#include "support/itemtablescope.h"
#include "platform/fs.h"
#include "resource/bitmapres.h"
#include "resource/resmgr.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uistatictext.h"
#include "ui/lists/uicomboboxdefwnd.h"
#include "ui/manager/windowids.h"
#include "ui/text/uieditctrl.h"
#include "windows/character/uicaptcharegisterwnd.h"
#include "windows/windowsupport.h"

#include "support/bmpwriter.h"
#include "support/zlibcompressed.h"
#include "ui/controls/uicaptchaimage.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/uihost.h"
#include "windows/character/captchapicture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace {

// A 220 x 90 picture of 8 bits: 20,878 bytes as a file.
std::vector<std::uint8_t> CaptchaBitmap()
{
    // Entry k is the grey with k in all three colour bytes, so entry 2 is 0x020202.
    std::vector<std::uint32_t> palette(256);
    for (std::uint32_t k = 0; k < 256; ++k) {
        palette[k] = k * 0x010101u;
    }
    std::vector<std::uint8_t> indexes(220 * 90);
    for (std::size_t k = 0; k < indexes.size(); ++k) {
        // The indexes run through 0 to 250 in steps of 7 and repeat after 251 pixels. A row of 220
        // needs no padding, so the file is 54 header bytes, 1024 of palette and 19,800 of pixels.
        indexes[k] = std::uint8_t(k * 7 % 251);
    }
    return WriteBmp8(220, 90, palette, indexes, 256);
}

// Add answers true only for the piece that completes the picture. A false therefore means either
// "taken, more to come" or "dropped", and the byte count tells the two apart.
TEST(CaptchaPicture, PiecesFillTheAnnouncedSizeOnceAndBadPiecesAreDropped)
{
    CCaptchaPicture picture;
    const std::vector<std::uint8_t> piece(1024, 0x5A);
    EXPECT_FALSE(picture.Add(piece)) << "before a beginning";
    EXPECT_EQ(picture.GetReceivedBytes(), 0u);
    // 2248 is two full pieces and one of 200. After 2048 bytes a piece of 201 would reach 2249, so
    // it is dropped whole rather than cut, and the count stays at 2048 until the 200 arrive.
    picture.Begin(2248);
    EXPECT_FALSE(picture.Add(std::vector<std::uint8_t>(1025, 1))) << "over 1024 bytes";
    EXPECT_FALSE(picture.Add(piece));
    EXPECT_FALSE(picture.Add(piece));
    EXPECT_FALSE(picture.Add(std::vector<std::uint8_t>(201, 1))) << "past the announced size";
    EXPECT_EQ(picture.GetReceivedBytes(), 2048u);
    EXPECT_TRUE(picture.Add(std::vector<std::uint8_t>(200, 1)));
    EXPECT_FALSE(picture.Add(std::vector<std::uint8_t>(1, 1))) << "complete once";
    EXPECT_FALSE(picture.Add({})) << "an empty piece completes nothing again";
    EXPECT_EQ(picture.GetReceivedBytes(), 2248u);
    // Receiving does not look at the content. A zlib stream has 8 in the low four bits of its
    // first byte, while 0x5A has 10 there, so the failure shows up only here.
    EXPECT_FALSE(picture.Inflate().has_value()) << "no compressed stream";

    picture.Clear();
    EXPECT_FALSE(picture.Add(piece)) << "a cleared picture takes no pieces";
}

TEST(CaptchaPicture, InflatesIntoAtMostTheBitmapLimit)
{
    const std::vector<std::uint8_t> small = CaptchaBitmap();
    // 54 + 220 * 90 * 3 = 59,454 bytes. In a single colour it compresses to a short stream, so it
    // is the inflated size that has to be bounded, not the received one.
    const std::vector<std::uint8_t> large = WriteBmp24(220, 90, std::vector<std::uint32_t>(220 * 90, 0x123456));
    ASSERT_GT(large.size(), CCaptchaPicture::kMaxBitmapBytes);
    for (const auto& [bitmap, shown] : { std::pair { small, true }, std::pair { large, false } }) {
        const std::vector<std::uint8_t> stream = ZlibCompressed(bitmap);
        CCaptchaPicture picture;
        // The announced size has 16 bits. Both streams fit, as even the larger file is below
        // 65,536 bytes before compression.
        picture.Begin(std::uint16_t(stream.size()));
        bool complete = false;
        // Only the last piece may be shorter than the rest. `complete` keeps the answer of the
        // last Add, the one that must be true.
        for (std::size_t at = 0; at < stream.size(); at += CCaptchaPicture::kMaxPieceBytes) {
            complete = picture.Add(std::span(stream).subspan(at, std::min(stream.size() - at, std::size_t(1024))));
        }
        ASSERT_TRUE(complete);
        const auto inflated = picture.Inflate();
        // Both pictures arrive completely; the one over the limit gives no bitmap at all, not a
        // shortened one.
        EXPECT_EQ(inflated.has_value(), shown);
        if (inflated) {
            EXPECT_EQ(*inflated, bitmap);
        }
    }
}

class CaptchaPreviewWndTest : public ::testing::Test {
protected:
    CaptchaPreviewWndTest()
    {
        UIWindowMgr::CreateInstance();
        SetUIHost(g_WindowMgr);
        g_WindowMgr->SetScreenSize(1024, 768);
        // MakeWindow creates windows by id, so the class has to be registered before a test asks
        // for one.
        g_WindowMgr->RegisterWindowClass(
            UICaptchaPreviewWnd::kWindowId, { [](int) -> UIWindow* { return new UICaptchaPreviewWnd(); } });
    }
    ~CaptchaPreviewWndTest() override
    {
        UIWindowMgr::DestroyInstance();
        SetUIHost(nullptr);
    }
};

TEST_F(CaptchaPreviewWndTest, ShowsItselfOnceThePictureArrivedAndDecoded)
{
    auto* window = dynamic_cast<UICaptchaPreviewWnd*>(g_WindowMgr->MakeWindow(UICaptchaPreviewWnd::kWindowId));
    ASSERT_NE(window, nullptr);
    // The key and the picture data go through this interface, while showing and drawing belong to
    // the window itself; both names mean the same object.
    ICaptchaPictureWindow& picture = *window;
    // The announcing handler's steps: a new key clears, the window hides, the size begins.
    picture.SetPictureKey({ 1, 2, 3, 4 });
    window->SetShow(0);
    const std::vector<std::uint8_t> stream = ZlibCompressed(CaptchaBitmap());
    picture.BeginImage(std::uint16_t(stream.size()));
    for (std::size_t at = 0; at < stream.size(); at += CCaptchaPicture::kMaxPieceBytes) {
        // Checked before each piece, so the window must still be hidden when the last one is about
        // to arrive.
        EXPECT_FALSE(window->IsShown());
        picture.AddImageData(std::span(stream).subspan(at, std::min(stream.size() - at, std::size_t(1024))));
    }
    EXPECT_TRUE(window->IsShown());
    EXPECT_EQ(window->GetImage()->GetBitmap().Width(), 220);
    EXPECT_EQ(window->GetImage()->GetBitmap().Height(), 90);
    // The key set before the reception outlasts it; only ClearImage below resets it.
    EXPECT_EQ(picture.GetPictureKey(), (ICaptchaPictureWindow::PictureKey { 1, 2, 3, 4 }));

    picture.ClearImage();
    EXPECT_EQ(picture.GetPictureKey(), ICaptchaPictureWindow::PictureKey {});
    // The close button takes the window out of the manager, so neither `window` nor `picture` may
    // be used after this.
    window->SendMsg(nullptr, 6, UIFrameWnd::kCloseButtonId, 0, 0, 0);
    EXPECT_EQ(g_WindowMgr->GetWindow(UICaptchaPreviewWnd::kWindowId), nullptr);
}

// The register window over an install root whose captcha folder holds a good 8-bit and
// 24-bit picture, a 221-pixel one and a broken file; boxes answered from `answers` (168 when
// empty) and recorded, requests recorded.
class CaptchaRegisterWndTest : public CaptchaPreviewWndTest {
protected:
    CaptchaRegisterWndTest()
    {
        good8 = CaptchaBitmap();
        good24 = WriteBmp24(220, 90, std::vector<std::uint32_t>(220 * 90, 0x336699));
        // Written out of name order, so that the sorted list in the file box cannot come from the
        // order of writing.
        items.Root().WriteFile("captcha/b_good24.bmp", std::string(good24.begin(), good24.end()));
        items.Root().WriteFile("captcha/a_good8.bmp", std::string(good8.begin(), good8.end()));
        const std::vector<std::uint8_t> wide = WriteBmp24(221, 90, std::vector<std::uint32_t>(221 * 90, 0));
        items.Root().WriteFile("captcha/c_wide.bmp", std::string(wide.begin(), wide.end()));
        // It has the two letters a bitmap file begins with but no valid header after them, so it
        // is listed by its extension and fails only when it is read.
        items.Root().WriteFile("captcha/d_broken.bmp", "BM not a picture");
        items.Root().WriteFile("captcha/notes.txt", "x");
        g_WindowMgr->RegisterWindowClass(
            UICaptchaRegisterWnd::kWindowId, { [](int) -> UIWindow* { return new UICaptchaRegisterWnd(); } });
        ChatLineRecorder::Install(*g_WindowMgr);
        // Answers are used up from the front, one for each box. A test that expects a confirmation
        // must queue it before pressing OK.
        SetWindowMsgBoxHook([this](const SWindowMsgBox& box) {
            boxes.emplace_back(box.text);
            if (answers.empty()) {
                return kMsgBoxAnswerClosed;
            }
            const int answer = answers.front();
            answers.pop_front();
            return answer;
        });
        SetWindowPacketSender(
            [this](std::span<const std::uint8_t> bytes) { packets.emplace_back(bytes.begin(), bytes.end()); });
    }
    // Both hooks capture `this`, so they are removed before the members they write to are
    // destroyed. The base destructor takes down the manager after that.
    ~CaptchaRegisterWndTest() override
    {
        SetWindowPacketSender(nullptr);
        SetWindowMsgBoxHook(nullptr);
    }

    static UICaptchaRegisterWnd& Open()
    {
        auto* window = dynamic_cast<UICaptchaRegisterWnd*>(g_WindowMgr->MakeWindow(UICaptchaRegisterWnd::kWindowId));
        EXPECT_NE(window, nullptr);
        return *window;
    }

    // `size` is the room for the result, and uncompress fails when it is too small. `length` goes
    // in as that room and comes back as the bytes written, to which the buffer is then cut.
    static std::vector<std::uint8_t> Inflated(std::span<const std::uint8_t> stream, std::size_t size)
    {
        std::vector<std::uint8_t> out(size);
        uLongf length = uLongf(out.size());
        EXPECT_EQ(uncompress(out.data(), &length, stream.data(), uLong(stream.size())), Z_OK);
        out.resize(length);
        return out;
    }

    // Gives message 2873 a text with a place for the answer. Messages without an entry read "m"
    // and their number, as "m2872" does below.
    ItemTableScope items { { { 2873, "answer [%s]?" } } };
    FakeTextScope text;
    std::vector<std::uint8_t> good8;
    std::vector<std::uint8_t> good24;
    std::vector<std::string> boxes;
    std::deque<int> answers;
    std::vector<std::vector<std::uint8_t>> packets;
};

TEST_F(CaptchaRegisterWndTest, TakesOnlyWholeCaptchaPicturesAndKeepsThemCompressed)
{
    UICaptchaRegisterWnd& window = Open();
    // The folder's bitmaps, sorted; other files are not listed.
    window.GetFileBox()->SetCurSel(0);
    EXPECT_EQ(window.GetFileBox()->GetText(), "a_good8.bmp");
    // The four bitmaps take the places 0 to 3. The broken one is among them, as listing does not
    // check the content.
    window.GetFileBox()->SetCurSel(3);
    EXPECT_EQ(window.GetFileBox()->GetText(), "d_broken.bmp");

    for (const auto& [name, bytes] : { std::pair { "a_good8.bmp", good8 }, std::pair { "b_good24.bmp", good24 } }) {
        window.TakeFile(name);
        EXPECT_EQ(window.GetFileName(), name);
        // The 16 spare bytes let a result that is too long show up as a difference instead of a
        // failed uncompress.
        EXPECT_EQ(Inflated(window.GetPictureBytes(), bytes.size() + 16), bytes) << name;
    }
    // A copy, because the span belongs to the window and the calls below could change what it
    // shows.
    const std::vector<std::uint8_t> kept(window.GetPictureBytes().begin(), window.GetPictureBytes().end());
    window.TakeFile("c_wide.bmp");
    EXPECT_EQ(ChatLineRecorder::Texts(), (std::vector<std::string> { "image size error" }));
    window.TakeFile("d_broken.bmp");
    window.TakeFile("missing.bmp");
    EXPECT_EQ(ChatLineRecorder::lines.size(), 1u) << "an unreadable file is passed over silently";
    EXPECT_EQ(window.GetFileName(), "missing.bmp") << "the choice is the file, taken or not";
    // None of the three refused files replaced the picture, so the bytes are still those of
    // b_good24.bmp although the name is now another.
    EXPECT_EQ(std::vector<std::uint8_t>(window.GetPictureBytes().begin(), window.GetPictureBytes().end()), kept);
}

// The preview loads the chosen file by its disk path below the working folder, not as a
// picture of the data folder.
TEST_F(CaptchaRegisterWndTest, TheChosenPictureShowsInThePreview)
{
    InstanceCResMgr().RegisterType("bmp", "texture\\", PrototypeOf<CBitmapRes>());
    UICaptchaRegisterWnd& window = Open();
    window.GetFileBox()->SetCurSel(1);
    // The test sends the choice message itself after setting the selection; it is this message
    // that makes the window take the file.
    window.SendMsg(window.GetFileBox(), UIComboBoxDefWnd::kChoiceMsg, 1, 0, 0, 0);
    ASSERT_EQ(window.GetFileName(), "b_good24.bmp");
    window.Invalidate();
    window.DoDraw(true);
    // Pixels lie row by row, so (x, y) is at y * width + x. The mask drops the top byte and leaves
    // the colour.
    const auto rgb = [&window](int x, int y) {
        return window.Surface()->Pixels()[std::size_t(y * window.GetWidth() + x)] & 0xFFFFFFu;
    };
    // The preview stands at (35, 81), 220 x 90, inside the black frame at (34, 80).
    for (const auto& [x, y] : { std::pair { 35, 81 }, std::pair { 145, 126 }, std::pair { 254, 170 } }) {
        // The first corner, the middle and the last corner: 35 + 220 - 1 = 254 and 81 + 90 - 1 =
        // 170. A picture that is shifted or too small misses one of them.
        EXPECT_EQ(rgb(x, y), 0x336699u) << x << ", " << y;
    }
    EXPECT_EQ(rgb(34, 80), 0u) << "the frame";
    // The resource manager is shared by the whole program, so what this test loaded is dropped
    // before the next one runs.
    InstanceCResMgr().UnloadAll();
}

TEST_F(CaptchaRegisterWndTest, ListsTheWorkingFoldersCaptchaFolderUnderTheFramesButtons)
{
    UICaptchaRegisterWnd& window = Open();
    std::vector<std::pair<int, int>> buttons;
    const UIStaticText* folder = nullptr;
    for (UIWindow* child : window.Children()) {
        // The buttons at height 3 are those of the title row. They are collected in child order,
        // which the comparison below checks along with place and id.
        if (dynamic_cast<UIBitmapButton*>(child) && child->GetY() == 3) {
            buttons.emplace_back(child->GetX(), child->GetId());
        }
        // Keeps the first static text found; the cast gives null for other children, so the search
        // goes on until there is one.
        folder = folder ? folder : dynamic_cast<const UIStaticText*>(child);
    }
    EXPECT_EQ(buttons, (std::vector<std::pair<int, int>> { { 3, UIWindow::kDefaultId }, { window.GetWidth() - 14, 184 } }))
        << "the base button, then the close button";
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(folder->GetFullText(), plat::InstallRootName() + "\\captcha\\");
}

TEST_F(CaptchaRegisterWndTest, AFirstChoiceThatCannotBeTakenStillCountsAsChosen)
{
    UICaptchaRegisterWnd& window = Open();
    window.GetFileBox()->SetCurSel(2);
    // The message carries 0 while the box stands at 2. The name that comes out is c_wide.bmp, so
    // the box's own entry counts and not the value sent.
    window.SendMsg(window.GetFileBox(), UIComboBoxDefWnd::kChoiceMsg, 0, 0, 0, 0);
    EXPECT_EQ(window.GetFileName(), "c_wide.bmp");
    window.GetAnswer()->SetText("abcd");
    // The answer has four characters and a file counts as chosen, so neither message box appears.
    // What stops the request is that no picture bytes are held, which is reported as a chat line.
    window.SendMsg(nullptr, 6, UICaptchaRegisterWnd::kOkButtonId, 0, 0, 0);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(ChatLineRecorder::Texts(), (std::vector<std::string> { "image size error", "compress data size error" }));
    EXPECT_TRUE(packets.empty());
}

TEST_F(CaptchaRegisterWndTest, RegistersAConfirmedAnswerOnce)
{
    UICaptchaRegisterWnd& window = Open();
    UIEditCtrl& answer = *window.GetAnswer();
    // Three characters are too few, and box 2872 says so before the missing file is looked at.
    // With four characters the missing file is reached and gives 2874.
    answer.SetText("abc");
    window.SendMsg(nullptr, 6, UICaptchaRegisterWnd::kOkButtonId, 0, 0, 0);
    answer.SetText("abcd");
    window.SendMsg(nullptr, 6, UICaptchaRegisterWnd::kOkButtonId, 0, 0, 0);
    EXPECT_EQ(boxes, (std::vector<std::string> { "m2872", "m2874" }));

    window.TakeFile("a_good8.bmp");
    // An answer other than yes sends nothing and leaves the button enabled, so the same answer and
    // picture can be confirmed again below.
    answers = { 171 };
    window.SendMsg(nullptr, 6, UICaptchaRegisterWnd::kOkButtonId, 0, 0, 0);
    EXPECT_EQ(boxes.back(), "answer [abcd]?");
    EXPECT_TRUE(packets.empty()) << "cancelled";
    EXPECT_FALSE(window.GetOkButton()->IsDisabled());

    answers = { kMsgBoxAnswerYes };
    window.SendMsg(nullptr, 6, UICaptchaRegisterWnd::kOkButtonId, 0, 0, 0);
    const std::size_t size = window.GetPictureBytes().size();
    // Two bytes of command, the answer filled with zeros to 16 bytes, which ends at 18, then the
    // size of the compressed picture, low byte first: 20 bytes. The picture itself is not in this
    // request.
    std::vector<std::uint8_t> expected { 0x52, 0x0A, 'a', 'b', 'c', 'd' };
    expected.resize(18, 0);
    expected.push_back(std::uint8_t(size));
    expected.push_back(std::uint8_t(size >> 8));
    EXPECT_EQ(packets, (std::vector<std::vector<std::uint8_t>> { expected }));
    // The disabled button keeps a second request from being started until the upload state is set
    // back to 0 below.
    EXPECT_TRUE(window.GetOkButton()->IsDisabled());
    EXPECT_TRUE(window.GetOkButton()->IsShown()) << "drawn disabled, not hidden";
    EXPECT_EQ(answer.GetText(), "");
    ICaptchaRegisterWindow& upload = window;
    upload.SetUploadState(0);
    EXPECT_FALSE(window.GetOkButton()->IsDisabled());
}

} // namespace
