#include "samplewindowpictures.h"

#include "nlib/sourcecharset.h"
#include "samplepaint.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>

namespace {

// One colour for the toolkit's own controls, a neutral steel grey-blue.
constexpr std::uint32_t kControlColour = 0x7A8AA6;

// The pictures the controls draw by names of their own, at the sizes their windows give them.
constexpr SWindowPicture kControlPictures[] = {
    // The small default look of a plain button, in its three states.
    { "sml_button_up.bmp", 48, 16, kControlColour, "" },
    { "sml_button_act.bmp", 48, 16, kControlColour + 0x101010, "" },
    { "sml_button_down.bmp", 48, 16, kControlColour - 0x101010, "" },
    // The second look of a chosen radio button.
    { "radiobtn_on1.bmp", 12, 12, 0x70B050, "" },
    // The boards over actors: a chat room's icons (closed and open rooms), the pointer under the
    // board, and the shops' icons, each in the board's 24-pixel corner.
    { "chat_close.bmp", 24, 24, 0xB86C6C, "" },
    { "chat_open.bmp", 24, 24, 0x6CB88C, "" },
    { "sysbox_arr_l.bmp", 12, 8, 0xA8B4C8, "" },
    { "shop.bmp", 24, 24, 0xD0A040, "" },
    { "buyingshop.bmp", 24, 24, 0x40A0D0, "" },
    // The name balloon's monster marks and the emblem frame, 28 pixels as a framed emblem.
    { "montype_boss.bmp", 24, 24, 0xC04040, "B" },
    { "montype_mvp.bmp", 24, 24, 0xD0A020, "M" },
    { "emblem_frame.bmp", 28, 28, 0x806040, "" },
    // The battlefield marker over an actor, as large as its window.
    { "전장적표시.bmp", 24, 24, 0xC03030, "X" },
    // The refining notice's icon in front of its text.
    { "refining_renewal\\ico_notice.bmp", 16, 16, 0xD0A020, "!" },
    // The item slot's mark of an item the player does not hold.
    { "ExMacro\\no_item.bmp", 36, 32, 0x707070, "" },
    // The add button in the middle of an empty selection slot.
    { "select_character\\btn_add_out.bmp", 40, 40, 0x6080A0, "+" },
    { "select_character\\btn_add_over.bmp", 40, 40, 0x7090B0, "+" },
    { "select_character\\btn_add_press.bmp", 40, 40, 0x507090, "+" },
    // The skin's bar graph background, as wide as the companion window's bars.
    { "basic_interface\\gze_bg.bmp", 85, 9, 0x303030, "" },
    // The light dialog bar's arrows, as thick as the bar.
    { "basic_interface\\dialscr_up1.bmp", 10, 10, 0xD8D0C0, "" },
    { "basic_interface\\dialscr_down1.bmp", 10, 10, 0xD8D0C0, "" },
    // The small slider's track and its 12-pixel thumb, 6 pixels thick as the slider.
    { "basic_interface\\scrollbar.bmp", 100, 6, 0xA8A090, "" },
    { "basic_interface\\scroll_bar.bmp", 12, 6, 0x6C8CB8, "" },
    // The item store's drop-down button, as high as its 18-pixel field, and its pink looks.
    { "basic_interface\\combo_btn_a.bmp", 16, 18, 0xB0B0B0, "V" },
    { "basic_interface\\combo_btn_b.bmp", 16, 18, 0xC0C0C0, "V" },
    { "basic_interface\\combo_btn_c.bmp", 16, 18, 0xA0A0A0, "V" },
    { "basic_interface\\combo_btn_pink_b.bmp", 16, 18, 0xE0A0C0, "V" },
    { "basic_interface\\combo_btn_pink_c.bmp", 16, 18, 0xD090B0, "V" },
    // The adventurer agency's drop-down button, as high as its 22-pixel field.
    { "uiadventureragency\\btn_dropdown_out.bmp", 22, 22, 0xB0B0B0, "V" },
    { "uiadventureragency\\btn_dropdown_over.bmp", 22, 22, 0xC0C0C0, "V" },
    { "uiadventureragency\\btn_dropdown_press.bmp", 22, 22, 0xA0A0A0, "V" },
    // The collection window's illustrations: the sample knife's, and the picture shown for an
    // item without one.
    { "collection\\사과.bmp", 75, 100, 0x40B040, "APPLE" },
};

// A tab strip shown whole for each selected tab: `count` tabs side by side or stacked, the
// selected one light with its number, the others darker.
samplepaint::Pixels TabStrip(int width, int height, int count, int selected, bool across)
{
    samplepaint::Pixels pixels(std::size_t(width) * std::size_t(height));
    const int length = across ? width : height;
    const int span = length / count;
    for (int tab = 0; tab < count; ++tab) {
        // The last tab takes what the division leaves over.
        const int tabSpan = tab == count - 1 ? length - span * (count - 1) : span;
        const int tabWidth = across ? tabSpan : width;
        const int tabHeight = across ? height : tabSpan;
        const std::uint32_t colour = tab == selected ? kControlColour + 0x303030 : kControlColour - 0x202020;
        const samplepaint::Pixels face = samplepaint::CaptionedButton(
            tabWidth, tabHeight, colour, tab == selected ? std::to_string(tab + 1) : std::string());
        const int left = across ? tab * span : 0;
        const int top = across ? 0 : tab * span;
        for (int y = 0; y < tabHeight; ++y) {
            std::copy_n(face.begin() + std::ptrdiff_t(y) * tabWidth, tabWidth,
                pixels.begin() + std::ptrdiff_t(top + y) * width + left);
        }
    }
    return pixels;
}

// A strip's pictures "<stem>%02d.bmp", one per selected tab from 01.
void AddTabStrip(CSampleFiles& files, const std::string& stem, int width, int height, int count, bool across)
{
    for (int selected = 0; selected < count; ++selected) {
        char number[16];
        std::snprintf(number, sizeof number, "%02d", selected + 1);
        AddInterfaceBmp(files, stem + number + ".bmp", width, height, TabStrip(width, height, count, selected, across));
    }
}

// The item store's drop-down list, pre-drawn for each selected row: three rows of 15 pixels on
// the list's colour, the selected one lighter.
void AddStoreListPictures(CSampleFiles& files)
{
    constexpr int kWidth = 62;
    constexpr int kRowHeight = 15;
    constexpr int kRows = 3;
    for (const auto& [style, colour] : { std::pair { "blue", 0x4060A0u }, std::pair { "pink", 0xC06090u } }) {
        for (int selected = 0; selected < kRows; ++selected) {
            samplepaint::Pixels pixels = samplepaint::Panel(kWidth, kRowHeight * kRows, colour);
            const samplepaint::Pixels row = samplepaint::Panel(kWidth, kRowHeight, colour + 0x303030);
            std::copy(row.begin(), row.end(), pixels.begin() + std::ptrdiff_t(selected) * kRowHeight * kWidth);
            AddInterfaceBmp(files,
                std::string("basic_interface\\combobox_") + style + std::to_string(selected) + ".bmp", kWidth,
                kRowHeight * kRows, pixels);
        }
    }
}

} // namespace

void AddSampleControlPictures(CSampleFiles& files)
{
    AddWindowPictures(files, kControlPictures);
    // The command list's two upright tabs and the item store's eight tabs in a row.
    AddTabStrip(files, "basic_interface\\tab_cmd_", 20, 89, 2, false);
    AddTabStrip(files, "basic_interface\\tab_item_", 20, 235, 8, false);
    AddStoreListPictures(files);
    // A picture menu: its background and the highlight of each of its three items.
    AddWindowPicture(files, "basic_interface\\imgmenu.bmp", { "", 180, 24, kControlColour, "" });
    for (int item = 0; item < 3; ++item) {
        AddWindowPicture(files, "basic_interface\\imgmenu_" + std::to_string(item) + ".bmp",
            { "", 60, 24, kControlColour + 0x303030, "MENU" });
    }
}
