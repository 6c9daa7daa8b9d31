// The buttons: each in its normal look, under the mouse, pressed and disabled where it has
// those looks, with the pictures and captions a window that uses it gives it.
#include "gallerycontrolscenes.h"

#include "gamedata/msgstringtable.h"
#include "state/clientstate.h"
#include "ui/controls/uibasicbutton.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uibitmapbutton2.h"
#include "ui/controls/uibmptextbutton.h"
#include "ui/controls/uibmptextbutton2.h"
#include "ui/controls/uicolorbutton.h"
#include "ui/controls/uihairstylebutton.h"
#include "ui/controls/uiheadsprbutton.h"
#include "ui/controls/uiitemmoveinfo.h"
#include "ui/controls/uinavilinkbutton.h"
#include "ui/controls/uinonevisiblebutton.h"
#include "ui/controls/uislotbmpbutton.h"
#include "ui/controls/uispritebutton.h"
#include "ui/controls/uitextbutton.h"
#include "ui/controls/uitexturebutton.h"
#include "ui/lists/uitagbutton.h"
#include "ui/uimetrics.h"
#include "ui/lists/uitvbitmapbutton.h"
#include "ui/lists/uitvtextbutton.h"
#include "ui/text/uidescriptrace.h"
#include "ui/text/uiitemtagbutton.h"
#include "windows/windowsupport.h"

#include <array>
#include <string>
#include <utility>

