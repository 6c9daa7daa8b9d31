// The texture manager and textures used from the world loader's thread while the main thread
// draws, on the headless device. Run under ThreadSanitizer to show it race-free.
#include "texturefixture.h"

#include <atomic>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

namespace {

constexpr int kNames = 40;

// Every image is 8 x 8 of one colour; the loader hook counts its calls per name. The manager
// calls the hook under its lock.
int s_loadsPerName[kNames];

bool GetSolidImage(std::string_view name, STexImage& out)
{
    static const std::vector<std::uint32_t> pixels(64, 0xFF00FF00u);
    const int index = std::stoi(std::string(name.substr(1)));
    ++s_loadsPerName[index];
    out = { 8, 8, pixels.data(), false, nullptr };
    return true;
}

std::string Name(int i)
{
    return "t" + std::to_string(i);
}

} // namespace

class TextureThreads : public HeadlessTextures { };

TEST_F(TextureThreads, TheLoaderAndTheMainThreadShareTheCacheAndHandOverTextures)
{
    std::fill(std::begin(s_loadsPerName), std::end(s_loadsPerName), 0);
    CTexMgr::SetHooks({ &GetSolidImage, nullptr, nullptr });

    std::mutex handOverMutex;
    std::deque<std::unique_ptr<CTexture>> handedOver;
    std::atomic<bool> loaderDone { false };
    CTexture* loaderSeen[kNames] = {};

    std::thread loader([&] {
        for (int i = 0; i < kNames; ++i) {
            loaderSeen[i] = g_TexMgr.GetTexture(Name(i), false, false);
            // A texture of its own, made and filled here, then handed to the main thread.
            auto own = g_TexMgr.CreateTexture(4, 4, kTexFormat8888);
            const std::vector<std::uint32_t> pixels(16, 0xFF000000u | std::uint32_t(i));
            own->Update(0, 0, 4, 4, pixels.data(), false, 0);
            std::lock_guard guard(handOverMutex);
            handedOver.push_back(std::move(own));
        }
        loaderDone = true;
    });

    std::vector<std::unique_ptr<CTexture>> received;
    CTexture* mainSeen[kNames] = {};
    // The opaque quads drawn last hide those drawn first, which the screen list would leave
    // out; what is bound is the question here.
    m_renderer->SetScreenFillSaving(false);
    bool finished = false;
    while (!finished) {
        finished = loaderDone.load();
        for (int i = kNames - 1; i >= 0; --i) {
            mainSeen[i] = g_TexMgr.GetTexture(Name(i), false, false);
        }
        {
            std::lock_guard guard(handOverMutex);
            while (!handedOver.empty()) {
                received.push_back(std::move(handedOver.front()));
                handedOver.pop_front();
            }
        }
        for (const auto& texture : received) {
            texture->DrawRegion(0, 0, 4, 4, 0xFFFFFFFFu);
        }
        for (CTexture* texture : mainSeen) {
            texture->DrawStretched(0, 0, 8, 8);
        }
        ASSERT_TRUE(m_renderer->DrawScene());
    }
    loader.join();

    for (int i = 0; i < kNames; ++i) {
        EXPECT_EQ(loaderSeen[i], mainSeen[i]) << Name(i);
        EXPECT_EQ(s_loadsPerName[i], 1) << Name(i);
        EXPECT_EQ(TexelAt(*mainSeen[i], 7, 7), 0x83E0u);
    }
    ASSERT_EQ(received.size(), std::size_t(kNames));
    for (int i = 0; i < kNames; ++i) {
        EXPECT_EQ(TexelAt(*received[std::size_t(i)], 3, 3), 0xFF000000u | std::uint32_t(i));
    }
    // The last frame bound the handed-over textures' own device textures.
    bool boundAll = true;
    for (const auto& texture : received) {
        bool bound = false;
        for (const plat::DrawRecord& draw : Headless().Draws()) {
            bound = bound || draw.textures[0] == texture->DeviceTexture();
        }
        boundAll = boundAll && bound;
    }
    EXPECT_TRUE(boundAll);

    // Textures deleted on the loader's thread.
    std::thread([&] { received.clear(); }).join();
    std::thread([&] { g_TexMgr.ReleaseTexture(mainSeen[0]); }).join();
    EXPECT_EQ(g_TexMgr.Find(Name(0)), nullptr);
}

TEST_F(TextureThreads, TheMipMapSwitchMayChangeWhileTheLoaderMakesTextures)
{
    std::atomic<bool> loaderDone { false };
    std::vector<std::uint32_t> levels;
    std::thread loader([&] {
        for (int i = 0; i < 200; ++i) {
            CTexture texture(16, 16, kTexFormat8888);
            levels.push_back(texture.DeviceTexture()->Levels());
        }
        loaderDone = true;
    });
    for (bool trilinear = true; !loaderDone; trilinear = !trilinear) {
        g_3dDevice.SetTrilinearFilter(trilinear);
        g_3dDevice.UpdateMipmapFlags();
    }
    loader.join();
    for (std::uint32_t count : levels) {
        EXPECT_TRUE(count == 1 || count == 4) << count;
    }
}
