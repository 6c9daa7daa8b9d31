// Effect animations through the resource manager, with textures from a counting image hook on
// the headless device.
#include "3dlib/ezeffectres.h"

#include "resource/resmgr.h"
#include "support/bytestext.h"
#include "support/errorboxrecorder.h"
#include "support/strwriter.h"
#include "support/tempinstallroot.h"
#include "texturefixture.h"

#include <set>
#include <string>
#include <vector>

namespace {

// This list outlives each test, so SetUp empties it; otherwise names from one test would show up
// in the next.
std::vector<std::string> s_requested;
const std::uint32_t kPixels[4] = { 0xFF102030u, 0xFF102030u, 0xFF102030u, 0xFF102030u };

// Records the name before answering and accepts every request, so s_requested lists in order each
// image load that reached the hook. The same 2 x 2 picture serves all names.
bool GetImage(std::string_view name, STexImage& out)
{
    s_requested.emplace_back(name);
    out = { 2, 2, kPixels, false, const_cast<std::uint32_t*>(kPixels) };
    return true;
}

class EZeffectResTest : public HeadlessTextures {
protected:
    void SetUp() override
    {
        HeadlessTextures::SetUp();
        s_requested.clear();
        CTexMgr::SetHooks({ &GetImage, nullptr, nullptr });
        m_mgr.RegisterType("str", "texture\\effect\\", PrototypeOf<CEZeffectRes>());
    }
    void TearDown() override
    {
        // The effects must give their textures back before the base fixture is torn down. m_mgr
        // itself is destroyed only after TearDown, which would be too late.
        m_mgr.UnloadAll();
        HeadlessTextures::TearDown();
    }

    // Writes the file below the effect folder but asks for it by its bare name, since the
    // registered type adds the folder. The result is null when the load is refused, which the
    // failure test relies on.
    CEZeffectRes* Write(const std::string& name, const std::vector<std::uint8_t>& bytes)
    {
        m_root.WriteFile("data/texture/effect/" + name, AsText(bytes));
        return m_mgr.GetAs<CEZeffectRes>(name);
    }

    ErrorBoxRecorder m_boxes;
    TempInstallRoot m_root;
    CResMgr m_mgr;
};

} // namespace

TEST_F(EZeffectResTest, TexturesLoadOnFirstUseUnderTheEffectFolder)
{
    CEZeffectRes* effect = Write(
        "fx.str", StrWriter().Header(3, 24).Layer({ "a", "b.tga", "c" }, { StrWriter::SampleKeyFrame(0) }).Build());
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->GetFrameCount(), 24);
    EXPECT_EQ(effect->GetHeaderValue(), 3);
    ASSERT_EQ(effect->GetLayerCount(), 1);
    EXPECT_EQ(effect->GetLayer(0)->keyFrames.size(), 1u);
    EXPECT_TRUE(s_requested.empty()); // nothing before first use

    CTexture* a = effect->GetTexture(0, 0);
    CTexture* b = effect->GetTexture(0, 1);
    CTexture* c = effect->GetTextureIn(0, 2, "sub\\");
    // A bare name gains ".bmp", a name with an extension keeps it, and the extra folder goes
    // between "effect\" and the name.
    EXPECT_EQ(s_requested, (std::vector<std::string> { "effect\\a.bmp", "effect\\b.tga", "effect\\sub\\c.bmp" }));
    EXPECT_NE(a, &CTexture::Default());
    EXPECT_EQ(a->UseCount(), 1);
    EXPECT_EQ(b->UseCount(), 1);
    EXPECT_EQ(c->UseCount(), 1);

    // The second request is the held texture, without a new use or load.
    EXPECT_EQ(effect->GetTexture(0, 0), a);
    EXPECT_EQ(a->UseCount(), 1);
    EXPECT_EQ(s_requested.size(), 3u);
}