namespace {

// The folder constants end in their separator, so a file name is appended directly.
constexpr const char* kInterface = "유저인터페이스\\";
constexpr const char* kMakeCharFolder = "유저인터페이스\\make_character_ver2\\";
constexpr const char* kSelectCharFolder = "유저인터페이스\\select_character_ver3\\";

// The looks of a button and how a player brings each about.
struct SButtonLook {
    // Becomes the scene's state, and so tells the pictures of one button apart.
    const char* state;
    // A plain function pointer, so the lambdas in the table can capture nothing and work on the
    // button alone.
    void (*apply)(UIButton& button);
};
// The order matters: AddButtonLooks takes looks from the front, so "disabled" must stay last for a
// count of three to leave out just that one.
constexpr SButtonLook kLooks[] = {
    { "normal", [](UIButton&) {} },
    { "over", [](UIButton& button) { PointAt(button); } },
    { "pressed", [](UIButton& button) { PressAt(button); } },
    { "disabled", [](UIButton& button) { button.SetGreyed(true); } },
};
constexpr int kLooksWithoutDisabled = 3;
constexpr int kAllLooks = 4;

using ButtonMaker = std::function<UIButton*(UIWindow& host)>;

// A scene per look: the first `looks` of kLooks.
void AddButtonLooks(std::vector<SGalleryScene>& scenes, const ButtonMaker& make, int looks)
{
    // `looks` must not exceed the four entries of kLooks, or the loop reads past the table.
    for (int i = 0; i < looks; ++i) {
        const SButtonLook& look = kLooks[i];
        // The scene runs long after this function has returned, so the maker and the look are
        // captured by value; a reference to `make` would dangle by then.
        AddHostedControl(scenes, look.state, [make, look](UIWindow& host) -> UIWindow* {
            UIButton* button = make(host);
            if (button) {
                // The look comes after the maker has sized the button, because PointAt and PressAt
                // aim at its middle: a 48 by 16 button is touched at (24, 8). A null button skips
                // this and is reported by the hosted scene as not made.
                look.apply(*button);
            }
            return button;
        });
    }
}

// A bitmap button of a class with the state pictures (normal, over, pressed, then disabled
// where given), sized to them, as the windows make them.
template <class Button>
Button* MakeBitmapButton(UIWindow& host, std::span<const std::string> names, Button* button = new Button)
{
    // The position in `names` is the state number: 0 normal, 1 over, 2 pressed, 3 disabled. A span
    // of three leaves state 3 without a picture. The default argument is evaluated at each call,
    // so every call without a button of its own gets a new one.
    for (std::size_t which = 0; which < names.size(); ++which) {
        button->SetBitmapName(names[which], int(which));
    }
    // The size is read from the pictures, so it can be asked for only after they are all set.
    button->Create(button->GetMaxWidth(), button->GetMaxHeight());
    return PutOnHost(host, button);
}

// Puts the interface folder before each name and keeps the order, which MakeBitmapButton and the
// texture button read as the state number.
std::array<std::string, 3> InInterface(const std::array<std::string, 3>& names)
{
    return { kInterface + names[0], kInterface + names[1], kInterface + names[2] };
}

// Each maker below builds its button anew for every scene, so a press or a greyed state in one
// picture cannot carry over into the next.
void AddPlainButtons(std::vector<SGalleryScene>& scenes)
{
    // The small default look, with a caption of its own.
    AddButtonLooks(
        scenes,
        [](UIWindow& host) {
            auto* button = MakeOnHost<UIButton>(host, 48, 16);
            button->SetSmallLook(true);
            button->SetCaption("Close");
            return button;
        },
        kLooksWithoutDisabled);
    // The guild window's confirm button, with its disabled picture.
    AddButtonLooks(
        scenes,
        [](UIWindow& host) {
            // The fourth name fills state 3, so this button can be drawn in all four looks. The
            // array outlives the call that reads it through a span.
            const std::string names[]
                = { std::string(kInterface) + "btn_ok.bmp", std::string(kInterface) + "btn_ok_a.bmp",
                      std::string(kInterface) + "btn_ok_b.bmp", std::string(kInterface) + "btn_ok_dis.bmp" };
            return MakeBitmapButton<UIBitmapButton>(host, names);
        },
        kAllLooks);
    AddButtonLooks(
        scenes,
        [](UIWindow& host) {
            const std::array<std::string, 3> names = InInterface(PlainABNames("btn_cancel"));
            return MakeBitmapButton<UIBitmapButton2>(host, names);
        },
        kLooksWithoutDisabled);
    // The note window's close button.
    // The captions are asked for when the scene is set up, once the message table is loaded.
    const auto basic = [](const char* (*caption)()) {
        // `caption` is a function and not a text: calling it here, inside the scene's maker, puts
        // off the message lookup until the scene is set up.
        return [caption](UIWindow& host) {
            auto* button = new UIBasicButton;
            button->SetText(60, caption());
            return PutOnHost(host, button);
        };
    };
    AddButtonLooks(scenes, basic([] { return GetMsgString(3045); }), kAllLooks);
    AddHostedControl(scenes, "long-caption", basic([] { return "A caption far wider than its button"; }));
    // The one-time-password window's confirm button, its caption styled for the three looks.
    const auto confirm = [](UIWindow& host) {
        auto* button
            = MakeBitmapButton<UIBmpTextButton>(host, NormalOverPressNames("유저인터페이스\\login_interface\\bt_otp"));
        button->SetText(GetMsgString(3384));
        SetCaptionStyle(*button, 12, kCaptionTextColor, 0, 0);
        return button;
    };
    AddButtonLooks(scenes, confirm, kAllLooks);
    // The same pictures and message as `confirm` but without SetCaptionStyle, which shows the
    // caption as the class draws it by itself.
    AddHostedControl(scenes, "without-style", [](UIWindow& host) -> UIWindow* {
        auto* button
            = MakeBitmapButton<UIBmpTextButton>(host, NormalOverPressNames("유저인터페이스\\login_interface\\bt_otp"));
        button->SetText(GetMsgString(3384));
        return button;
    });
    // Several positioned texts: a caption centred and a count in its corner.
    AddButtonLooks(
        scenes,
        [](UIWindow& host) {
            auto* button = MakeBitmapButton<UIBmpTextButton2>(
                host, NormalOverPressNames("유저인터페이스\\select_character_ver3\\bt_info"));
            // The caption passes kCentred for both of its position values, while the count below
            // passes fixed ones, 4 and 2.
            button->SetTextItem(
                { "Information", -1, kCentred, kCentred, 12, 1, 0x313131, 1 });
            button->SetTextItem({ "3", -1, 4, 2, 11, 0, 0x0000C0, 0 });
            return button;
        },
        kAllLooks);
    AddButtonLooks(
        scenes,
        [](UIWindow& host) {
            auto* button = MakeOnHost<UIColorButton>(host, 70, 20);
            button->SetCaption("Colour");
            return button;
        },
        kLooksWithoutDisabled);
    // A textured quad, put on the screen after its window.
    const auto texture = [](bool toggled) {
        return [toggled](UIWindow& host) {
            auto* button = new UITextureButton;
            const std::array<std::string, 3> names = InInterface(PlainABNames("btn_ok"));
            for (int which = 0; which < 3; ++which) {
                button->SetTextureName(names[std::size_t(which)], which);
            }
            // Each side is at least 1, so a button whose pictures give no size is still created as
            // 1 by 1 and not as an empty quad.
            button->Create(std::max(button->GetMaxWidth(), 1), std::max(button->GetMaxHeight(), 1));
            // The toggle mode has to be set before the click below, since the click flips the
            // button only in that mode.
            button->SetToggle(toggled);
            PutOnHost(host, button);
            if (toggled) {
                // A completed click flips a toggle button; the mouse then moves away.
                PressAt(*button);
                // The release lands on the same middle point as the press, which makes the two a
                // completed click on the button.
                button->OnLBtnUp(button->GetWidth() / 2, button->GetHeight() / 2);
                // (-1, -1) lies outside the button, so the picture shows the toggled look and not
                // the look under the mouse.
                button->OnMouseMove(-1, -1);
            }
            return button;
        };
    };
    AddButtonLooks(scenes, texture(false), kLooksWithoutDisabled);
    AddHostedControl(scenes, "toggled", texture(true));
    // The state "normal" comes back for several classes under the kind "controls", so kind and
    // state together do not identify a picture.
    AddHostedControl(scenes, "normal", [](UIWindow& host) { return MakeOnHost<UINoneVisibleButton>(host, 40, 20); });
}

// The sprite names come from the client state when a scene is set up, not when it is listed, so
// they fit the job and sex the player has at that moment.
void AddSpriteButtons(std::vector<SGalleryScene>& scenes)
{
    // The player's body, as a sprite button shows an actor (the cart choice's carts are not in
    // the sample set).
    const auto sprite = [](bool animated) {
        return [animated](UIWindow& host) -> UIWindow* {
            auto* button = new UISpriteButton;
            button->SetSprName(g_clientState.GetBodySprName(g_clientState.m_job, g_clientState.m_sex, 0, 0));
            button->SetActName(g_clientState.GetBodyActName(g_clientState.m_job, g_clientState.m_sex, 0, 0));
            // A fixed size, whatever the sprite measures; the head button below takes its size
            // from its image instead.
            button->Create(60, 80);
            button->SetAnimate(animated);
            return PutOnHost(host, button);
        };
    };
    AddHostedControl(scenes, "normal", sprite(false));
    // AddHostedControl draws without settle frames, which suits the still body; here five frames
    // run first so that the animation can move on.
    AddHostedControlSettled(scenes, "animated", 5, sprite(true));
    // The minimap's head of the player.
    AddHostedControl(scenes, "normal", [](UIWindow& host) -> UIWindow* {
        auto* button = new UIHeadsprButton;
        // The head goes in by pointer and the call may change it, so it is read again from the
        // client state before the second name is asked for.
        int head = g_clientState.m_head;
        button->SetActName(g_clientState.GetHeadActName(g_clientState.m_job, g_clientState.m_sex, &head));
        head = g_clientState.m_head;
        button->SetSprName(g_clientState.GetHeadSprName(g_clientState.m_job, g_clientState.m_sex, &head));
        // The image can be measured only once both the action and the sprite name are set.
        const int w = button->GetImageWidth(0, 0);
        const int h = button->GetImageHeight(0, 0);
        // Each side falls back to 2 on its own when the image gives no size: 0 by 0 becomes 2 by
        // 2, and 30 by 0 becomes 30 by 2.
        button->Create(w > 0 ? w : 2, h > 0 ? h : 2);
        return PutOnHost(host, button);
    });
}

// The "selected" scenes build on the same makers as the looks and then send the button a message,
// so the two differ in the selection alone.
void AddCharacterButtons(std::vector<SGalleryScene>& scenes)
{
    // The character creation window's hair style buttons and race buttons.
    const auto hair = [](UIWindow& host) {
        auto* button = new UIHairStyleButton(2, 0);
        button->SetBitmapName(std::string(kMakeCharFolder) + "bt_hairStyle_normal.bmp", UIBitmapButton::kNormal);
        button->SetBitmapName(std::string(kMakeCharFolder) + "bt_hairStyle_over.bmp", UIBitmapButton::kOver);
        button->SetBitmapName(std::string(kMakeCharFolder) + "bt_hairStyle_select.bmp", UIBitmapButton::kPressed);
        // The button is always 36 by 37, where MakeBitmapButton would have taken the size from the
        // pictures.
        button->Create(36, 37);
        return PutOnHost(host, button);
    };
    AddButtonLooks(scenes, hair, kLooksWithoutDisabled);
    AddHostedControl(scenes, "selected", [hair](UIWindow& host) -> UIWindow* {
        UIButton* button = hair(host);
        // The message goes out once the button is on its host, and the host is passed along as the
        // first argument.
        button->SendMsg(&host, UIHairStyleButton::kSelectMsg, 1, 0, 0, 0);
        return button;
    });
    const auto race = [](int raceIndex, const char* off, const char* on) {
        return [raceIndex, off, on](UIWindow& host) {
            // The "on" picture serves both over and pressed, so those two looks share one bitmap.
            // The folder is turned into a std::string first because two character pointers cannot
            // be added.
            const std::string names[] = { std::string(kMakeCharFolder) + off, std::string(kMakeCharFolder) + on,
                std::string(kMakeCharFolder) + on };
            // The button is passed in because its constructor needs the race index; the default
            // `new Button` is then not used.
            return MakeBitmapButton<UIDescriptRace>(host, names, new UIDescriptRace(raceIndex));
        };
    };
    const auto human = race(0, "img_human_off.bmp", "img_human_on.bmp");
    AddButtonLooks(scenes, human, kLooksWithoutDisabled);
    // The lambda keeps its own copy of `human`, which is a local of this function. Three frames
    // run between the message and the picture.
    AddHostedControlSettled(scenes, "selected", 3, [human](UIWindow& host) -> UIWindow* {
        UIButton* button = human(host);
        button->SendMsg(&host, 13, 1, 0, 0, 0);
        return button;
    });
    // Off and on are the same file here, so all three states would look alike and a single scene
    // is enough.
    AddHostedControl(scenes, "coming-soon", race(1, "img_doram_comingSoon.bmp", "img_doram_comingSoon.bmp"));
    // The character selection's slot; the slots with characters are on the road's selection
    // screen.
    const auto slot = [](UIWindow& host) {
        // The lock picture stands fourth and so is the disabled one, which lets the slot be drawn
        // in all four looks.
        const std::string names[] = { std::string(kSelectCharFolder) + "img_slot2_normal.bmp",
            std::string(kSelectCharFolder) + "img_slot2_over.bmp",
            std::string(kSelectCharFolder) + "img_slot2_press.bmp",
            std::string(kSelectCharFolder) + "img_slot_lock.bmp" };
        auto* button = MakeBitmapButton<UISlotBmpButton>(host, names, new UISlotBmpButton(0, 1));
        // -1 leaves the slot without a character.
        button->SetCharacter(-1);
        return button;
    };
    AddButtonLooks(scenes, slot, kAllLooks);
    AddHostedControlSettled(scenes, "selected", 3, [slot](UIWindow& host) -> UIWindow* {
        UIButton* button = slot(host);
        button->SendMsg(&host, 13, 1, 0, 0, 0);
        return button;
    });
}

// A caption of a link kind as its container makes it: colour, underline, hover colour.
template <class Button>
Button* MakeLinkCaption(
    UIWindow& host, std::string_view text, std::uint32_t color, bool underlined, std::uint32_t hoverColor)
{
    // The text is measured with the same size, 12, that SetText is given; if one changes, the
    // other must follow. The fitted width is one pixel more than the text, so a caption 90 wide
    // gets 91, and the height stays as it was.
    auto* button = new Button;
    button->SetText(text, color, 0, 12, false, underlined);
    button->FitText(button->GetTextWidth(text, 0, 0, 12) + 1, button->GetHeight());
    button->SetHoverColor(hoverColor);
    return PutOnHost(host, button);
}

void AddTextButtons(std::vector<SGalleryScene>& scenes)
{
    // The text viewer's link caption (underlined, in the link colours).
    AddButtonLooks(
        scenes,
        [](UIWindow& host) { return MakeLinkCaption<UITextButton>(host, "Prontera Castle", 0xFF0000, true, 0x0000FF); },
        kLooksWithoutDisabled);
    AddHostedControl(scenes, "outlined", [](UIWindow& host) -> UIWindow* {
        auto* button = new UITextButton;
        // The last two flags are outline and underline, the reverse of the link captions, which
        // are never outlined and may be underlined.
        button->SetText("Outlined caption", 0x000000, 0, 12, true, false);
        return PutOnHost(host, button);
    });
    AddHostedControl(scenes, "long-caption", [](UIWindow& host) -> UIWindow* {
        auto* button = new UITextButton;
        button->SetText("A link caption far too long for its place", 0xFF0000, 0, 12, false, true);
        // A fixed width of 120 takes the place of the measured one, so that the caption has to be
        // fitted into too little room.
        button->FitText(120, button->GetHeight());
        return PutOnHost(host, button);
    });
    // An edit control's navigation link, a chat line's item link, a tag list's tag and the
    // item collection's move information.
    AddButtonLooks(
        scenes,
        [](UIWindow& host) {
            // Hover and normal colour are equal here, so the hover colour makes no difference
            // between the looks; the item link below does the same.
            auto* button = MakeLinkCaption<UINaviLinkButton>(host, "<Prontera 150 180>", 0x9E68F0, false, 0x9E68F0);
            // The payload is separate from the caption: the button still shows the text given
            // above.
            button->SetPayload("<NAVIL>prontera2s2u</NAVIL>");
            return button;
        },
        kLooksWithoutDisabled);
    AddButtonLooks(
        scenes,
        [](UIWindow& host) {
            return MakeLinkCaption<UIItemTagButton>(host, "<Red Potion>", 0x0082F2E1, false, 0x0082F2E1);
        },
        kLooksWithoutDisabled);
    AddButtonLooks(
        scenes,
        [](UIWindow& host) { return MakeLinkCaption<UITagButton>(host, "Kafra Employee", 0xF4934A, true, 0xFF7864); },
        kLooksWithoutDisabled);
    AddButtonLooks(
        scenes,
        [](UIWindow& host) {
            auto* button = new UIItemMoveInfo;
            const std::string_view caption = GetMsgString(2796);
            button->SetText(caption, 0, 0, 12, false, true);
            // The host measures the caption, since the button has no size of its own yet. The
            // width again gets one spare pixel.
            button->Create(host.GetTextWidth(caption, 0, 0, 12) + 1, host.GetTextHeight(caption, 0, 0, 12));
            return PutOnHost(host, button);
        },
        kLooksWithoutDisabled);
    // A tree view's expand button and caption (the tree itself is among the lists).
    const auto expander = [](const char* picture) {
        // Keeping the bare pointer is fine because the callers pass string literals, which last as
        // long as the program.
        return [picture](UIWindow& host) -> UIWindow* {
            const std::string name = std::string(kInterface) + "basic_interface\\" + picture;
            // One picture fills all three states; collapsed and expanded differ by the file that
            // is passed in, not by a state of the button.
            const std::string names[] = { name, name, name };
            return MakeBitmapButton<UITVBitmapButton>(host, names);
        };
    };
    AddHostedControl(scenes, "collapsed", expander("battle_option_b.bmp"));
    AddHostedControl(scenes, "expanded", expander("wnd_mini_b.bmp"));
    const auto caption = [](bool box, bool highlight, const char* text) {
        return [box, highlight, text](UIWindow& host) -> UIWindow* {
            auto* button = new UITVTextButton;
            button->SetText(text);
            button->SetBox(box);
            button->SetHighlight(highlight, 0x0000FF);
            // Only a text of more than 20 characters is squeezed to a width of 100: "Quest log"
            // has 9 and keeps its own size, while the long node caption has 39 and is fitted.
            if (std::string_view(text).size() > 20) {
                button->FitToWidth(100, button->GetHeight());
            }
            return PutOnHost(host, button);
        };
    };
    AddHostedControl(scenes, "normal", caption(false, false, "Quest log"));
    AddHostedControl(scenes, "boxed", caption(true, false, "Quest log"));
    AddHostedControl(scenes, "highlighted", caption(false, true, "Quest log"));
    AddHostedControl(scenes, "long-caption", caption(false, false, "A node caption far too long for its row"));
}

} // namespace

// This only appends scenes; no button exists until a scene's `set` runs. The order of the calls is
// the order in which the pictures are drawn.
void AddButtonControlScenes(std::vector<SGalleryScene>& scenes)
{
    AddPlainButtons(scenes);
    AddSpriteButtons(scenes);
    AddCharacterButtons(scenes);
    AddTextButtons(scenes);
}
