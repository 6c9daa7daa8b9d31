#include "sampledialogs.h"

#include "samplefiles.h"
#include "samplepaint.h"
#include "support/bmpwriter.h"

#include <string>

namespace {

constexpr const char* kInterface = "data\\texture\\유저인터페이스\\";
// The card illustration window is 300 x 417 and draws the picture under its 17-pixel title
// bar, so the picture fills the rest of it.
constexpr int kIllustWidth = 300;
constexpr int kIllustHeight = 400;
constexpr int kIconSize = 24;
constexpr std::uint32_t kCardColour = 0xB06A2C;
// The item information window draws an item's collection picture at (10, 11) left of its text
// (from x 91) in a window at least 120 high; the cash shop puts it in its 106-pixel rows.
constexpr int kCollectionWidth = 75;
constexpr int kCollectionHeight = 100;

struct SCollectionPicture {
    const char* resourceName;
    std::uint32_t colour;
    const char* caption;
};
constexpr SCollectionPicture kCollectionPictures[] = {
    { "sample_potion", 0xC04040, "POTION" },
    { "sample_apple", 0x40B040, "APPLE" },
    { "sample_herb", 0x60A0E0, "HERB" },
    { "sample_knife", 0x30A0D0, "KNIFE" },
    { "sample_hat", 0xD0A830, "HAT" },
    { "sample_card", kCardColour, "CARD" },
    { "sample_book", 0x806040, "BOOK" },
};

// The card slots of the item information window's card row (24 x 24, the size of a card's
// icon that takes their place), in its plain and its comparison look.
struct SCardSlotPicture {
    const char* name;
    std::uint32_t colour;
};
constexpr SCardSlotPicture kCardSlotPictures[] = {
    { "empty_card_slot.bmp", 0xD8D8D8 },
    { "disable_card_slot.bmp", 0x808080 },
    { "basic_interface\\comparison_empty_card_slot.bmp", 0xC8DCC8 },
    { "basic_interface\\comparison_disable_card_slot.bmp", 0x709070 },
};

// The tips of the day: each tip its lines, a "#" after the last.
constexpr const char* kTipsOfTheDay = "Press Alt+Q to look at what you wear.\n"
                                      "A right click on an item tells you all about it.#"
                                      "The keeper by the pond sells potions and buys what you find.#"
                                      "Whisper to a friend with /w and the name.\n"
                                      "A window of its own opens for every friend you talk to.#";

// A book of two pages (19 lines a page), with a colour header for its paper.
std::string BookText()
{
    std::string text = "%F0E6C8\r\n";
    text += "The Sample Field Guide\r\n\r\n";
    for (int line = 1; line <= 20; ++line) {
        text += "Line " + std::to_string(line) + " of the guide tells of the field, the pond and the hall.\r\n";
    }
    return text;
}

} // namespace

void AddSampleDialogs(CSampleFiles& files)
{
    files.AddDiskText("tipOfTheday.txt", kTipsOfTheDay);
    files.AddArchiveText("data\\Num2CardIllustNameTable.txt", "4001#sample_card#\r\n");
    // The attack and defence of the worn sample items and where they are worn (the right hand,
    // the head), for the display of what a shop's item would change.
    files.AddArchiveText("data\\itemParamTable.txt", "1201#17#0#\r\n2220#0#5#\r\n");
    files.AddArchiveText("data\\itemSlotTable.txt", "1201#2#\r\n2220#256#\r\n");
    constexpr samplepaint::SLabel kLabels[] = { { 96, 40, "SAMPLE" }, { 112, 60, "CARD" } };
    files.AddArchive(std::string(kInterface) + "cardbmp\\sample_card.bmp",
        WriteBmp24(kIllustWidth, kIllustHeight,
            samplepaint::LabelledPanel(kIllustWidth, kIllustHeight, kCardColour, kLabels)));
    files.AddArchive(std::string(kInterface) + "item\\sample_card.bmp",
        WriteBmp24(kIconSize, kIconSize, samplepaint::CaptionedButton(kIconSize, kIconSize, kCardColour, "C")));
    files.AddArchiveText("data\\book\\7127.txt", BookText());
    for (const SCollectionPicture& picture : kCollectionPictures) {
        files.AddArchive(std::string(kInterface) + "collection\\" + picture.resourceName + ".bmp",
            WriteBmp24(kCollectionWidth, kCollectionHeight,
                samplepaint::CaptionedButton(kCollectionWidth, kCollectionHeight, picture.colour, picture.caption)));
    }
    for (const SCardSlotPicture& slot : kCardSlotPictures) {
        files.AddArchive(std::string(kInterface) + slot.name,
            WriteBmp24(kIconSize, kIconSize, samplepaint::CaptionedButton(kIconSize, kIconSize, slot.colour, "")));
    }
}
