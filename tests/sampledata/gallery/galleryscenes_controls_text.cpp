// The controls that show texts and pictures: static texts and bitmaps, item and skill slots,
// the refining notice, the captcha picture, the picture menu, the time fields and the text
// viewers with several lines, links and more lines than they show.
#include "gallerycontrolscenes.h"

#include "sampletown.h"

#include "gamedata/msgstringtable.h"
#include "support/bmpwriter.h"
#include "ui/controls/itemdragrecord.h"
#include "ui/controls/uibasicitemctrl.h"
#include "ui/controls/uibasicskillctrl.h"
#include "ui/controls/uicaptchaimage.h"
#include "ui/controls/uiimgmenu.h"
#include "ui/controls/uirefining_notice.h"
#include "ui/controls/uishowandedittimectrl.h"
#include "ui/controls/uislotbitmap.h"
#include "ui/controls/uistaticbitmap.h"
#include "ui/controls/uistaticitem.h"
#include "ui/controls/uistaticitem_illust.h"
#include "ui/controls/uistatictext.h"
#include "ui/text/uitextviewer.h"
#include "ui/text/uitextviewex.h"
#include "ui/window/skinmgr.h"
#include "ui/window/uicoloringtextviewer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr int kAppendMsg = 29;
constexpr int kScrollMsg = 7;

void AddStaticTexts(std::vector<SGalleryScene>& scenes)
{
    const auto text = [](void (*set)(UIStaticText & text)) {
        return [set](UIWindow& host) -> UIWindow* {
            auto* made = MakeOnHost<UIStaticText>(host, 160, 16);
            set(*made);
            return made;
        };
    };
    AddHostedControl(scenes, "normal", text([](UIStaticText& t) { t.SetText("Sample Hero", 0); }));
    AddHostedControl(scenes, "long-text",
        text([](UIStaticText& t) { t.SetTextEllipsis("A name far too long for its place, cut"); }));
    // The title bar's white shadow, an outlined text, a bold coloured one and a number.
    AddHostedControl(scenes, "shadow", text([](UIStaticText& t) {
        t.SetShadow(true);
        t.SetText("Shadowed title", 0);
    }));
    AddHostedControl(scenes, "outlined", text([](UIStaticText& t) {
        t.SetColor(255, 255, 255);
        t.SetText("Outlined name", 1);
    }));
    AddHostedControl(scenes, "bold", text([](UIStaticText& t) {
        t.SetFont(0, 12, true, false);
        t.SetColor(64, 64, 200);
        t.SetText("Bold blue label", 0);
    }));
    AddHostedControl(scenes, "number", text([](UIStaticText& t) { t.SetNumber(1234567); }));
    // The refining window's notice: the plain notice and a warning for a while.
    const auto notice = [](bool warn) {
        return [warn](UIWindow& host) -> UIWindow* {
            auto* made = MakeOnHost<UIRefining_Notice>(host, 194, 22);
            made->SetNotice(GetMsgString(warn ? 2966 : 2967), warn ? 3000 : 0, warn);
            return made;
        };
    };
    AddHostedControl(scenes, "plain", notice(false));
    AddHostedControl(scenes, "warning", notice(true));
}

