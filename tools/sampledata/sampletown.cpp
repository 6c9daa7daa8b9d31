#include "sampletown.h"

#include "samplefiles.h"
#include "samplepaint.h"
#include "samplewindowpictures.h"
#include "support/bmpwriter.h"

#include <string>
#include <vector>

namespace {

constexpr const char* kItemIcons = "data\\texture\\유저인터페이스\\item\\";
constexpr const char* kInterface = "data\\texture\\유저인터페이스\\";
constexpr int kIconSize = 24;
// The talk windows' family colour (a warm brown), the shop's (a leaf green) and the item
// windows' (a slate violet).
constexpr std::uint32_t kItemColour = 0x6A5ACD;
constexpr std::uint32_t kTalkColour = 0xA07848;
constexpr std::uint32_t kShopColour = 0x4C9A64;

// A button in its three looks (normal, hover, pressed), each a shade apart.
struct STownButton {
    const char* stem;
    int width;
    int height;
    std::uint32_t colour;
    const char* caption;
};

constexpr STownButton kTownButtons[] = {
    { "btn_next", 42, 20, kTalkColour, "NEXT" },
    { "btn_buy", 42, 20, kShopColour, "BUY" },
    { "btn_sell", 42, 20, kShopColour, "SELL" },
};

std::vector<std::uint32_t> FlatIcon(std::uint32_t colour)
{
    return std::vector<std::uint32_t>(kIconSize * kIconSize, colour);
}

// The flat pieces of the equipment window: its item buttons, background, chosen-slot mark and
// the fixed title bar.
struct STownPanel {
    const char* name;
    int width;
    int height;
    std::uint32_t colour;
};

constexpr STownPanel kTownPanels[] = {
    { "basic_interface\\btn_items_off.bmp", 16, 16, kItemColour - 0x202020 },
    { "basic_interface\\btn_items_on.bmp", 16, 16, kItemColour + 0x202020 },
    { "basic_interface\\btn_off.bmp", 16, 16, kItemColour - 0x202020 },
    { "basic_interface\\equipwin_bg2.bmp", 280, 167, 0xD8D4E8 },
    { "basic_interface\\item_invert.bmp", 24, 24, kItemColour + 0x303030 },
    // The fixed title bar that the status, equipment and chat room windows draw once across.
    { "basic_interface\\titlebar_fix.bmp", 280, 17, kItemColour },
};

// The shop windows' bottom button bar. It is 29 pixels high: the shop list's rows end 29 pixels
// above its bottom edge, and the windows with this bar set their 20-pixel buttons 24 pixels above
// theirs, inside the bar.
constexpr SRowPieces kTownRows[] = { { "basic_interface\\btnbar_", "2", 12, 29, kShopColour - 0x101010 } };

void AddTownWindowPictures(CSampleFiles& files)
{
    AddRowPieces(files, kTownRows);
    for (const STownPanel& panel : kTownPanels) {
        files.AddArchive(std::string(kInterface) + panel.name,
            WriteBmp24(panel.width, panel.height, samplepaint::Panel(panel.width, panel.height, panel.colour)));
    }
    for (const STownButton& button : kTownButtons) {
        const std::pair<const char*, std::uint32_t> looks[] = { { "", 0 }, { "_a", 0x101010 }, { "_b", 0 } };
        for (const auto& [suffix, lighter] : looks) {
            const std::uint32_t colour = *suffix == 'b' ? button.colour - 0x101010 : button.colour + lighter;
            files.AddArchive(std::string(kInterface) + button.stem + suffix + ".bmp",
                WriteBmp24(button.width, button.height,
                    samplepaint::CaptionedButton(button.width, button.height, colour, button.caption)));
        }
    }
}

} // namespace

void AddSampleTown(CSampleFiles& files)
{
    AddTownWindowPictures(files);
    using T = SSampleTown;
    const std::pair<const char*, std::uint32_t> icons[] = {
        { "sample_potion", T::kPotionColour },
        { "sample_knife", T::kWeaponColour },
        { "sample_hat", T::kHeadgearColour },
    };
    for (const auto& [name, colour] : icons) {
        files.AddArchive(std::string(kItemIcons) + name + ".bmp", WriteBmp24(kIconSize, kIconSize, FlatIcon(colour)));
    }
}
