#include "ui/window/uiwindowregistry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <vector>

namespace {

// The registry never touches the windows, so distinct addresses stand for them.
struct SFakeWindows {
    std::vector<char> bytes = std::vector<char>(4096);
    UIWindow* operator[](std::size_t n) { return reinterpret_cast<UIWindow*>(bytes.data() + n); }
};

// Windows come and go in any order; after each removal every other window must still be found
// through the entries moved back into the gap, and no removed serial may answer.
TEST(UIWindowRegistryTest, FindsTheLiveWindowsThroughGrowthAndRemovalsInAnyOrder)
{
    SFakeWindows windows;
    UIWindowRegistry registry;
    std::map<std::uint32_t, UIWindow*> live;
    std::mt19937 random(7);
    std::uint32_t nextSerial = 0xFFFFF000u; // the count wraps on the way, through serial 0
    for (int round = 0; round < 20000; ++round) {
        if (live.empty() || random() % 3 != 0) {
            UIWindow* window = windows[std::size_t(nextSerial) % windows.bytes.size()];
            registry.Insert(nextSerial, window);
            live[nextSerial++] = window;
        } else {
            auto gone = live.begin();
            std::advance(gone, random() % live.size());
            registry.Erase(gone->first, gone->second);
            live.erase(gone);
        }
        if (round % 997 == 0) {
            ASSERT_EQ(registry.Size(), live.size());
            for (std::uint32_t serial = 0xFFFFF000u; serial != nextSerial; ++serial) {
                const auto found = live.find(serial);
                ASSERT_EQ(registry.Find(serial), found == live.end() ? nullptr : found->second)
                    << "serial " << serial << " in round " << round;
            }
        }
    }
    for (const auto& [serial, window] : live) {
        registry.Erase(serial, window);
    }
    EXPECT_EQ(registry.Size(), 0u);
    EXPECT_EQ(registry.Find(0xFFFFF000u), nullptr);
}

// After a wrap of the serial count a new window takes a serial an old one still holds; the old
// one's removal must not take the new one's entry.
TEST(UIWindowRegistryTest, AWindowFiledAgainUnderItsSerialKeepsItWhenTheOldOneGoes)
{
    SFakeWindows windows;
    UIWindowRegistry registry;
    registry.Insert(5, windows[0]);
    registry.Insert(5, windows[1]);
    registry.Insert(6, nullptr);
    EXPECT_EQ(registry.Size(), 1u);
    registry.Erase(5, windows[0]);
    EXPECT_EQ(registry.Find(5), windows[1]);
    EXPECT_EQ(registry.Find(6), nullptr);
    registry.Erase(5, windows[1]);
    EXPECT_EQ(registry.Find(5), nullptr);
}

} // namespace
