/*
 * Checks that starting the skins selects the folder named in the held options and installs the
 * hooks, and that stopping them removes the manager and the hooks again.
 */
#include "app/skins.h"

#include "gamedata/gamedatahooks.h"
#include "state/clientstate.h"
#include "state/clientstatehooks.h"
#include "support/tempinstallroot.h"
#include "ui/window/skinmgr.h"

#include <gtest/gtest.h>

TEST(Skins, StartTakesTheOptionsChoiceAndStopHandsItBack)
{
    const TempInstallRoot root;
    // The folder and the option must be in place before StartSkins; as the sole skin folder, Blue
    // gets index 0.
    root.MakeFolder("skin/Blue");
    g_clientState.m_heldOptions.skinName = "Blue";
    StartSkins();
    ASSERT_NE(g_SkinMgr, nullptr);
    EXPECT_EQ(g_SkinMgr->GetCurIndex(), 0);
    ASSERT_NE(ClientStateHooks().skinName, nullptr);
    EXPECT_EQ(ClientStateHooks().skinName(), "Blue");
    ASSERT_NE(GameDataHooks().prepareCurrentSkin, nullptr);
    EXPECT_EQ(GameDataHooks().prepareCurrentSkin(), "..\\..\\skin\\Blue\\");

    g_SkinMgr->SetCurSkin(-1);
    StopSkins();
    EXPECT_EQ(g_SkinMgr, nullptr);
    EXPECT_EQ(ClientStateHooks().skinName, nullptr);
    EXPECT_EQ(ClientStateHooks().setSkinName, nullptr);
    EXPECT_EQ(GameDataHooks().prepareCurrentSkin, nullptr);
    EXPECT_EQ(g_clientState.m_heldOptions.skinName, "<Basic Skin>");
}