void AddStaticPictures(std::vector<SGalleryScene>& scenes)
{
    // A message box's picture, and the same control hidden by its state.
    const auto bitmap = [](int state) {
        return [state](UIWindow& host) -> UIWindow* {
            auto* made = new UIStaticBitmap;
            made->SetBitmap("유저인터페이스\\basic_interface\\dressroomback.bmp");
            made->Create(made->GetWidth(), made->GetHeight());
            made->SetState(state);
            return PutOnHost(host, made);
        };
    };
    AddHostedControl(scenes, "normal", bitmap(0));
    AddHostedControl(scenes, "hidden", bitmap(1));
    // A selection slot with its add button in the middle.
    AddHostedControl(scenes, "with-add-button", [](UIWindow& host) -> UIWindow* {
        auto* slot = new UISlotBitmap(0, 1);
        slot->SetBitmap("유저인터페이스\\select_character_ver3\\img_slot_normal.bmp");
        slot->Create(slot->GetWidth(), slot->GetHeight());
        return PutOnHost(host, slot);
    });
    // An item's icon, and its collection illustration (the apple stands in for a missing one).
    AddHostedControl(scenes, "normal", [](UIWindow& host) -> UIWindow* {
        auto* item = new UIStaticItem;
        item->Create(SSampleTown::kPotionId, true);
        return PutOnHost(host, item);
    });
    AddHostedControl(scenes, "normal", [](UIWindow& host) -> UIWindow* {
        auto* item = new UIStaticItem_Illust;
        item->Create(SSampleTown::kWeaponId);
        return PutOnHost(host, item);
    });
    // The item slot given an item by its id (the player's own items show their count too), and
    // empty; the skill slot empty.
    const auto itemSlot = [](int itemId) {
        return [itemId](UIWindow& host) -> UIWindow* {
            auto* slot = new UIBasicItemCtrl;
            slot->Create(kDragFromInventory);
            if (itemId != 0) {
                slot->SetItemById(itemId, true);
            }
            return PutOnHost(host, slot);
        };
    };
    AddHostedControl(scenes, "by-id", itemSlot(SSampleTown::kPotionId));
    AddHostedControl(scenes, "empty", itemSlot(0));
    AddHostedControl(scenes, "empty", [](UIWindow& host) -> UIWindow* {
        auto* slot = new UIBasicSkillCtrl;
        slot->Create();
        return PutOnHost(host, slot);
    });
    // The captcha windows' picture, decoded from the bytes its owner received.
    AddHostedControl(scenes, "picture", [](UIWindow& host) -> UIWindow* {
        auto* image = MakeOnHost<UICaptchaImage>(host, 220, 90);
        constexpr int kWidth = 200;
        constexpr int kHeight = 60;
        std::vector<std::uint32_t> pixels(std::size_t(kWidth) * kHeight);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const bool stripe = (x / 8 + y / 6) % 5 == 0;
                pixels[std::size_t(y) * kWidth + std::size_t(x)] = stripe ? 0xFF304880 : 0xFFE8E0D0;
            }
        }
        const std::vector<std::uint8_t> bytes = WriteBmp24(kWidth, kHeight, pixels);
        image->GetBitmap().LoadFromBuffer("captcha.bmp", bytes, false);
        image->SetToolTip("Type the letters you see");
        return image;
    });
    // A picture menu of three items, the second under the pointer, the third disabled.
    AddHostedControl(scenes, "over", [](UIWindow& host) -> UIWindow* {
        auto* menu = new UIImgMenu;
        menu->Create(180, 24, true, 3, "유저인터페이스\\basic_interface\\imgmenu");
        PutOnHost(host, menu);
        menu->SendMsg(&host, 106, 3, 1, 0, 0);
        menu->OnMouseMove(90, 12);
        return menu;
    });
    // The time fields: minutes and seconds.
    AddHostedControl(scenes, "normal", [](UIWindow& host) -> UIWindow* {
        auto* time = new UIShowAndEditTimeCtrl;
        time->Create();
        time->SetMinutes(5);
        time->SetSeconds(30);
        return PutOnHost(host, time);
    });
}

void AddTextViewers(std::vector<SGalleryScene>& scenes)
{
    // A message box's text of several lines with a link, and a text longer than the viewer.
    const auto viewer = [](bool full) {
        return [full](UIWindow& host) -> UIWindow* {
            auto* made = new UITextViewer;
            made->Create(CGalleryControlHost::kMargin, CGalleryControlHost::kMargin, 240, 100, 0);
            made->SetViewerColor(0xFF000000u | GetColorChipColor(2, 2));
            host.AddChild(made);
            std::string text = "Welcome to the ^0000FFsample town^000000. The <NAVI>Kafra "
                               "Employee<INFO>prontera,150,180</INFO></NAVI> keeps your things safe.\\n"
                               "Bring her a <ITEM>Red Potion<INFO>501</INFO></ITEM> and she will reward you.";
            if (full) {
                for (int i = 1; i <= 12; ++i) {
                    text += "\\nA further line of the long notice, number " + std::to_string(i) + ".";
                }
            }
            made->SendMsg(&host, kAppendMsg, reinterpret_cast<std::intptr_t>(text.c_str()), 0, 0, 0);
            if (full) {
                made->SendMsg(&host, kScrollMsg, 4, 0, 0, 0);
            }
            return made;
        };
    };
    AddHostedControl(scenes, "lines", viewer(false));
    AddHostedControl(scenes, "full", viewer(true));
    // A quest text in the rich markup: coloured words, a link and an item with its icon.
    AddHostedControl(scenes, "rich-text", [](UIWindow& host) -> UIWindow* {
        auto* made = new UITextViewEX;
        made->Create(CGalleryControlHost::kMargin, CGalleryControlHost::kMargin, 260, 110, 0);
        host.AddChild(made);
        const std::string text = "Hunt ^FF0000five^000000 beetles near the gate.\nThen speak to <link=\"Kafra\">"
                                 "the Kafra<\\end> and bring <image=\"501\">a potion<\\end> back to the guard.";
        made->SendMsg(&host, kAppendMsg, reinterpret_cast<std::intptr_t>(text.c_str()), 0, 0, 0);
        return made;
    });
    // The move restrictions' lines in their colours.
    AddHostedControl(scenes, "lines", [](UIWindow& host) -> UIWindow* {
        auto* made = new UIColoringTextViewer;
        made->Create(CGalleryControlHost::kMargin, CGalleryControlHost::kMargin, 220, 80, 0);
        made->SetBackgroundColor(0x00F0F0F0);
        host.AddChild(made);
        const std::string text = "^FF0000Cannot be dropped^000000\nCannot be traded\n^0000FFCannot be stored^000000";
        made->SendMsg(&host, kAppendMsg, reinterpret_cast<std::intptr_t>(text.c_str()), 0, 1, 0);
        return made;
    });
}

} // namespace

void AddTextControlScenes(std::vector<SGalleryScene>& scenes)
{
    AddStaticTexts(scenes);
    AddStaticPictures(scenes);
    AddTextViewers(scenes);
}
