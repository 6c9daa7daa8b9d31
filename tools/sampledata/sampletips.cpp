#include "sampletips.h"

#include "samplefiles.h"
#include "samplepaint.h"
#include "samplewindowpictures.h"

#include <algorithm>

namespace {

// The tip box shows a bitmap of cell 5 at scale 100 unscaled in its picture area, 240 x 320
// pixels from (1, 17) of the window; the tip marks are placed in window coordinates.
constexpr int kPictureWidth = 240;
constexpr int kPictureHeight = 320;

// Each tip: an id below 1000 (so the first entry may pick it), a title, an image (a bitmap of
// the interface folder or a sprite name below "sprite\", or none), its cell and scale, its
// pages and its marks (kind, value, from x, from y, to x, to y, factor: kind 6 is a dotted path
// of `factor` dots).
constexpr const char* kTipScript = R"(-- The tips of the sample field.
local tips = {
    {
        id = 1,
        title = "Welcome to the Sample Field",
        image = "유저인터페이스\\tipbox\\sample_tip_field",
        slot = 5,
        scale = 100,
        pages = {
            "This small field is a world of its own for trying the program: walk, talk to the people beside you and look around.",
            "Click on the ground to walk there. Your character finds a way around the pond and the walls.",
        },
        marks = { { 6, 0, 62, 268, 176, 108, 8 } },
    },
    {
        id = 2,
        title = "Talking to people",
        image = "npc\\sample_keeper",
        slot = 5,
        scale = 200,
        pages = {
            "Click on a person to talk to them. NEXT goes on with the talk, CLOSE ends it.",
            "The shop keeper in the apron sells potions, apples and herbs. Choose what you want and press OK.",
        },
    },
    {
        id = 3,
        title = "Windows and keys",
        image = "유저인터페이스\\tipbox\\sample_tip_keys",
        slot = 5,
        scale = 100,
        pages = {
            "Alt with a letter opens a window: E the items, Q the equipment, A the status, S the skills.",
            "Alt+M shows the minimap, Alt+W the world map. Keys 1 to 4 use the first four shortcut slots.",
            "Enter opens the chat line. The escape key opens the menu with the settings and the way out.",
        },
    },
    {
        id = 4,
        title = "The warp portal",
        image = "npc\\sample_warp",
        slot = 5,
        scale = 200,
        pages = {
            "A few cells down and to the left of the start lies a ring of light: a warp portal.",
            "Step on it to enter the Sample Hall. A portal in the hall leads back to the field.",
        },
    },
}

function main()
    for _, tip in ipairs(tips) do
        local ok, message = AddTip(tip.id, tip.title, 1, tip.image)
        if ok then
            ok, message = AddImgcoord(tip.id, tip.slot, tip.scale)
        end
        for _, page in ipairs(tip.pages) do
            if ok then
                ok, message = AddPage(tip.id, page)
            end
        end
        for _, mark in ipairs(tip.marks or {}) do
            if ok then
                ok, message = AddPageEx(tip.id, unpack(mark))
            end
        end
        if not ok then
            return false, message
        end
    end
    return true, "good"
end
)";

// A flat block on a picture, for the marks of a drawing.
void FillBlock(samplepaint::Pixels& pixels, int left, int top, int size, std::uint32_t colour)
{
    for (int y = top; y < std::min(top + size, kPictureHeight); ++y) {
        std::fill_n(pixels.begin() + y * kPictureWidth + left, std::min(size, kPictureWidth - left), 0xFF000000 | colour);
    }
}

// The field tip's picture: a green field whose start and goal blocks lie under the first and
// the last dot of the tip's path (the box draws a dot's 6 x 6 picture from its point, at
// (x - 1, y - 17) of the picture).
samplepaint::Pixels FieldPicture()
{
    constexpr samplepaint::SLabel kLabels[] = { { 92, 16, "WELCOME" }, { 84, 270, "CLICK THE" }, { 64, 286, "GROUND TO WALK" } };
    samplepaint::Pixels pixels = samplepaint::LabelledPanel(kPictureWidth, kPictureHeight, 0x5A8A4A, kLabels);
    FillBlock(pixels, 58, 248, 12, 0x3060C0);
    FillBlock(pixels, 158, 108, 12, 0xE0C040);
    return pixels;
}

// The keys tip's picture: the window keys, one a line.
samplepaint::Pixels KeysPicture()
{
    constexpr samplepaint::SLabel kLabels[] = { { 76, 16, "WINDOW KEYS" }, { 24, 56, "ALT E" }, { 96, 56, "ITEMS" },
        { 24, 84, "ALT Q" }, { 96, 84, "EQUIPMENT" }, { 24, 112, "ALT A" }, { 96, 112, "STATUS" }, { 24, 140, "ALT S" },
        { 96, 140, "SKILLS" }, { 24, 168, "ALT M" }, { 96, 168, "MINIMAP" }, { 24, 196, "ALT W" },
        { 96, 196, "WORLD MAP" }, { 24, 224, "ENTER" }, { 96, 224, "CHAT" }, { 24, 252, "ESCAPE" },
        { 96, 252, "MENU" } };
    return samplepaint::LabelledPanel(kPictureWidth, kPictureHeight, 0xE8E0C8, kLabels);
}

// The guild tips beside the install: tips end at a "#", each line of a tip on a line of its own.
constexpr const char* kGuildTips = "How to found a guild:\r\n"
                                   "Carry a guild founding stone and type the guild's name in the guild window.\r\n"
                                   "#Guild positions:\r\n"
                                   "The master names up to twenty positions and gives each its rights and its tax "
                                   "on the members' experience.\r\n"
                                   "#Allies and enemies:\r\n"
                                   "A guild keeps up to three allies. Enemy guilds can be fought anywhere in the "
                                   "siege fields.\r\n#";

} // namespace

void AddSampleTips(CSampleFiles& files)
{
    files.AddDiskText("System/tipbox.lua", kTipScript);
    files.AddDiskText("GuildTip.txt", kGuildTips);
    AddInterfaceBmp(files, "tipbox\\sample_tip_field.bmp", kPictureWidth, kPictureHeight, FieldPicture());
    AddInterfaceBmp(files, "tipbox\\sample_tip_keys.bmp", kPictureWidth, kPictureHeight, KeysPicture());
}
