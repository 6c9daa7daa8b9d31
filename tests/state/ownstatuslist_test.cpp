/*
 * Checks that showing a status icon leaves a single entry without a duration however often it is
 * repeated, and that hiding it removes each entry with its id and no other.
 */
#include "state/ownstatuslist.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

constexpr std::uint32_t kIcon = 695;

std::size_t EntriesOf(const COwnStatusList& list, std::uint32_t id)
{
    return static_cast<std::size_t>(
        std::ranges::count_if(list.Entries(), [id](const SOwnStatusEntry& entry) { return entry.id == id; }));
}

TEST(OwnStatusListIcon, ShowingKeepsOneEntryWithNoDurationAndHidingRemovesEveryOne)
{
    COwnStatusList list;
    list.Add(10, 0, 5000, 5000, 100);
    list.SetIconShown(kIcon, true, 200);
    list.SetIconShown(kIcon, true, 300);
    ASSERT_EQ(EntriesOf(list, kIcon), 1u);
    const SOwnStatusEntry& icon = list.Entries().back();
    EXPECT_EQ(icon.key, 0u);
    EXPECT_EQ(icon.totalMs, 0u);
    EXPECT_EQ(icon.remainingMs, 0u);
    EXPECT_EQ(icon.value, 0);

    // This goes in by the ordinary path under the icon's id, and hiding must clear it as well.
    list.Add(kIcon, 0, 0, 0, 400);
    list.SetIconShown(kIcon, false, 500);
    EXPECT_EQ(EntriesOf(list, kIcon), 0u);
    EXPECT_EQ(EntriesOf(list, 10), 1u) << "hiding an icon leaves the other statuses";
    // Hiding an icon that is not shown changes nothing.
    list.SetIconShown(kIcon, false, 600);
    EXPECT_EQ(list.Entries().size(), 1u);
}

} // namespace
