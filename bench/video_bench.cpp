// The video runtime's cost, on the sample set's clip (128 x 96, 12 frames a second).
//
// DecodeAndUploadAgainstLibavcodec: one frame of the clip a run as the game plays it (the
// player's step on a clock moved on one frame, the frame converted to 32-bit pixels and
// uploaded into a texture of the headless device), against libavformat and libavcodec alone
// decoding the same frame from the same bytes in memory, in the same loop. `ratio` is the
// bare decode's time over ours; goal: our wrapper adds under 20 % to the decode (ratio of at
// least 0.83). DecodeAgainstLibavcodec: the same with the decode alone, no copy, no upload.
//
// MapFrameWithTheScreen: frames of the sample field on the headless device, on a clock moved
// 1/60 s a frame, with its video screen playing (the clip decoded when a frame is due, copied
// into its texture, its sound decoded and resampled onto a stream of a silent output) against
// the same frames without the video runtime's screens (the board shows a blank texture).
// Median, mean and longest frame of 300 each, in this thread's CPU milliseconds, and the mean
// added as a share of the 16.7 ms frame.
#include "3dlib/3ddevice.h"
#include "3dlib/renderer.h"
#include "3dlib/texmgr.h"
#include "3dlib/texture.h"
#include "3dlib/trigtables.h"
#include "app/resourcetypes.h"
#include "app/teximagehooks.h"
#include "framecost.h"
#include "pairedratio.h"
#include "platform/audio_null.h"
#include "platform/clock.h"
#include "platform/libavptr.h"
#include "platform/msgbox.h"
#include "platform/video/videoruntime.h"
#include "platform/video/videosource.h"
#include "resource/filemgr.h"
#include "resource/resmgr.h"
#include "samplefiles.h"
#include "samplemanifest.h"
#include "samplemap.h"
#include "samplevideo.h"
#include "support/headlessrenderer.h"
#include "support/manualclock.h"
#include "support/membufferfile.h"
#include "support/tempinstallroot.h"
#include "threadtime.h"
#include "world/videoplayer.h"
#include "world/videoscreenlist.h"
#include "world/view.h"
#include "world/world.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <vector>

namespace {

constexpr int kMapFrames = 300;
constexpr std::uint32_t kGameFrameMs = 17;
constexpr double kFrameBudgetMs = 1000.0 / 60.0;

// The bare libraries decoding the clip from memory (read through the runtime's own reading
// context, the same for both sides), one picture a call, from the start again at its end; sound
// packets are read and dropped.
class CBareDecode {
public:
    explicit CBareDecode(const std::vector<std::uint8_t>& bytes)
        : m_source(plat::VideoSource::FromMemory(bytes))
        , m_io(m_source->OpenIo())
    {
        m_format = avformat_alloc_context();
        m_format->pb = m_io;
        m_format->flags |= AVFMT_FLAG_CUSTOM_IO;
        const AVCodec* codec = nullptr;
        if (avformat_open_input(&m_format, "", nullptr, nullptr) < 0
            || (m_video = av_find_best_stream(m_format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0)) < 0) {
            return;
        }
        int opened = 0;
        m_decoder = plat::OpenDecoder(*codec, *m_format->streams[m_video]->codecpar, 0, opened);
        m_packet.reset(av_packet_alloc());
        m_frame.reset(av_frame_alloc());
        m_ready = m_decoder != nullptr;
    }
    ~CBareDecode()
    {
        avformat_close_input(&m_format);
        plat::VideoSource::FreeIo(m_io);
    }
    CBareDecode(const CBareDecode&) = delete;
    CBareDecode& operator=(const CBareDecode&) = delete;

    bool Ready() const { return m_ready; }

    bool NextPicture()
    {
        while (av_read_frame(m_format, m_packet.get()) >= 0 || Rewound()) {
            const bool picture = m_packet->stream_index == m_video
                && avcodec_send_packet(m_decoder.get(), m_packet.get()) == 0
                && avcodec_receive_frame(m_decoder.get(), m_frame.get()) == 0;
            av_packet_unref(m_packet.get());
            if (picture) {
                return true;
            }
        }
        return false;
    }

private:
    bool Rewound()
    {
        avcodec_flush_buffers(m_decoder.get());
        return av_seek_frame(m_format, m_video, 0, AVSEEK_FLAG_BACKWARD) >= 0
            && av_read_frame(m_format, m_packet.get()) >= 0;
    }

    std::unique_ptr<plat::VideoSource> m_source;
    AVIOContext* m_io = nullptr;
    AVFormatContext* m_format = nullptr;
    plat::LibavDecoderPtr m_decoder;
    plat::LibavPacketPtr m_packet;
    plat::LibavFramePtr m_frame;
    int m_video = -1;
    bool m_ready = false;
};

// The headless device, the sample field and the clip in the archives, the program's texture
// hooks, a clock the benchmarks move, and a silent sound output for the clip's track.
struct SVideoBench {
    ManualClock clock { 1000 };
    SHeadlessRenderer made;
    TempInstallRoot root;
    std::vector<std::uint8_t> clip = MakeSampleClip();
    plat::NullAudio audio { plat::AudioConfig {} };
    std::unique_ptr<plat::VideoRuntime> runtime = plat::CreateLibavVideoRuntime([this] { return audio.OpenStream(); });
    bool ready = false;

