#include "samplecontentwindows.h"

#include "samplefiles.h"
#include "samplemanifest.h"
#include "samplepaint.h"
#include "samplevideo.h"
#include "samplewindowpictures.h"
#include "support/actwriter.h"
#include "support/sprwriter.h"

#include <string>

namespace {

constexpr const char* kDataScripts = "data\\LuaFiles514\\Lua Files\\";

// The styling shop's tables: the sample character's two hair styles and three palettes each for
// the hair and the cloth, the six hair colours the colour buttons offer (four on the first row,
// two on the second), and the sample hat on top; prices in zeny, the hat for a coupon (the
// sample apple). Every style may be coloured and every accessory is offered to every job.
constexpr const char* kStylingShop = R"(StylingShopTables = {
    HeadPalette = { { 1, 20000 }, { 2, 20000 }, { 3, 25000 }, { 4, 25000 }, { 5, 30000 }, { 6, 30000 } },
    HeadStyle = { { 1, 50000 }, { 2, 50000 } },
    BodyPalette = { { 0, 15000 }, { 1, 15000 }, { 2, 15000 } },
    TopAccessory = { { 2220, 0, 512, 0 } },
    MidAccessory = {},
    BottomAccessory = {},
    BodyStyle = { { 0, 0 }, { 1, 100000 } },
}

local function table_of(name)
    return StylingShopTables[name] or StylingShopTables[string.gsub(name, "^Doram", "")] or {}
end

function StylingShop_GetSizeInTable(name)
    return #table_of(name)
end

function StylingShop_GetGoods(name, seq)
    local entry = table_of(name)[seq]
    return entry and entry[1] or 0
end

function StylingShop_GetSeqnumber_by_goods(name, goods)
    for seq, entry in ipairs(table_of(name)) do
        if entry[1] == goods then
            return seq
        end
    end
    return 0
end

function StylingShop_GetPayment_by_goods(name, goods)
    for _, entry in ipairs(table_of(name)) do
        if entry[1] == goods then
            return entry[2] or 0, entry[3] or 0, entry[4] or 0
        end
    end
    return 0, 0, 0
end

function StylingShop_GetIsColoring_by_goods(style)
    return true
end

function StylingShop_GetIsDoram_by_goods(name, goods)
    return true
end
)";

// The Tavine box opened by the sample herb: two potions a put, an apple, and a knife refined 0
// to 5 times; three puts make the box's product.
constexpr const char* kTavineBox = R"(tblTavineDdukddakBox = {}

function tblTavineDdukddakBox.set_resource_item_list(box)
    add_ingredient(501, 2)
    add_ingredient(512, 1)
    add_ingredient(1201, 1)
end

function tblTavineDdukddakBox.get_min_need_refine(box)
    return 0
end

function tblTavineDdukddakBox.get_max_need_refine(box)
    return 5
end

function tblTavineDdukddakBox.get_need_item_count(box)
    return 3
end

function tblTavineDdukddakBox.get_need_source_string(box)
    return "Potions, an apple and a plain knife"
end
)";

// The Tavine upgrade box opened by the sample herb: a knife or the hat refined 0 to 9 times.
constexpr const char* kTavineUpgradeBox = R"(tblTavineUpgradeBox = {}

function tblTavineUpgradeBox.set_resource_item_list(box)
    add_ingredient_tavine_upgrade_box(1201)
    add_ingredient_tavine_upgrade_box(2220)
end

function tblTavineUpgradeBox.get_min_need_refine(box)
    return 0
end

function tblTavineUpgradeBox.get_max_need_refine(box)
    return 9
end

function tblTavineUpgradeBox.get_min_need_option_num(box)
    return 0
end

function tblTavineUpgradeBox.get_need_source_string(box)
    return "A knife or a hat to upgrade"
end
)";

// The private airplane flies from the sample field to the hall for a potion or an apple.
std::string PrivateAirplane(const SSampleManifest& manifest)
{
    return "function main()\n    InsertStartableMap(\"" + manifest.mapName + "\")\n    InsertEndableMap(\""
        + manifest.hallName + "\")\n    InsertNeedItem(501, \"Sample Potion\")\n"
        + "    InsertNeedItem(512, \"Sample Apple\")\n    return true, \"good\"\nend\n";
}

