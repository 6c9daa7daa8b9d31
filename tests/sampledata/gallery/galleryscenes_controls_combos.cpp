// The combo boxes, closed with a choice shown and open with their rows and a selected one, and
// the drop-down lists they open, as the windows that use them fill them.
#include "gallerycontrolscenes.h"

#include "gamedata/msgstringtable.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/lists/uicombobox.h"
#include "ui/lists/uicombobox_bmpwnd.h"
#include "ui/lists/uicomboboxdef2wnd.h"
#include "ui/lists/uicomboboxdefwnd.h"
#include "ui/lists/uicomboboxex.h"
#include "ui/lists/uicomboboxex2.h"
#include "ui/lists/uicomboboxid.h"
#include "ui/lists/uiitemstorecombobox.h"
#include "ui/lists/uiitemstorecomboboxwnd.h"
#include "ui/lists/uinewcomboboxctrl.h"

#include <functional>
#include <string>

namespace {

constexpr int kOpenCloseMsg = 6;
constexpr int kDropDownButton = 256;
constexpr int kAddRowMsg = 31;
constexpr int kSelectRowMsg = 40;

// The party booking's regions: a handful of names, one too long for the field.
constexpr const char* kChoices[] = { "All regions", "Prontera", "Geffen", "Payon", "Morroc",
    "The far northern snowfields beyond Lutie", "Izlude", "Alberta" };

template <class Combo> void FillCombo(Combo& combo)
{
    for (const char* choice : kChoices) {
        combo.AddItem(choice, 0);
    }
}

// A combo box closed with its choice, and open (its button pressed) with a row selected.
void AddComboStates(std::vector<SGalleryScene>& scenes, const std::string& look,
    const std::function<UIComboBoxDefWnd*(UIWindow& host)>& make, int chosen)
{
    AddHostedControl(scenes, look + "closed", [make, chosen](UIWindow& host) -> UIWindow* {
        UIComboBoxDefWnd* combo = make(host);
        combo->SetCurSel(chosen);
        return combo;
    });
    AddHostedControl(scenes, look + "open", [make, chosen](UIWindow& host) -> UIWindow* {
        UIComboBoxDefWnd* combo = make(host);
        combo->SetCurSel(chosen);
        combo->SendMsg(combo->GetButton(), kOpenCloseMsg, kDropDownButton, 0, 0, 0);
        return combo;
    });
}

// The party booking's region box, filled with the regions.
UIComboBoxDefWnd* MakeRegionCombo(UIWindow& host)
{
    auto* combo = new UIComboBoxDefWnd;
    combo->SetListHeight(84);
    combo->SetBorderColor(100, 100, 100);
    combo->SetBackgroundColor(232, 232, 232);
    combo->Create(140, 18);
    PutOnHost(host, combo);
    FillCombo(*combo);
    return combo;
}

void AddComboBoxes(std::vector<SGalleryScene>& scenes)
{
    AddComboStates(scenes, "", MakeRegionCombo, 1);
    AddHostedControl(scenes, "long-choice", [](UIWindow& host) -> UIWindow* {
        UIComboBoxDefWnd* combo = MakeRegionCombo(host);
        combo->SetCurSel(5);
        return combo;
    });
    // The login window's account kind, centred, and the adventurer agency's box.
    const auto light = [](int skinSet, int alignment) {
        return [skinSet, alignment](UIWindow& host) -> UIComboBoxDefWnd* {
            auto* combo = new UIComboBoxDef2Wnd;
            combo->SetSkinSet(skinSet);
            combo->SetTextAlignment(alignment);
            combo->SetTextYOffset(3);
            combo->SetListHeight(skinSet == UIComboBoxDef2Wnd::kLogin ? 36 : 72);
            combo->Create(160, 22);
            PutOnHost(host, combo);
            if (skinSet == UIComboBoxDef2Wnd::kLogin) {
                combo->AddItem(GetMsgString(3250), 0);
                combo->AddItem(GetMsgString(3251), 0);
            } else {
                FillCombo(*combo);
            }
            return combo;
        };
    };
    AddComboStates(scenes, "login-", light(UIComboBoxDef2Wnd::kLogin, UIComboBoxDef2Wnd::kAlignCentre), 0);
    AddComboStates(scenes, "agency-", light(UIComboBoxDef2Wnd::kAdventurerAgency, UIComboBoxDef2Wnd::kAlignLeft), 2);
    // The navigation window's search kind over its picture.
    AddComboStates(
        scenes, "",
        [](UIWindow& host) -> UIComboBoxDefWnd* {
            auto* combo = new UIComboBox_BmpWnd;
            combo->SetListHeight(67);
            combo->SetBackgroundColor(232, 232, 232);
            combo->SetBorderColor(100, 100, 100);
            const std::string folder = "유저인터페이스\\navigation_interface3\\";
            combo->Setup(61, 18, folder + "dropdown_on", folder + "bg_combo.bmp");
            for (const int text : { 2206, 2207, 2208, 2209 }) {
                combo->AddItem(GetMsgString(text), 0);
            }
            return PutOnHost(host, combo);
        },
        1);
    // The item store's sort box, which opens upward, in blue and in pink.
    const auto store = [](bool pink) {
        return [pink](UIWindow& host) -> UIComboBoxDefWnd* {
            auto* combo = new UIItemStoreComboBoxWnd;
            combo->SetPink(pink);
            combo->Create(62, 18);
            for (const int caption : { 3276, 3274, 3275 }) {
                combo->AddItem(GetMsgString(caption), 0);
            }
            // Room above it for the list it opens upward.
            return PutOnHost(host, combo, 0, 60);
        };
    };
    AddComboStates(scenes, "blue-", store(false), 0);
    AddComboStates(scenes, "pink-", store(true), 1);
    // A combo field whose rows open in the drop-down window, a window of its own.
    AddHostedControl(scenes, "closed", [](UIWindow& host) -> UIWindow* {
        auto* combo = new UINewComboBoxCtrl;
        combo->SetBorderColor(100, 100, 100);
        combo->SetBackgroundColor(232, 232, 232);
        combo->Create(140, 18);
        PutOnHost(host, combo);
        for (const char* choice : kChoices) {
            combo->AddItem(choice);
        }
        combo->SetCurSel(2);
        return combo;
    });
}

// A drop-down list as its drop-down window holds it: transparent over the window, rows added by
// message 31, a row selected.
template <class List> void AddDropDown(std::vector<SGalleryScene>& scenes, int rows)
{
    AddHostedControl(scenes, rows > 6 ? "full" : "selected", [rows](UIWindow& host) -> UIWindow* {
        auto* list = new List;
        list->Create(CGalleryControlHost::kMargin, CGalleryControlHost::kMargin, 140, 84, 1);
        host.AddChild(list);
        for (int row = 0; row < rows; ++row) {
            const char* text = kChoices[std::size_t(row) % std::size(kChoices)];
            list->SendMsg(
                &host, kAddRowMsg, reinterpret_cast<std::intptr_t>(text), row % 2 == 0 ? 0x0000C0 : 0, 100 + row, 0);
        }
        list->SendMsg(&host, kSelectRowMsg, 2, 0, 0, 0);
        return list;
    });
}

void AddDropDowns(std::vector<SGalleryScene>& scenes)
{
    AddDropDown<UIComboBox>(scenes, 5);
    AddDropDown<UIComboBox>(scenes, 14);
    AddDropDown<UIComboBoxEx>(scenes, 5);
    AddDropDown<UIComboBoxEx>(scenes, 14);
    AddDropDown<UIComboBoxEx2>(scenes, 5);
    AddDropDown<UIComboBoxEx2>(scenes, 14);
    AddDropDown<UIComboBoxID>(scenes, 5);
    AddDropDown<UIComboBoxID>(scenes, 14);
    AddDropDown<UIItemStoreComboBox>(scenes, 3);
}

} // namespace

void AddComboControlScenes(std::vector<SGalleryScene>& scenes)
{
    AddComboBoxes(scenes);
    AddDropDowns(scenes);
}
