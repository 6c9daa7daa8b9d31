/*
 * Tests the helpers that name and stamp screenshots: replacing characters a file name may not
 * hold, writing the date text with its optional letter code, and numbering files past those
 * already there.
 */
#include "appmode/screenshotfile.h"
#include "support/tempinstallroot.h"

#include <gtest/gtest.h>

TEST(ScreenShotFile, InvalidCharactersBecomeUnderscores)
{
    EXPECT_EQ(ReplaceInvalidFileNameChars("a\"b*c/d:e<f>g?h\\i|j.k"), "a_b_c_d_e_f_g_h_i_j.k");
}

TEST(ScreenShotFile, Stamp)
{
    // The two 2s are the day and the weekday; 2 January 2024 was a Tuesday.
    const plat::LocalTime time { 2024, 1, 2, 2, 3, 4, 5, 0 };
    EXPECT_EQ(FormatScreenShotStamp(time, 0, 0), "2024/01/02/Tuesday  03: 04: 05");
    EXPECT_EQ(FormatScreenShotStamp(time, 3, 150), "2024/01/02/Tuesday  03: 04: 05");
    const std::string coded = FormatScreenShotStamp(time, 0, 1050);
    // Five spaces and four letters follow the plain stamp, one letter for each digit of 1050.
    ASSERT_EQ(coded.size(), std::string("2024/01/02/Tuesday  03: 04: 05     ").size() + 4);
    const std::string code = coded.substr(coded.size() - 4);
    EXPECT_EQ(code[1], code[3]); // the two zeros
    EXPECT_NE(code[0], code[1]);
    EXPECT_NE(code[2], code[1]);
    for (char c : code) {
        EXPECT_TRUE(c >= 'A' && c <= 'Z');
    }
}

TEST(ScreenShotFile, NumbersGoOnAndSkipFilesOfEarlierRuns)
{
    TempInstallRoot root;
    CScreenShotNumbering fresh;
    EXPECT_EQ(fresh.NextFile("ScreenShot\\screen"), "ScreenShot\\screen000.jpg");
    EXPECT_EQ(fresh.NextFile("ScreenShot\\screen"), "ScreenShot\\screen001.jpg");
    root.WriteFile("ScreenShot/screenHero000.jpg", "old");
    CScreenShotNumbering numbering;
    EXPECT_EQ(numbering.NextFile("ScreenShot\\screenHero"), "ScreenShot\\screenHero001.jpg");
    // Number 001 was not written to disk, so the object itself remembers how far it got.
    EXPECT_EQ(numbering.NextFile("ScreenShot\\screenHero"), "ScreenShot\\screenHero002.jpg");
}