    SVideoBench()
    {
        plat::InstallClock(&clock);
        plat::StartMessageBoxes(plat::MessageBackend::Headless);
        BuildTrigTables();
        made = MakeHeadlessRenderer(1024, 768);
        if (!made.renderer) {
            return;
        }
        CanModulateAlphaAddColor = 1;
        CSampleFiles files;
        const SSampleManifest manifest;
        AddSampleMap(files, manifest);
        AddSampleVideo(files);
        CFileMgr::AddArchive(std::make_unique<MemBufferFile>(files.BuildArchive()));
        root.WriteFile("movie/clip.bik", std::string_view(reinterpret_cast<const char*>(clip.data()), clip.size()));
        RegisterResourceTypes(InstanceCResMgr());
        InstanceCResMgr().ErrorSink().SetChatLine([](const std::string&, std::uint32_t) {});
        InstallTexImageHooks();
        plat::InstallVideoRuntime(runtime.get());
        ready = true;
    }
};

SVideoBench& Bench()
{
    static SVideoBench bench;
    return bench;
}

// Our side: the player's step when the next clip frame is due and, with `upload`, the copy into
// the texture. The sound track is not decoded here, as the bare decode does not decode it.
void BM_Ours(benchmark::State& state, bool upload)
{
    SVideoBench& bench = Bench();
    const std::unique_ptr<plat::VideoRuntime> silent = plat::CreateLibavVideoRuntime({});
    plat::InstallVideoRuntime(silent.get());
    CBareDecode bare(bench.clip);
    std::unique_ptr<CTexture> texture = g_TexMgr.CreateTexture(kSampleClipWidth, kSampleClipHeight, kTexFormat8888);
    {
        CVideoPlayer player;
        if (!bench.ready || !bare.Ready() || !texture || !player.Open("movie\\clip.bik", CVideoPlayer::kLoop, false)) {
            state.SkipWithError("the device, the clip or the bare decoder could not be made");
        } else {
            // Frame n of a second is due at n x 1000 / 12 whole milliseconds from its start.
            const std::uint32_t start = bench.clock.Ms32();
            std::uint64_t shown = 0;
            CPairedRatio::Run(
                state,
                [&] {
                    bench.clock.SetMs(start + std::uint32_t(shown++ * 1000 / kSampleClipFramesPerSecond));
                    return player.Advance() && (!upload || player.CopyToTexture(texture.get()));
                },
                [&] { bare.NextPicture(); });
        }
    }
    plat::InstallVideoRuntime(bench.runtime.get());
}

void BM_DecodeAndUploadAgainstLibavcodec(benchmark::State& state)
{
    BM_Ours(state, true);
}
BENCHMARK(BM_DecodeAndUploadAgainstLibavcodec)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_DecodeAgainstLibavcodec(benchmark::State& state)
{
    BM_Ours(state, false);
}
BENCHMARK(BM_DecodeAgainstLibavcodec)->UseManualTime()->Unit(benchmark::kMicrosecond);

struct SFrameTimes {
    double median = 0;
    double mean = 0;
    double longest = 0;
};

// kMapFrames frames of the loaded field, each 1/60 s after the one before.
SFrameTimes MapFrames(CWorld& world, CView& view)
{
    std::vector<double> times;
    for (int frame = 0; frame < kMapFrames; ++frame) {
        Bench().clock.AdvanceMs(kGameFrameMs);
        const double start = ThreadMs();
        world.OnProcess();
        view.Update();
        g_Renderer->Clear(true);
        view.Render(true);
        g_Renderer->DrawScene();
        g_Renderer->Flip(false);
        times.push_back(ThreadMs() - start);
    }
    SFrameTimes result;
    result.mean = std::accumulate(times.begin(), times.end(), 0.0) / double(times.size());
    result.longest = *std::ranges::max_element(times);
    std::ranges::nth_element(times, times.begin() + std::ptrdiff_t(times.size() / 2));
    result.median = times[times.size() / 2];
    return result;
}

// The field loaded with or without its screen, kMapFrames frames of it, and the world gone.
bool FieldFrames(bool withScreen, SFrameTimes& times)
{
    if (!withScreen) {
        SetVideoScreenListFactory(nullptr);
    }
    bool loaded = false;
    {
        CWorld world;
        CView view { 1 };
        SWorldLoadHost host;
        host.worldFileName = SSampleManifest().mapName + ".rsw";
        host.startCellX = SSampleManifest().startX;
        host.startCellY = SSampleManifest().startY;
        host.allowModelThread = false;
        loaded = world.Load(host);
        if (loaded) {
            view.Reset();
            view.SetWorld(&world);
            times = MapFrames(world, view);
        }
        world.Unload();
    }
    InstanceCResMgr().UnloadAll();
    g_TexMgr.ReleaseAll();
    InstallTexImageHooks();
    return loaded;
}

void BM_MapFrameWithTheScreen(benchmark::State& state)
{
    if (!Bench().ready) {
        state.SkipWithError("the headless device could not be made");
        return;
    }
    SFrameTimes with;
    SFrameTimes without;
    for (auto _ : state) {
        if (!FieldFrames(false, without) || !FieldFrames(true, with)) {
            state.SkipWithError("the sample field did not load");
            return;
        }
        state.SetIterationTime(with.mean * kMapFrames / 1000.0);
    }
    state.counters["without_median_ms"] = without.median;
    state.counters["without_mean_ms"] = without.mean;
    state.counters["without_longest_ms"] = without.longest;
    state.counters["with_median_ms"] = with.median;
    state.counters["with_mean_ms"] = with.mean;
    state.counters["with_longest_ms"] = with.longest;
    state.counters["added_mean_ms"] = with.mean - without.mean;
    state.counters["added_share_of_16.7ms"] = (with.mean - without.mean) / kFrameBudgetMs;
}
BENCHMARK(BM_MapFrameWithTheScreen)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
