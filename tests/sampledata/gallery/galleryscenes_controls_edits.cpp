// The edit controls with a text, with the caret while they hold the keyboard focus, with a
// selection, a guide text, a password, a text longer than the field, and the variants the
// windows use: form fields, the search field, aligned and money fields, the picture field, the
// chat and whisper lines and the multi-line edit.
#include "gallerycontrolscenes.h"

#include "gamedata/msgstringtable.h"
#include "ui/text/uibitmapeditctrl.h"
#include "ui/text/uichateditctrl.h"
#include "ui/text/uieditctrl.h"
#include "ui/text/uieditctrl2.h"
#include "ui/text/uieditctrl3.h"
#include "ui/text/uieditctrl4.h"
#include "ui/text/uieditctrl_currency.h"
#include "ui/text/uieditctrl_custom.h"
#include "ui/text/uieditctrlvarid.h"
#include "ui/text/uiwhispereditctrl.h"
#include "ui/uihost.h"

#include <string>

namespace {

// The search fields' grey of the guide text (red in the low byte).
constexpr std::uint32_t kGuideColor = 0x00A0A0A0;

// How the field is set up and brought into its state.
enum class EFocus { kNone, kCaret, kSelected };

template <class Edit> Edit* MakeEdit(UIWindow& host, int width, int height, std::string_view text, EFocus focus)
{
    auto* edit = MakeOnHost<Edit>(host, width, height);
    edit->SetFillColor(232, 232, 232);
    edit->SetText(text);
    if (focus != EFocus::kNone) {
        GetUIHost().SetFocusEdit(edit);
        if (focus == EFocus::kSelected) {
            edit->SelectAll();
        } else {
            edit->MoveCaretToEnd();
        }
    }
    return edit;
}

void AddPlainEdits(std::vector<SGalleryScene>& scenes)
{
    const auto edit = [](const char* text, EFocus focus) {
        return [text, focus](UIWindow& host) -> UIWindow* { return MakeEdit<UIEditCtrl>(host, 160, 16, text, focus); };
    };
    AddHostedControl(scenes, "normal", edit("Sample Hero", EFocus::kNone));
    AddHostedControl(scenes, "focused", edit("Sample Hero", EFocus::kCaret));
    AddHostedControl(scenes, "selected", edit("Sample Hero", EFocus::kSelected));
    AddHostedControl(scenes, "long-text",
        edit("A line typed far longer than the field that shows it, so that it scrolls", EFocus::kCaret));
    AddHostedControl(scenes, "guide-text", [](UIWindow& host) -> UIWindow* {
        UIEditCtrl* made = MakeEdit<UIEditCtrl>(host, 160, 16, "", EFocus::kNone);
        made->SetGuideText(GetMsgString(3253), kGuideColor);
        return made;
    });
    AddHostedControl(scenes, "password", [](UIWindow& host) -> UIWindow* {
        UIEditCtrl* made = MakeEdit<UIEditCtrl>(host, 160, 16, "secret", EFocus::kNone);
        made->SetPasswordChar('*');
        return made;
    });
    AddHostedControl(scenes, "bordered", [](UIWindow& host) -> UIWindow* {
        UIEditCtrl* made = MakeEdit<UIEditCtrl>(host, 160, 16, "Sample Hero", EFocus::kNone);
        made->SetBorderColor(100, 100, 100);
        made->SetNoBorder(false);
        return made;
    });
    AddHostedControl(scenes, "disabled", [](UIWindow& host) -> UIWindow* {
        UIEditCtrl* made = MakeEdit<UIEditCtrl>(host, 160, 16, "Sample Hero", EFocus::kNone);
        made->SetDisabled(true);
        return made;
    });
    // The character creation's name field.
    AddHostedControl(scenes, "focused",
        [](UIWindow& host) -> UIWindow* { return MakeEdit<UIEditCtrl2>(host, 130, 13, "Newcomer", EFocus::kCaret); });
    // The tip box's search field: its hint while empty, and the typed search.
    const auto search = [](const char* text) {
        return [text](UIWindow& host) -> UIWindow* {
            auto* made = MakeOnHost<UIEditCtrl4>(host, 193, 15);
            made->SetMaxLength(150);
            made->SetTextColor(0, 0, 0, -1);
            made->SetFillColor(255, 255, 255);
            made->SetHintText(GetMsgString(3253));
            made->SetHintColor(kGuideColor);
            made->SetHintEnabled(1);
            made->SetText(text);
            return made;
        };
    };
    AddHostedControl(scenes, "hint", search(""));
    AddHostedControl(scenes, "typed", search("potion"));
}

void AddFormEdits(std::vector<SGalleryScene>& scenes)
{
    // The login window's centred fields, a right-aligned bold one, and the mail's money field.
    const auto custom = [](int alignment, bool bold) {
        return [alignment, bold](UIWindow& host) -> UIWindow* {
            auto* made = MakeOnHost<UIEditCtrl_Custom>(host, 153, 16);
            made->SetAlignment(alignment);
            made->SetFontFlag(bold ? 1 : 0);
            made->SetFillColor(255, 255, 255);
            made->SetTextColor(156, 156, 156, -1);
            made->SetText("samplehero");
            return made;
        };
    };
    AddHostedControl(scenes, "centred", custom(UIEditCtrl_Custom::kAlignCentre, false));
    AddHostedControl(scenes, "right-bold", custom(UIEditCtrl_Custom::kAlignRight, true));
    // Its window runs its frame step, which writes the amount again with its commas.
    AddHostedControl(scenes, "grouped", [](UIWindow& host) -> UIWindow* {
        auto* made = MakeOnHost<UIEditCtrl_Currency>(host, 84, 14);
        made->SetMaxLength(13);
        made->SetText("1234567");
        made->OnProcess();
        return made;
    });
    // The guild position's numbers, and the time fields' boxes.
    AddHostedControl(scenes, "normal", [](UIWindow& host) -> UIWindow* {
        auto* made = MakeOnHost<UIEditCtrlVarId>(host, 40, 16);
        made->SetFillColor(232, 232, 232);
        made->SetText("25");
        return made;
    });
    // The rename window's field over its picture.
    AddHostedControl(scenes, "focused", [](UIWindow& host) -> UIWindow* {
        auto* made = new UIBitmapEditCtrl;
        made->SetBitmap("유저인터페이스\\login_interface\\name-edit.bmp");
        made->Create(made->GetWidth(), made->GetHeight());
        PutOnHost(host, made);
        made->SetText("Newname");
        GetUIHost().SetFocusEdit(made);
        made->MoveCaretToEnd();
        return made;
    });
    // The chat window's input line and the name to whisper to.
    AddHostedControl(scenes, "focused", [](UIWindow& host) -> UIWindow* {
        auto* made = MakeOnHost<UIChatEditCtrl>(host, 460, 16);
        made->SetFillColor(240, 240, 240);
        made->SetText("Anyone going to the fountain?");
        GetUIHost().SetFocusEdit(made);
        made->MoveCaretToEnd();
        return made;
    });
    AddHostedControl(scenes, "normal", [](UIWindow& host) -> UIWindow* {
        auto* made = MakeOnHost<UIWhisperEditCtrl>(host, 90, 16);
        made->SetFillColor(240, 240, 240);
        made->SetText("Walker");
        return made;
    });
    // The guild notice's body: a few lines, and more lines than it shows with its bar.
    const auto body = [](bool full) {
        return [full](UIWindow& host) -> UIWindow* {
            auto* made = MakeOnHost<UIEditCtrl3>(host, 260, 98);
            made->SetMaxLength(1000);
            made->SetFillColor(242, 242, 242);
            std::string text = "Welcome to the guild!\r\nMeet at the fountain at eight.\r\nBring potions, "
                               "and a line long enough to wrap onto the next row of the notice.";
            if (full) {
                for (int i = 1; i <= 6; ++i) {
                    text += "\r\nFurther line " + std::to_string(i);
                }
            }
            made->SetText(text);
            return made;
        };
    };
    AddHostedControlSettled(scenes, "lines", 2, body(false));
    AddHostedControlSettled(scenes, "full", 2, body(true));
}

} // namespace

void AddEditControlScenes(std::vector<SGalleryScene>& scenes)
{
    AddPlainEdits(scenes);
    AddFormEdits(scenes);
}
