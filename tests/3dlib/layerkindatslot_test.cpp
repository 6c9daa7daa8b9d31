/*
 * Checks which layer kind is drawn in each of nine slots, depending on the direction and on the
 * body and head priorities read from an image-frame file. The direction is the action minus the
 * action base and must be 0 to 7. The single-slot and whole-table functions have to agree.
 */
#include "3dlib/layerkindatslot.h"

#include "resource/imfres.h"
#include "resource/resmgr.h"
#include "support/imfwriter.h"
#include "support/tempinstallroot.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

TEST(LayerKindAtSlot, SlotOrderFollowsTheDirectionAndTheImageFrameTable)
{
    // Action 0 draws the body (layer 0) at priority 1 and the head (layer 1) at priority 0;
    // action 3 is outside the file.
    SImfFile file;
    file.layers = { { { { 1, 0, 0 } } }, { { { 0, 0, 0 } } } };
    const std::vector<std::uint8_t> bytes = WriteImfFile(1.01f, file);
    TempInstallRoot root;
    root.WriteFile("data/imf/slots.imf", std::string(bytes.begin(), bytes.end()));
    CResMgr mgr;
    mgr.RegisterType("imf", "imf\\", PrototypeOf<CImfRes>());
    const CImfRes* imf = mgr.GetAs<CImfRes>("slots.imf");
    ASSERT_NE(imf, nullptr);

    struct Case {
        int actionBase;
        int action;
        std::array<int, 9> bySlot; // slot 0 first
    };
    // Direction 3 moves kind 7 from slot 0 to slot 8 and shifts the others down by one. Actions 3
    // and 7 are not in the file, so the body and head slots give -1.
    const Case cases[] = {
        { 0, 0, { 7, 6, 5, 8, 4, 3, 2, 1, 0 } },
        { 0, 3, { 6, 5, 8, 4, 3, 2, -1, -1, 7 } },
        { 0, 7, { 7, 6, 5, 8, 4, 3, 2, -1, -1 } },
    };
    for (const Case& c : cases) {
        for (int slot = 0; slot < 9; ++slot) {
            EXPECT_EQ(GetLayerKindAtSlot(imf, slot, c.actionBase, c.action, 0), c.bySlot[std::size_t(slot)])
                << c.action << " slot " << slot;
        }
        EXPECT_EQ(GetLayerKindsBySlot(imf, c.actionBase, c.action, 0), c.bySlot) << c.action;
    }
    // 16 - 8 is direction 8, one too many, so every slot gives 9, the answer for invalid input.
    EXPECT_EQ(GetLayerKindsBySlot(imf, 8, 16, 0), (std::array<int, 9> { 9, 9, 9, 9, 9, 9, 9, 9, 9 }));
    EXPECT_EQ(GetLayerKindsBySlot(nullptr, 0, 0, 0), (std::array<int, 9> { 7, 6, 5, 8, 4, 3, 2, -1, -1 }));
    EXPECT_EQ(GetLayerKindAtSlot(imf, 9, 0, 0, 0), 9);
    EXPECT_EQ(GetLayerKindAtSlot(imf, -1, 0, 0, 0), 9);
    EXPECT_EQ(GetLayerKindAtSlot(imf, 0, 8, 16, 0), 9);
    // 7 - 8 is -1, below the first direction.
    EXPECT_EQ(GetLayerKindAtSlot(imf, 0, 8, 7, 0), 9);
    EXPECT_EQ(GetLayerKindAtSlot(nullptr, 8, 0, 0, 0), -1);
    mgr.UnloadAll();
}

} // namespace
