/*
 * Feeds raw item packets to the client's handlers and checks what they leave behind: cards on worn
 * items, the cart choice window, mail attachments and the text logs of opened packages. Each test
 * prepares the global g_clientState or the item table, delivers bytes built by hand or with
 * ByteWriter, then reads the state, the lines recorded in host.log or the files on disk. The mail
 * and log fixtures add a temporary install root, one for its message table and the other for the
 * log folder. State and tables outlive a test, so attachments and item tables are cleared again in
 * TearDown.
 */
#include "gamedata/itemtable.h"
#include "gamedata/msgstringtable.h"
#include "itempacketfixture.h"
#include "support/numberedmsgtable.h"
#include "support/tempinstallroot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

using PackageItemPacketsTest = ItemPacketFixture;

TEST_F(PackageItemPacketsTest, ACardChangeFollowsItsActionOnTheFirstWornSlot)
{
    // Location 1024 is worn in slot 8.
    struct SCase {
        std::uint8_t action;
        std::int16_t position;
        int card;
    };
    // Card place 2 starts out holding 5. Action 1 writes the packet's 4077 there, actions 2 and 3
    // empty it to 0, and action 4 leaves the 5. The last row names place 7, beyond the four cards,
    // and must change nothing.
    const SCase cases[] = { { 1, 2, 4077 }, { 2, 2, 0 }, { 3, 2, 0 }, { 4, 2, 5 }, { 1, 7, 5 } };
    for (const SCase& c : cases) {
        g_clientState.ClearEquipSlots();
        SItemInfo worn = Item(5, 2101, 4, 1);
        worn.m_cards = { 1, 2, 5, 4 };
        worn.m_location = worn.m_wearLocation = 1024;
        g_clientState.m_equipSlots[8] = worn;
        ByteWriter packet;
        packet.U16(0x0A3F).I16(1024).I16(c.position).I32(4077).U8(c.action);
        DeliverPacket(packet);
        EXPECT_EQ(g_clientState.m_equipSlots[8].m_cards[2], c.card) << int(c.action) << " " << c.position;
    }
    g_clientState.ClearEquipSlots();
    // With the slots cleared, location 1024 matches no worn item, so the handler must not put a
    // card into the empty slot 8.
    ByteWriter nothingWorn;
    nothingWorn.U16(0x0A3F).I16(1024).I16(0).I32(4077).U8(1);
    DeliverPacket(nothingWorn);
    EXPECT_EQ(g_clientState.m_equipSlots[8].m_cards[0], 0);
    EXPECT_EQ(g_clientState.m_equipSlots[8].m_index, 0);
}

TEST_F(PackageItemPacketsTest, CartChoicesGoToTheirWindowOnlyWhenThereAreAny)
{
    std::string seen;
    // The list comes as an address packed into an integer argument, so its bytes are turned into
    // text during the call and nothing has to point at the buffer afterwards.
    host.onWindowMsg = [&seen](int, int, std::intptr_t list, std::intptr_t count, std::intptr_t value, std::intptr_t) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(list);
        for (std::intptr_t n = 0; n < count; ++n) {
            seen += std::to_string(bytes[n]) + " ";
        }
        seen += std::to_string(value);
    };
    // The third and fourth bytes are the length, low byte first. Length 8 covers only the header
    // and the value 9, so there are no choices and no window; length 11 leaves three bytes, 3 1 4,
    // which reach window 95 together with the 9.
    Deliver({ 0x7F, 0x09, 8, 0, 9, 0, 0, 0 });
    EXPECT_TRUE(host.log.empty());
    Deliver({ 0x7F, 0x09, 11, 0, 9, 0, 0, 0, 3, 1, 4 });
    Deliver({ 0x02, 0x0A, 0, 0 });
    EXPECT_EQ(host.log, (std::vector<std::string> { "make 95", "window 95 msg 34", "make 259" }));
    EXPECT_EQ(seen, "3 1 4 9");
}

// 0x0A05 for inventory index `index` with `count`, options (7, 0, 9, 0, 0) and value 77.
ByteWriter MailAttachResult(std::uint8_t result, std::int16_t index, std::int16_t count)
{
    ByteWriter packet;
    packet.U16(0x0A05).U8(result).I16(index).I16(count).I32(1201).U8(4).U8(1).U8(0).U8(3);
    packet.I32(4001).I32(0).I32(0).I32(0);
    // There are five option records of 5 bytes each: 7, an empty one, 9, and two more empty ones
    // from the 10 zero bytes. The gap between 7 and 9 lets a test see whether empty records are
    // skipped.
    packet.U16(7).U16(70).U8(1).U16(0).U16(0).U8(0).U16(9).U16(90).U8(2).Zeros(10);
    packet.U16(77).U8(1).I32(2);
    return packet;
}

