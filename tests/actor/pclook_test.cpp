/*
 * Checks how a player character turns job, sex, items, option word and account into the sprite
 * files of its layers, and which ids it stores along the way. The tests write just the files that
 * should exist, call a setter such as SetWeapon, SetLookWithOption or SetBody, and compare the
 * resulting layer's action name. The stored id and the loaded layer are checked separately,
 * because riding and costume states update the first without loading the second. The item table
 * and client info are shared state: the fixture clears the table, while the operator test clears
 * its own list.
 */
#include "pcfixture.h"

#include "actor/actormsg.h"
#include "appbase/clientinfo.h"

#include <gtest/gtest.h>

namespace {

constexpr int kPcLookJob = 0;

class PcLookTest : public PcFixture {
protected:
    // Whether the layer holds the action file whose name contains `part` ("" for empty).
    static bool LayerIs(const CPc& pc, int layer, const std::string& part)
    {
        const std::string name = ActName(pc, layer);
        // An empty part needs its own branch, because find("") succeeds on any name and would
        // accept a filled layer.
        return part.empty() ? name.empty() : name.find(part) != std::string::npos;
    }
};

TEST_F(PcLookTest, WeaponClassMappings)
{
    struct Case {
        int weapon;
        int leftHand;
        int expected;
    };
    // A single item gives its own class, as 1201 gives 1 and 1301 gives 6. Two of the same kind
    // give 25 to 27 and mixed pairs 28 to 30, while a pair holding the unlisted 2000 gives 0.
    const Case dual[] = { { 0, 1201, 1 }, { 1101, 1301, 30 }, { 1201, 1101, 28 }, { 1301, 0, 6 }, { 2000, 1101, 0 },
        { 1101, 1101, 26 }, { 1201, 1201, 25 }, { 1201, 1301, 29 }, { 1301, 1301, 27 }, { 0, 0, 0 } };
    for (const Case& c : dual) {
        EXPECT_EQ(CPc::DualWieldClass(c.weapon, c.leftHand), c.expected) << c.weapon << " " << c.leftHand;
    }
    struct SpriteCase {
        int job;
        int weaponClass;
        int expected;
    };
    // The job decides as much as the class: class 6 becomes 1 for job 17 but stays 6 for job 12,
    // and job 0 keeps class 5 unchanged.
    const SpriteCase sprite[] = { { 2, 5, 10 }, { 17, 6, 1 }, { 12, 6, 6 }, { 12, 7, 2 }, { 6, 8, 2 }, { 0, 5, 5 } };
    for (const SpriteCase& c : sprite) {
        CPc pc;
        pc.m_job = c.job;
        EXPECT_EQ(pc.WeaponClassForSprite(c.weaponClass), c.expected) << c.job << " " << c.weaponClass;
    }
    // The key, not the job, goes into the weapon file names, so job 4046 looks for files that
    // begin with "w0_96_" and "g0_96_".
    EXPECT_EQ(CPc::WeaponJobKey(4046), 96);
    EXPECT_EQ(CPc::WeaponJobKey(12), 12);
}

TEST_F(PcLookTest, WeaponLayersByItemClassAndState)
{
    // Job 0 (key 0) draws classes 1, 2, 6, 8, 10 and 23 of its own, class 6 with glow; item 1201
    // has its own sprite.
    WriteWeapon(0, 8, -1);
    // Class 7 gets a file although job 0 does not draw it, so the empty layer expected further
    // down is due to the class and not to a missing sprite.
    WriteWeapon(0, 7, -1);
    WriteWeapon(0, 6, -1);
    WriteGlow(0, 6, -1, 0);
    WriteWeapon(0, 2, -1);
    WriteWeapon(100, 9, -1);
    WriteWeapon(0, 1, 1201);
    WriteGlow(96, 0, -1, 1);
    // The view class links an item to its weapon class: 1201 with class 1 leads to the name
    // "w0_0_1_1201".
    GetItemTable()[1201].m_viewClass = 1;
    GetItemTable()[1599].m_viewClass = 5;

    CPc pc;
    pc.SetWeaponByClass(8, 0);
    EXPECT_TRUE(LayerIs(pc, CPc::kWeapon, "w0_0_8_-1"));
    EXPECT_TRUE(LayerIs(pc, CPc::kGlow, ""));
    pc.SetWeaponByClass(6, 0);
    EXPECT_TRUE(LayerIs(pc, CPc::kWeapon, "w0_0_6_-1"));
    EXPECT_TRUE(LayerIs(pc, CPc::kGlow, "g0_0_6_-1_0"));
    // A class the job does not draw, a weapon in the left hand, or a missing sprite empty both.
    for (const auto& [weaponClass, leftHand] : { std::pair { 7, 0 }, std::pair { 6, 2101 }, std::pair { 10, 0 } }) {
        // Class 2 has a sprite, so this call fills the weapon layer first and the emptiness
        // checked afterwards is the work of the second call.
        pc.SetWeaponByClass(2, 0);
        pc.SetWeaponByClass(weaponClass, leftHand);
        EXPECT_TRUE(LayerIs(pc, CPc::kWeapon, "")) << weaponClass << " " << leftHand;
        EXPECT_TRUE(LayerIs(pc, CPc::kGlow, "")) << weaponClass << " " << leftHand;
    }
    // A class whose weapon file is missing still shows its glow.
    WriteGlow(0, 1, -1, 0);
    // The only class 1 weapon file belongs to item 1201, so the plain name with item -1 is not
    // found and just the glow written above loads.
    pc.SetWeaponByClass(1, 0);
    EXPECT_TRUE(LayerIs(pc, CPc::kWeapon, ""));
    EXPECT_TRUE(LayerIs(pc, CPc::kGlow, "g0_0_1_-1_0"));
    // Jobs 4050 to 4052 draw any class.
    pc.m_job = 4050;
    // Job 4050 has key 100, which is why the file written for class 9 carries that number.
    pc.SetWeaponByClass(9, 0);
    EXPECT_TRUE(LayerIs(pc, CPc::kWeapon, "w0_100_9_-1"));
    pc.m_job = kPcLookJob;

    pc.SetWeapon(1201, 0);
    EXPECT_TRUE(LayerIs(pc, CPc::kWeapon, "w0_0_1_1201"));
    EXPECT_EQ(pc.m_weapon, 1201);
    // Item 1599 has view class 5, which job 0 does not draw and for which no file was written, so
    // the sprite of 1201 must go.
    pc.SetWeapon(1599, 0);
    EXPECT_TRUE(LayerIs(pc, CPc::kWeapon, ""));
    pc.SetWeapon(1201, 0);
    pc.SetWeapon(0, 0);
    EXPECT_TRUE(LayerIs(pc, CPc::kWeapon, ""));
    EXPECT_TRUE(LayerIs(pc, CPc::kGlow, ""));

    // Riding keeps the layers but stores the ids.
    pc.SetWeapon(1201, 0);
    // Set only after 1201 has loaded, so the next call shows an existing layer surviving a change
    // to weapon 0.
    pc.m_riding = 1;
    pc.SetWeapon(0, 0);
    EXPECT_TRUE(LayerIs(pc, CPc::kWeapon, "w0_0_1_1201"));
    EXPECT_EQ(pc.m_weapon, 0);

    // A mounted display job shows its glow without a weapon.
    CPc mounted;
    // Key 96, class 0, item -1 and glow 1 make up the name, so the glow appears without any weapon
    // item.
    mounted.m_job = 4046;
    mounted.SetWeapon(0, 0);
    EXPECT_TRUE(LayerIs(mounted, CPc::kGlow, "g0_96_0_-1_1"));
}

TEST_F(PcLookTest, PalettesRobeShieldAndAttackSpeed)
{
    struct PaletteCase {
        int job;
        int index;
        int expected;
    };
    // Index 1 counts as a palette for job 4003 but becomes 0 for jobs 4010 and 0, whereas index 5
    // passes through unchanged.
    for (const PaletteCase& c : { PaletteCase { 4003, 1, 1 }, { 4010, 1, 0 }, { 4010, 5, 5 }, { 0, 1, 0 } }) {
        CPc pc;
        pc.m_job = c.job;
        pc.SetBodyPalette(c.index);
        EXPECT_EQ(pc.m_usePalette, c.expected) << c.job;
    }

    ASSERT_EQ(RunLua("TB_Layer_Priority = { IsHelmRobe = function(id) return id == 9 end }"), "");
    CPc pc;
    pc.SetRobe(9, 0);
    EXPECT_EQ(pc.m_robe, 9);
    EXPECT_EQ(pc.m_helmRobe, 1);
    // The flag is cleared by hand to show that setting the robe already worn returns without
    // asking the script again; a new evaluation would make it 1.
    pc.m_helmRobe = 0;
    pc.SetRobe(9, 0);
    EXPECT_EQ(pc.m_helmRobe, 0);
    // A second argument other than 0 leaves the worn robe in place, so 9 stays and 4 is not
    // stored.
    pc.SetRobe(4, 1);
    EXPECT_EQ(pc.m_robe, 9);

    WriteSprite("방패\\x.spr", RowSprite(4, 4));
    pc.m_riding = 1;
    pc.SetShield(2101);
    // As with the weapon, riding stores the shield id but loads no layer.
    EXPECT_EQ(pc.m_shield, 2101);
    EXPECT_EQ(pc.GetLayerAct(CPc::kShield), nullptr);

    pc.SetAttackSpeed(600);
    // Without a weapon the speed value has no effect and the factor stays 1.
    EXPECT_FLOAT_EQ(pc.m_speedFactor, 1.0f);
    pc.m_weapon = 11;
    pc.SetAttackSpeed(600);
    // With weapon 11 the factor is the speed over 432, here about 1.39.
    EXPECT_FLOAT_EQ(pc.m_speedFactor, 600.0f / 432.0f);
    // A speed of 0 from a packet would divide the arrow time by zero.
    pc.SetAttackSpeed(0);
    EXPECT_FLOAT_EQ(pc.m_speedFactor, 1.0f);
    EXPECT_EQ(pc.GetWeapons(), std::int64_t(11));
}

TEST_F(PcLookTest, TheLookWithAnOptionWordLeavesTheWeaponAndShieldAloneInACostumeState)
{
    WriteWeapon(0, 1, 1201);
    // A weapon file for key 26 exists too, so the empty layer in the costume rows cannot be blamed
    // on a missing sprite.
    WriteWeapon(26, 1, 1201);
    GetItemTable()[1201].m_viewClass = 1;
    GetItemTable()[2101].m_viewClass = -1;
    struct Case {
        int job;
        int option;
        int riding;
        const char* weapon; // the weapon layer's action, "" for none
    };
    // Bit 16 puts on a costume and bit 15 cancels it, which brings the weapon back in the third
    // row. In the riding row the layer is empty because nothing was loaded before.
    const Case cases[] = {
        { 0, 0, 0, "w0_0_1_1201" },
        { 0, 1 << 16, 0, "" },
        { 0, (1 << 16) | (1 << 15), 0, "w0_0_1_1201" },
        { 0, 0, 1, "" },
        // A job that equals its costume body is still in the costume state.
        { 26, 1 << 16, 0, "" },
    };
    for (const Case& c : cases) {
        CPc pc;
        pc.m_riding = c.riding;
        pc.SetLookWithOption(c.job, 1, 1, 1201, 2101, 0, 0, 0, 0, 0, c.option);
        EXPECT_TRUE(LayerIs(pc, CPc::kWeapon, c.weapon)) << c.job << " " << c.option << " " << ActName(pc, CPc::kWeapon);
        EXPECT_EQ(pc.m_weapon, 1201);
        EXPECT_EQ(pc.m_shield, 2101) << "a left-hand item of a negative view class is the shield";
    }
    // Below 2 without a costume the body palette follows the given job.
    CPc pc;
    // The body palette index is the argument before the option word. Index 0 ends up as 1 for job
    // 4003, and index 1 ends up as 0 for job 4010.
    pc.SetLookWithOption(4003, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(pc.m_usePalette, 1);
    pc.SetLookWithOption(4010, 1, 1, 0, 0, 0, 0, 0, 0, 1, 0);
    EXPECT_EQ(pc.m_usePalette, 0);
}

TEST_F(PcLookTest, TheBodyFollowsTheDisplayJobAndBecomesTheObjectsOwnSprite)
{
    WritePlayerCharacter(8, 0);
    CPc pc;
    pc.SetLook(kPcLookJob, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0);
    ASSERT_NE(pc.GetLayerAct(CPc::kBody), nullptr);
    // The base object's action and sprite must be the body layer's own resources, not merely equal
    // ones; the pointers are compared.
    EXPECT_EQ(pc.GetActRes(), pc.GetLayerAct(CPc::kBody));
    EXPECT_EQ(pc.GetSprRes(), pc.GetLayerSpr(CPc::kBody));
    EXPECT_NE(pc.GetLayerAct(CPc::kHead), nullptr);
    EXPECT_FALSE(pc.m_imfName.empty());

    // Jobs for one sex only force it.
    CPc forced;
    // The sex is set opposite to what body 19 needs, so the 1 expected next can only come from
    // SetBody, and body 20 then turns it back to 0.
    forced.m_sex = 0;
    forced.SetBody(19);
    EXPECT_EQ(forced.m_sex, 1);
    forced.SetBody(20);
    EXPECT_EQ(forced.m_sex, 0);

    // The costume words pick the display job in this order.
    struct Case {
        int option;
        int costumeFlag;
        int expected;
    };
    // The flag selects 30 when no option bit does. Bit 15 sends bit 16 back to the base job 7, the
    // same result as no costume at all.
    const Case cases[] = { { 1 << 12, 0, 22 }, { 1 << 16, 0, 26 }, { 1 << 18, 0, 27 }, { 1 << 27, 0, 28 },
        { 1 << 28, 0, 29 }, { 0, 1, 30 }, { (1 << 16) | (1 << 15), 0, 7 }, { 0, 0, 7 } };
    for (const Case& c : cases) {
        CPc look;
        look.m_baseJob = 7;
        look.m_costumeFlag = c.costumeFlag;
        EXPECT_EQ(look.LookDisplayJob(c.option), c.expected) << c.option;
    }
}

TEST_F(PcLookTest, OperatorAccountsWearTheOperatorBodyAndWeapon)
{
    // The client info is shared and handed out as const, so the list is written through a cast and
    // emptied again at the end of the test.
    const_cast<SClientInfo&>(GetClientInfo()).operatorAids = { 77, 2919549, 2919554 };
    struct Case {
        int gid;
        int sex;
        const char* body;
        const char* sword;
    };
    // Account 77 gets the first operator body, the two other ids the second, and the sex chooses
    // the folder and the suffix.
    const Case cases[] = {
        { 77, 1, "인간족\\몸통\\남\\운영자_남.Act", "인간족\\운영자\\운영자_남_검.Act" },
        { 77, 0, "인간족\\몸통\\여\\운영자_여.Act", "인간족\\운영자\\운영자_여_검.Act" },
        { 2919549, 1, "인간족\\몸통\\남\\운영자2_남.Act", "인간족\\운영자\\운영자2_남_검.Act" },
        { 2919554, 0, "인간족\\몸통\\여\\운영자2_여.Act", "인간족\\운영자\\운영자2_여_검.Act" },
    };
    // The name the resource manager keeps: below the sprite folder, the extension in lower case.
    const auto loaded = [](std::string name) { return "sprite\\" + name.replace(name.size() - 3, 3, "act"); };
    for (const Case& c : cases) {
        WriteSprite(c.body, TaggedAction(1, 1, 60));
        WriteSprite(c.sword, TaggedAction(1, 1, 61));
        CPc pc;
        pc.m_gid = c.gid;
        pc.m_sex = c.sex;
        // The requested names are replaced: no "anything.act" is written, yet the body loads the
        // operator file. For the weapon, class 1 in the requested name leads to the sword file,
        // and the glow request leaves its layer empty.
        pc.SetLayerAct(CPc::kBody, "anything.act");
        pc.SetLayerAct(CPc::kWeapon, "w0_0_1_-1.act");
        pc.SetLayerAct(CPc::kGlow, "g0_0_1_-1_0.act");
        const auto names = pc.GetLayerActNames();
        EXPECT_EQ(names[CPc::kBody], loaded(c.body)) << c.gid;
        EXPECT_EQ(names[CPc::kWeapon], loaded(c.sword)) << c.gid;
        EXPECT_EQ(pc.GetLayerAct(CPc::kGlow), nullptr);
    }
    const_cast<SClientInfo&>(GetClientInfo()).operatorAids.clear();
}

} // namespace
