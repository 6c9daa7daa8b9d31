// The captioned bitmap buttons of the windows that the program's window factory makes: each
// caption stands centred on the axes its window asks for, measured in the caption's own size
// and weight, on the button as its bitmap sized it.
#include "app/resourcetypes.h"
#include "app/windowmgrsetup.h"
#include "gamedata/msgstringtable.h"
#include "platform/registry.h"
#include "resource/errorbox.h"
#include "resource/resmgr.h"
#include "support/bmpwriter.h"
#include "support/faketextbackend.h"
#include "support/tempinstallroot.h"
#include "support/tgawriter.h"
#include "ui/controls/uibmptextbutton.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/uimetrics.h"
#include "windows/character/uicheckattendancewnd.h"
#include "windows/character/uinewmakecharwnd.h"
#include "windows/character/uinewselectcharwnd.h"
#include "windows/content/uivamelcomposewnd.h"
#include "windows/login/uiloginotpwnd.h"
#include "windows/login/uiloginwnd.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

class CaptionButtons : public testing::Test {
protected:
    CaptionButtons()
    {
        plat::UseRegistryFile(root.Path() / "registry.json");
        SetErrorBox([](const std::string&) {});
        RegisterResourceTypes(InstanceCResMgr());
        LoadMsgStringTable();
        EXPECT_TRUE(CreateWindowMgr());
        g_WindowMgr->SetScreenSize(1024, 768);
    }
    ~CaptionButtons() override
    {
        DestroyWindowMgr();
        InstanceCResMgr().UnloadAll();
        SetErrorBox(nullptr);
        plat::UseRegistryFile(plat::DefaultRegistryFile());
    }

    // A picture below the interface folder ("login_interface/bt_join_normal.bmp"), a TGA file
    // by its extension, else a BMP file.
    void WritePicture(const std::string& name, int width, int height) const
    {
        const std::vector<std::uint32_t> pixels(std::size_t(width * height), 0xFF406080);
        const std::vector<std::uint8_t> bytes
            = name.ends_with(".tga") ? WriteTga(width, height, 32, pixels) : WriteBmp24(width, height, pixels);
        root.WriteFile(
            std::filesystem::path(u8"data/texture/유저인터페이스/") / name, std::string(bytes.begin(), bytes.end()));
    }

    // The captioned button `buttonId` of the window the factory makes for `windowId`.
    static UIBmpTextButton* Button(int windowId, int buttonId)
    {
        UIWindow* window = g_WindowMgr->MakeWindow(windowId);
        if (!window) {
            return nullptr;
        }
        for (UIWindow* child : window->Children()) {
            auto* button = dynamic_cast<UIBmpTextButton*>(child);
            if (button && button->GetId() == buttonId) {
                return button;
            }
        }
        return nullptr;
    }

    // The texts one draw of the button puts down.
    static std::vector<STextCall> Draw(UIBmpTextButton& button)
    {
        FakeTextBackend::Log().clear();
        button.OnDraw();
        return FakeTextBackend::Log();
    }

    const TempInstallRoot root;
    const FakeTextScope fakeText;
};

// The fake font's text is 6 pixels a byte and as high as its size: "오프닝" is 36 x 12 on a
// button of 70 x 22 (its bitmap and two pixels), "회원가입" 48 x 12 on 80 x 22.
TEST_F(CaptionButtons, TheLoginWindowCentresBothCaptionsOnTheirButtons)
{
    WritePicture("login_interface/bt_close_normal.bmp", 70, 20);
    WritePicture("login_interface/bt_join_normal.bmp", 80, 20);
    const struct {
        int buttonId;
        STextCall drawn;
    } rows[] = {
        { UILoginWnd::kOpeningButton, { .x = 17, .y = 5, .text = "오프닝", .color = 0x313131 } },
        { UILoginWnd::kSignUpButton, { .x = 16, .y = 5, .text = "회원가입", .color = 0x313131 } },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.drawn.text);
        UIBmpTextButton* button = Button(UILoginWnd::kWindowId, row.buttonId);
        ASSERT_NE(button, nullptr);
        const std::vector<STextCall> drawn = Draw(*button);
        ASSERT_EQ(drawn.size(), 1u) << "no shadow pass";
        EXPECT_EQ(drawn[0].x, row.drawn.x);
        EXPECT_EQ(drawn[0].y, row.drawn.y);
        EXPECT_EQ(drawn[0].text, row.drawn.text);
        EXPECT_EQ(drawn[0].color & 0xFFFFFF, row.drawn.color);
        EXPECT_EQ(drawn[0].size, 12);
        EXPECT_FALSE(drawn[0].bold);
    }
}

// The other windows' captions, in the normal look: the caption's own pass comes last, after the
// shadow where the style has one. Bold text is 8 pixels a byte.
TEST_F(CaptionButtons, TheOtherWindowsCentreTheirCaptionsInTheCaptionsOwnSizeAndWeight)
{
    const struct {
        const char* what;
        int windowId;
        int buttonId;
        const char* bitmap;
        int width;
        int height;
        int fontSize;
        bool bold;
        int y; // kCentred where the window centres it
    } rows[] = {
        { "one-time password confirm", UILoginOTPWnd::kWindowId, UILoginOTPWnd::kConfirmButton,
            "login_interface/bt_otp_normal.bmp", 60, 24, 12, false, kCentred },
        { "attendance OK", UICheckAttendanceWnd::kWindowId, UICheckAttendanceWnd::kOkButtonId,
            "check_attendance/bt_ok_normal.bmp", 90, 26, 14, true, kCentred },
        { "character selection start", UINewSelectCharWnd::kWindowId, UINewSelectCharWnd::kStartButton,
            "select_character_ver3/bt_gameStart_off.bmp", 160, 90, 18, true, 57 },
        { "character making", UINewMakeCharWnd::kWindowId, UINewMakeCharWnd::kMakeButton,
            "make_character_ver2/bt_make_normal.bmp", 110, 30, 14, true, kCentred },
        { "mail receiver check", UIVamelComposeWnd::kWindowId, UIVamelComposeWnd::kCheckButton,
            "basic_interface/vamelsystem/renewal/btn_confirm_id_empty_out.bmp", 64, 18, 12, false, kCentred },
    };
    // The selection window is made only with its background picture.
    WritePicture("select_character_ver3/bg_back1.tga", 1024, 640);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        WritePicture(row.bitmap, row.width, row.height);
        UIBmpTextButton* button = Button(row.windowId, row.buttonId);
        ASSERT_NE(button, nullptr);
        ASSERT_EQ(button->GetWidth(), row.width);
        const std::vector<STextCall> drawn = Draw(*button);
        ASSERT_FALSE(drawn.empty());
        const STextCall& caption = drawn.back();
        EXPECT_EQ(caption.text, button->GetText());
        EXPECT_EQ(caption.size, row.fontSize);
        EXPECT_EQ(caption.bold, row.bold);
        const int advance = row.bold ? FakeTextBackend::kBoldAdvance : FakeTextBackend::kAdvance;
        const int textWidth = int(caption.text.size()) * advance;
        EXPECT_EQ(caption.x, (row.width - textWidth) / 2);
        EXPECT_EQ(caption.y, row.y == kCentred ? (row.height - row.fontSize) / 2 : row.y);
        g_WindowMgr->DeleteWindow(row.windowId);
    }
}

} // namespace