class MailAttachPacketsTest : public ItemPacketFixture {
protected:
    void SetUp() override
    {
        ItemPacketFixture::SetUp();
        root.emplace();
        // The numbered table makes a printed line show its message number, such as m2594, so the
        // tests need not know the real text.
        LoadNumberedMsgTable(*root);
        g_clientState.ClearMailAttachments();
        g_clientState.m_itemList = { Item(5, 1201, 4, 10), Item(6, 1201, 4, 4) };
    }
    void TearDown() override
    {
        g_clientState.ClearMailAttachments();
        // The temporary root goes first, so that the table loaded next is not read while the
        // numbered one is still installed.
        root.reset();
        LoadMsgStringTable();
        ItemPacketFixture::TearDown();
    }

    // Being optional, the root can be destroyed in the middle of TearDown; a plain member would
    // live on until after the message table is loaded again.
    std::optional<TempInstallRoot> root;
};

TEST_F(MailAttachPacketsTest, AnAttachedItemJoinsItsSlotAndLeavesTheInventory)
{
    // Two pieces of inventory index 5 are already attached. The packet adds 3, giving 2 + 3 = 5 in
    // the same slot, while the inventory stack drops from 10 to 7.
    g_clientState.PutMailAttachment(Item(5, 1201, 4, 2));
    DeliverPacket(MailAttachResult(0, 5, 3));
    EXPECT_EQ(g_clientState.CountMailAttachments(), 1);
    EXPECT_EQ(g_clientState.GetMailAttachment(0).m_count, 5);
    EXPECT_EQ(g_clientState.GetItemByIndex(5).m_count, 7);
    EXPECT_EQ(g_clientState.m_mailAttachmentValue, 77);
    EXPECT_EQ(host.log, (std::vector<std::string> { "chat 64FFFF m2594" }));

    // A new index takes the next slot with every field of the packet; the options are the ones
    // whose id is not 0.
    DeliverPacket(MailAttachResult(0, 6, 4));
    const SItemInfo added = g_clientState.GetMailAttachment(1);
    EXPECT_EQ(added.m_index, 6);
    EXPECT_EQ(added.GetItemId(), 1201);
    EXPECT_EQ(added.m_itemType, 4);
    EXPECT_EQ(added.m_refineLevel, 3);
    EXPECT_EQ(added.m_cards[0], 4001);
    EXPECT_EQ(added.m_location, 2);
    EXPECT_EQ(added.m_stateB, 1);
    ASSERT_EQ(added.m_optionCount, 2);
    // Id 9 was the third record in the packet but becomes option 1, because the empty record
    // before it takes no place.
    EXPECT_EQ(added.m_options[1].m_id, 9);
    EXPECT_EQ(g_clientState.GetItemByIndex(6).m_index, 0) << "the whole stack went into the mail";
}

TEST_F(MailAttachPacketsTest, ARefusedAttachmentOnlyPrintsItsLine)
{
    // Each pair holds a result and the message it prints; a message of 0 marks a result, here 5,
    // that must print nothing.
    const std::pair<std::uint8_t, int> refusals[] = { { 1, 2630 }, { 2, 2629 }, { 3, 2697 }, { 4, 2699 }, { 5, 0 } };
    for (const auto& [result, msg] : refusals) {
        host.log.clear();
        DeliverPacket(MailAttachResult(result, 5, 3));
        const std::vector<std::string> expected
            = msg == 0 ? std::vector<std::string> {} : std::vector<std::string> { "chat 64FFFF m" + std::to_string(msg) };
        EXPECT_EQ(host.log, expected) << int(result);
    }
    // The refused packets still carried index 5, count 3 and value 77, so these checks show that a
    // nonzero result stops the handler from applying them.
    EXPECT_EQ(g_clientState.CountMailAttachments(), 0);
    EXPECT_EQ(g_clientState.GetItemByIndex(5).m_count, 10);
    EXPECT_EQ(g_clientState.m_mailAttachmentValue, 0);
}

