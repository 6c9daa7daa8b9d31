// The controls a player chooses with: check boxes, radio buttons, the tab strips and the size
// grips, in their states, with the pictures of the windows that use them.
#include "gallerycontrolscenes.h"

#include "gamedata/msgstringtable.h"
#include "ui/controls/uibmpradiobtn.h"
#include "ui/controls/uicheckbox.h"
#include "ui/controls/uiradiobtn.h"
#include "ui/controls/uiresizer.h"
#include "ui/controls/uitab.h"
#include "ui/uimetrics.h"
#include "windows/content/vamelwindowsupport.h"

#include <array>
#include <string>

namespace {

// Fills the gallery's list with scenes of choice controls, one scene for each state worth drawing.
// Each helper passes AddHostedControl a state name and a callable that takes a host window, builds
// one control on it, brings it into that state and returns it. A control therefore exists only
// once its scene's callable runs. Radio buttons and tab strips get their selection through the
// message below, sent after the control has been set up.
constexpr int kSetStateMsg = 13;

void AddCheckBoxes(std::vector<SGalleryScene>& scenes)
{
    // The interface's shared check box with a caption, as UIWindow::MakeCheckBox makes it.
    const auto box = [](bool checked, bool disabled) {
        // Captured by copy, because the returned callable is used after this call's parameters are
        // gone; references would dangle.
        return [checked, disabled](UIWindow& host) -> UIWindow* {
            UICheckBox* made = host.MakeCheckBox(1, 150, 12, GetMsgString(1775), CGalleryControlHost::kMargin,
                CGalleryControlHost::kMargin, checked, nullptr);
            made->SetDisabled(disabled ? 1 : 0);
            return made;
        };
    };
    AddHostedControl(scenes, "normal", box(false, false));
    AddHostedControl(scenes, "checked", box(true, false));
    // Ticked as well as disabled, so this differs from "checked" in one respect only.
    AddHostedControl(scenes, "disabled", box(true, true));
}

void AddRadioButtons(std::vector<SGalleryScene>& scenes)
{
    // The messenger's tabs: the interface's radio pictures with a caption.
    const auto plain = [](int state, int enabled, int variant) {
        return [state, enabled, variant](UIWindow& host) -> UIWindow* {
            const char* caption = GetMsgString(103);
            // The width is needed to make the control, so the host measures the caption first: a
            // caption 40 wide gives a control 53 wide.
            auto* radio = MakeOnHost<UIRadioBtn>(host, host.GetStringWidth(caption, 0) + 13, 12);
            radio->SetText(caption);
            radio->SetEnabled(enabled);
            radio->SetVariant(variant);
            radio->SendMsg(&host, kSetStateMsg, state, 0, 0, 0);
            return radio;
        };
    };
    AddHostedControl(scenes, "normal", plain(0, 1, 0));
    AddHostedControl(scenes, "selected", plain(1, 1, 0));
    AddHostedControl(scenes, "selected-second-look", plain(1, 1, 1));
    AddHostedControl(scenes, "disabled", plain(0, 0, 0));
    // The mail box's search choices, on pictures of their own.
    const auto custom = [](int state) {
        return [state](UIWindow& host) -> UIWindow* {
            auto* radio = MakeOnHost<UIRadioBtn>(host, 51, 12);
            // The picture for the chosen state comes first, then the one for the unchosen state.
            radio->SetCustomBitmaps(VamelBitmap("checkbox_search_on.bmp"), VamelBitmap("checkbox_search_off.bmp"));
            radio->SetText(GetMsgString(3192));
            radio->SetTextColor(0x654939);
            radio->SendMsg(&host, kSetStateMsg, state, 0, 0, 0);
            return radio;
        };
    };
    AddHostedControl(scenes, "custom", custom(0));
    AddHostedControl(scenes, "custom-selected", custom(1));
    // The mail box's tabs: three state pictures and a caption styled per state.
    const auto tab = [](void (*look)(UIBmpRadioBtn&)) {
        // `look` is a plain function pointer, so the lambdas passed to `tab` can't capture
        // anything.
        return [look](UIWindow& host) -> UIWindow* {
            auto* radio = new UIBmpRadioBtn;
            const std::array<std::string, 3> names = VamelButtonNames("btn_listtab_empty");
            for (int state = 0; state < 3; ++state) {
                radio->SetBitmap(names[std::size_t(state)], state);
            }
            const std::string caption = GetMsgString(3547);
            radio->SetCaption(caption);
            // No size is set explicitly, so the height is read after the pictures are in place. A
            // height of 23 and a text height of 12 give (23 - 12 - 3) / 2 = 4.
            const int captionY = (radio->GetHeight() - radio->GetTextHeight(caption, 0, 0, 12) - 3) / 2;
            // All three states share captionY, so the caption keeps its height when the state
            // changes; only state 0 has a different colour.
            radio->SetCaptionStyle(0, 12, 0xCCB5AD, 0, false, kCentred, captionY);
            radio->SetCaptionStyle(1, 12, 0x9C3E1F, 0, false, kCentred, captionY);
            radio->SetCaptionStyle(2, 12, 0x9C3E1F, 0, false, kCentred, captionY);
            PutOnHost(host, radio);
            // Runs last, so the state change acts on a finished button already on its host.
            look(*radio);
            return radio;
        };
    };
    // "normal" and "disabled" also name UIRadioBtn scenes above, so a state name alone doesn't
    // identify a scene.
    AddHostedControl(scenes, "normal", tab([](UIBmpRadioBtn&) {}));
    AddHostedControl(scenes, "over", tab([](UIBmpRadioBtn& radio) { radio.OnMouseEnter(); }));
    // The sender is null because a look receives only the button, not the host.
    AddHostedControl(
        scenes, "chosen", tab([](UIBmpRadioBtn& radio) { radio.SendMsg(nullptr, kSetStateMsg, 1, 0, 0, 0); }));
    AddHostedControl(scenes, "disabled", tab([](UIBmpRadioBtn& radio) { radio.SetDisabled(1); }));
}

void AddTabStrips(std::vector<SGalleryScene>& scenes)
{
    // The command list's two tabs and the item store's eight.
    const auto strip = [](int set, int count, int width, int height, int index) {
        return [=](UIWindow& host) -> UIWindow* {
            auto* tabs = new UITab;
            // Count and set are given before Create, the selection once the strip is on its host.
            tabs->SetTabCount(count);
            tabs->SetTabSet(set);
            tabs->Create(width, height);
            PutOnHost(host, tabs);
            tabs->SendMsg(&host, kSetStateMsg, index, 0, 0, 0);
            return tabs;
        };
    };
    AddHostedControl(scenes, "first", strip(1, 2, 20, 89, 0));
    AddHostedControl(scenes, "second", strip(1, 2, 20, 89, 1));
    AddHostedControl(scenes, "eight-first", strip(3, 8, 20, 235, 0));
    // The index counts from 0, so 5 selects the sixth of the eight tabs.
    AddHostedControl(scenes, "eight-selected", strip(3, 8, 20, 235, 5));
}

void AddSizeGrips(std::vector<SGalleryScene>& scenes)
{
    // The chat log's grip picture in its corner, and the chat window's top edge of lines.
    AddHostedControl(scenes, "picture", [](UIWindow& host) -> UIWindow* {
        auto* grip = MakeOnHost<UIResizer>(host, 14, 14);
        grip->SetType(7);
        grip->SetBitmap("유저인터페이스\\btn_resize.bmp");
        grip->SetColor(0xFFFF00FF, 0xFFFF00FF);
        return grip;
    });
    // Has no picture, unlike the grip above: only its type and two differing colours are set.
    AddHostedControl(scenes, "line", [](UIWindow& host) -> UIWindow* {
        auto* grip = MakeOnHost<UIResizer>(host, 200, 6);
        grip->SetType(2);
        grip->SetColor(0x00808080, 0x00D0D0D0);
        return grip;
    });
}

} // namespace

// The helpers above are local to this file, so a new group appears in the gallery only if it is
// called here.
void AddChoiceControlScenes(std::vector<SGalleryScene>& scenes)
{
    AddCheckBoxes(scenes);
    AddRadioButtons(scenes);
    AddTabStrips(scenes);
    AddSizeGrips(scenes);
}