TEST_F(EZeffectResTest, SlotsPastTheNamesAreTheDefaultTexture)
{
    // Three names leave slots 3 to 109 unused but valid, each called "1.bmp". Slot 110 and layer 1
    // lie outside the effect and have an empty name.
    CEZeffectRes* effect = Write("fx.str", StrWriter().Layer({ "a", "b", "c" }).Build());
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->GetTextureName(0, 2), "c");
    EXPECT_EQ(effect->GetTextureName(0, 3), CEZeffectRes::kUnusedSlotName);
    EXPECT_EQ(effect->GetTextureName(0, 109), "1.bmp");
    EXPECT_EQ(effect->GetTextureName(0, 110), "");
    EXPECT_EQ(effect->GetTextureName(1, 0), "");
    // Unused slots and indexes outside the effect, negative ones included, must both end at the
    // shared default texture, so callers need no null check.
    for (const auto& [layer, index] : { std::pair { 0, 3 }, std::pair { 0, 109 }, std::pair { 0, 110 },
             std::pair { 0, -1 }, std::pair { 1, 0 }, std::pair { -1, 0 } }) {
        EXPECT_EQ(effect->GetTexture(layer, index), &CTexture::Default());
    }
    EXPECT_TRUE(s_requested.empty()); // "1.bmp" is never loaded
}

TEST_F(EZeffectResTest, UnloadingGivesEachHeldTextureBackOnce)
{
    // Both effects name "shared", and only the first also names "own", so one unload can show a
    // texture that survives next to one that goes.
    CEZeffectRes* first = Write("one.str", StrWriter().Layer({ "shared" }).Layer({ "own" }).Build());
    CEZeffectRes* second = Write("two.str", StrWriter().Layer({ "shared" }).Build());
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    CTexture* shared = first->GetTexture(0, 0);
    EXPECT_EQ(second->GetTexture(0, 0), shared);
    // After this the first effect holds two textures and the second one. The count of "shared" is
    // 2, one use for each effect.
    first->GetTexture(1, 0);
    EXPECT_EQ(shared->UseCount(), 2);

    // Takes one use from each texture the effect holds: "shared" drops from 2 to 1 and stays
    // cached, "own" drops from 1 to 0 and leaves the cache.
    m_mgr.Unload(first);
    EXPECT_EQ(shared->UseCount(), 1);
    EXPECT_EQ(g_TexMgr.Find("effect\\shared.bmp"), shared); // still used by the second
    EXPECT_EQ(g_TexMgr.Find("effect\\own.bmp"), nullptr); // unused, so deleted

    m_mgr.Unload(second);
    EXPECT_EQ(g_TexMgr.Find("effect\\shared.bmp"), nullptr);
    EXPECT_EQ(g_TexMgr.CachedCount(), 0u);
}

TEST_F(EZeffectResTest, FailuresShowTheirBoxAndLeaveNothing)
{
    EXPECT_EQ(m_mgr.GetAs<CEZeffectRes>("missing.str"), nullptr);
    EXPECT_EQ(m_boxes.Take(), (std::vector<std::string> { "Str::Cannot find File : texture\\effect\\missing.str" }));

    EXPECT_EQ(Write("old.str", StrWriter(0x93).Layer({ "a" }).Build()), nullptr);
    EXPECT_EQ(m_boxes.Take(), (std::vector<std::string> { "LoadAniClip: Version is incorrect" }));

    // A file that lies about its counts is refused without a box; the manager names it.
    EXPECT_EQ(Write("lying.str", StrWriter().Layer({ "a" }).LayerCount(61).Build()), nullptr);
    // The header claims 61 layers while data for one was written. Take has already removed the
    // earlier messages, so a box seen here could only come from this file.
    EXPECT_TRUE(m_boxes.Boxes().empty());
    // Covers all three failures above: none may leave a cache entry behind.
    EXPECT_EQ(m_mgr.CachedCount(), 0u);
}