// The content windows' pictures whose sizes their windows give: backgrounds drawn over a
// whole window or panel, and the pictures drawn into a given box.
constexpr SWindowPicture kContentPictures[] = {
    // The private airplane's payment window, 208 x 110.
    { "private_airplane\\bg_pay.bmp", 208, 110, 0x50B078, "PAY" },
    // The quest window's recommended and on-hold tabs beside the first tab's background.
    { "renew_questui\\bg_quest2.bmp", 381, 466, 0x909060, "QUEST" },
    { "renew_questui\\bg_quest3.bmp", 381, 466, 0x909060, "QUEST" },
    // The detail window of a recommended quest, and its two boxes behind the texts.
    { "renew_questui\\bg_questsub2.bmp", 342, 412, 0x909060, "QUESTSUB" },
    { "renew_questui\\bg_quest01.bmp", 324, 138, 0xB0B080, "" },
    { "renew_questui\\bg_quest02.bmp", 208, 92, 0xB0B080, "" },
    // A text board of a map, 162 x 36.
    { "signboard\\bg_signboard.bmp", 162, 36, 0x405878, "" },
    // The equipment window's swap panel (280 x 179) for the main and the special set.
    { "swap_equipment\\equipwin_bg2_change.bmp", 280, 179, 0x6A7EA6, "SWAP" },
    { "swap_equipment\\equipwin_special_change.bmp", 280, 179, 0x7A6EA6, "SWAP SPECIAL" },
};

constexpr std::uint16_t kSprVersion = 0x201;
constexpr std::uint16_t kActVersion = 0x205;

// A sprite of one still picture with its action, drawn centred on its sprite button.
void AddStillSprite(CSampleFiles& files, const std::string& stem, int width, int height, std::uint32_t colour,
    std::string_view caption)
{
    samplepaint::Pixels pixels = samplepaint::CaptionedButton(width, height, colour, caption);
    for (std::uint32_t& pixel : pixels) {
        pixel |= 0xFF000000;
    }
    SprWriter spr(kSprVersion);
    spr.AddColorImage(std::uint16_t(width), std::uint16_t(height), std::move(pixels));
    ActWriter::SClip clip;
    clip.kind = 1;
    clip.width = width;
    clip.height = height;
    ActWriter::SMotion motion;
    motion.clips.push_back(clip);
    ActWriter act(kActVersion);
    act.AddAction({ motion });
    files.AddArchive("data\\sprite\\" + stem + ".spr", spr.Build());
    files.AddArchive("data\\sprite\\" + stem + ".act", act.Build());
}

} // namespace

void AddSampleContentWindows(CSampleFiles& files, const SSampleManifest& manifest)
{
    files.AddArchiveText(std::string(kDataScripts) + "StylingShop\\StylingShopInfo.lua", kStylingShop);
    files.AddArchiveText(std::string(kDataScripts) + "datainfo\\TavineDdukDDakBox.lua", kTavineBox);
    files.AddArchiveText(std::string(kDataScripts) + "datainfo\\TavineUpgradeBox.lua", kTavineUpgradeBox);
    files.AddDiskText("System/PrivateAirplane_True.lub", PrivateAirplane(manifest));
    // The video window plays a file of the disk: the sample clip beside the install's own
    // files.
    files.AddDisk("video/sample_screen.bik", MakeSampleClip());

    AddWindowPictures(files, kContentPictures);
    // The roulette's sprite buttons: start and take 99 x 99, the stage arrow 35 x 40.
    AddStillSprite(files, "roullette\\Start", 99, 99, 0xC08040, "START");
    AddStillSprite(files, "roullette\\GetWinPrize", 99, 99, 0x40A060, "PRIZE");
    AddStillSprite(files, "roullette\\stageArrow", 35, 40, 0xE0C040, "");
}