class PackageLogPacketsTest : public ItemPacketFixture {
protected:
    void SetUp() override
    {
        ItemPacketFixture::SetUp();
        SetDefaultItemRecords();
        GetItemTable()[12000].m_identifiedName = "Gift Box";
        GetItemTable()[501].m_identifiedName = "Red Potion";
        GetItemTable()[502].m_identifiedName = "Orange Potion";
        GetItemTable()[666].m_identifiedName = "..\\up/../Box:*";
        // The date is fixed because it becomes part of each file name, without leading zeros:
        // (2026_3_7).
        clock.SetLocalTime(plat::LocalTime { 2026, 3, 7 });
    }
    void TearDown() override
    {
        ClearItemTables();
        ItemPacketFixture::TearDown();
    }
    // 0x0A31 of the package with (item id, value, count) records.
    static ByteWriter Contents(std::int32_t package, std::initializer_list<std::tuple<std::int32_t, std::uint16_t, std::int32_t>> records)
    {
        ByteWriter body;
        body.I32(package);
        for (const auto& [itemId, value, count] : records) {
            body.I32(itemId).U16(value).I32(count);
        }
        return ListPacket(0x0A31, body);
    }
    std::vector<std::string> LogFiles() const
    {
        std::vector<std::string> names;
        // The iterator throws when the folder does not exist, so this may only be called once the
        // folder has been made. Its order is unspecified, hence the sort below.
        for (const auto& entry : std::filesystem::directory_iterator(root.Path() / "PackageItemTest")) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string LogText(const std::string& name) const
    {
        // Binary mode keeps line ends as they are on disk, so the comparison is exact to the byte.
        std::ifstream file(root.Path() / "PackageItemTest" / name, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

    const TempInstallRoot root;
};

const std::string kPackageLogStart = "============================START============================\n";
const std::string kPackageLogEnd = "============================END============================\n";

TEST_F(PackageLogPacketsTest, EachOpenedPackageGetsItsOwnDatedLog)
{
    // The value beside each count is unsigned: its top bit is no sign.
    DeliverPacket(Contents(12000, { { 501, 3, 2000000000 }, { 502, 0xFFFF, 2000000000 } }));
    // Nothing but the id and the length: no record.
    DeliverPacket(Contents(12000, {}));
    // The second package of the same name and day gets the suffix _1 instead of adding to the
    // first file. In the sorted list the dot comes before the underscore, so the plain name is
    // first.
    EXPECT_EQ(LogFiles(), (std::vector<std::string> { "Gift Box(2026_3_7).txt", "Gift Box(2026_3_7)_1.txt" }));
    // The total of 4000000000 is above 2147483647, so a sum kept in a signed 32-bit integer would
    // not print correctly.
    EXPECT_EQ(LogText("Gift Box(2026_3_7).txt"),
        kPackageLogStart + "Red Potion\t\t\t2000000000\t(3)\nOrange Potion\t\t\t2000000000\t(65535)\n" + kPackageLogEnd
            + "Unpacked 4000000000 Packages\n");
    EXPECT_EQ(LogText("Gift Box(2026_3_7)_1.txt"), kPackageLogStart + kPackageLogEnd + "Unpacked 0 Packages\n");
    EXPECT_TRUE(host.log.empty());
}

// The name from the item table becomes one plain file name inside the folder, and a name
// already taken by a link is never written through.
TEST_F(PackageLogPacketsTest, ThePackageNameStaysOneFileInsideTheFolder)
{
    root.MakeFolder("PackageItemTest");
    // The link's target does not exist. Opening the taken name for writing would create
    // target.txt, which is what the check after the deliveries looks for.
    std::filesystem::create_symlink(root.Path() / "target.txt", root.Path() / "PackageItemTest" / "Gift Box(2026_3_7).txt");
    DeliverPacket(Contents(12000, { { 501, 0, 1 } }));
    DeliverPacket(Contents(666, { { 501, 0, 1 } }));
    EXPECT_FALSE(std::filesystem::exists(root.Path() / "target.txt"));
    const std::vector<std::string> files = LogFiles();
    // The three entries are the link itself, the _1 file that avoided it and the file of package
    // 666, whose name sorts before the two starting with G.
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files[2], "Gift Box(2026_3_7)_1.txt");
    EXPECT_EQ(files[0].find_first_of("/\\:*"), std::string::npos) << files[0];
    // The date and extension, "(2026_3_7).txt", are 14 characters long, so finding them at size
    // minus 14 means the name ends with them.
    EXPECT_EQ(files[0].rfind("(2026_3_7).txt"), files[0].size() - 14) << files[0];
    // The root holds only the log folder, so the parent steps in the name of package 666 put no
    // file beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root.Path()), std::filesystem::directory_iterator()), 1);
}

TEST_F(PackageLogPacketsTest, AFolderOrNameThatTakesNoFileGivesUpSilently)
{
    root.WriteFile("PackageItemTest", "a file where the folder should be");
    DeliverPacket(Contents(12000, { { 501, 0, 1 } }));
    std::filesystem::remove(root.Path() / "PackageItemTest");
    // Too long for a file name of the disk.
    GetItemTable()[12000].m_identifiedName = std::string(300, 'x');
    DeliverPacket(Contents(12000, { { 501, 0, 1 } }));
    // LogFiles would throw without a folder, so this also shows that the second package made the
    // folder before its file name failed.
    EXPECT_TRUE(LogFiles().empty());
    EXPECT_TRUE(host.log.empty());
}

} // namespace
