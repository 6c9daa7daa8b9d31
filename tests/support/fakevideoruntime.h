/*
 * Replaces video decoding with frames of one flat colour each, controlled by public fields that a
 * test may change while a video is open. The streams keep no settings of their own: they read
 * size, frame count and lateness from the runtime and write what happens to them back into its
 * lists, so the runtime must outlive them. A stream tracks the current frame apart from the last
 * decoded one, and copying shows the latter.
 */
#pragma once

#include "platform/video/videoruntime.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

// A video runtime for tests, installed for its lifetime: every open gives a video of
// `frames` frames of width x height whose frame n is filled with ColourOf(n), unless `refuse`
// is set (then the open fails with "refused"). The frames in `skipFrames` are late (decoded,
// then skipped); `due` false keeps every frame waiting. Opens, decodes, volumes and pauses are
// recorded; any thread may open.
class FakeVideoRuntime final : public plat::VideoRuntime {
public:
    // Frame 2 gives 0xFF020202, an opaque grey. Colours up to frame 255 are distinct greys; beyond
    // that the product carries out of the lowest byte.
    static constexpr std::uint32_t ColourOf(std::uint32_t frame) { return 0xFF000000u | frame * 0x00010101u; }

    FakeVideoRuntime() { plat::InstallVideoRuntime(this); }
    ~FakeVideoRuntime() override { plat::InstallVideoRuntime(nullptr); }
    FakeVideoRuntime(const FakeVideoRuntime&) = delete;
    FakeVideoRuntime& operator=(const FakeVideoRuntime&) = delete;

    std::unique_ptr<plat::VideoStream> OpenFile(const std::filesystem::path& path, std::string& error) override
    {
        return Open("file " + path.filename().string(), error);
    }
    std::unique_ptr<plat::VideoStream> OpenMemory(std::span<const std::uint8_t> bytes, std::string& error) override
    {
        return Open("memory " + std::string(bytes.begin(), bytes.end()), error);
    }

    // Returns a copy made under the lock, so the caller can go through it while other threads open
    // videos.
    std::vector<std::string> Opened() const
    {
        std::lock_guard guard(m_mutex);
        return m_opened;
    }

    std::uint32_t width = 4;
    std::uint32_t height = 2;
    std::uint32_t frames = 5;
    std::set<std::uint32_t> skipFrames;
    bool due = true;
    bool refuse = false;
    std::vector<std::uint32_t> decoded;
    std::vector<int> volumes;
    std::vector<bool> pauses;

private:
    class Stream final : public plat::VideoStream {
    public:
        explicit Stream(FakeVideoRuntime& runtime)
            : m_runtime(runtime)
        {
        }
        std::uint32_t Width() const override { return m_runtime.width; }
        std::uint32_t Height() const override { return m_runtime.height; }
        std::uint32_t FrameCount() const override { return m_runtime.frames; }
        std::uint32_t CurrentFrame() const override { return m_current; }
        void SetCurrentFrame(std::uint32_t frame) override { m_current = frame; }
        bool IsPaused() const override { return m_paused; }
        void Pause(bool paused) override
        {
            m_paused = paused;
            m_runtime.pauses.push_back(paused);
        }
        // True means the frame is not due yet, hence the negation.
        bool Wait() override { return !m_runtime.due; }
        void DoFrame() override
        {
            // Remembered separately because NextFrame moves m_current on, while ShouldSkip and
            // CopyToBuffer still concern the frame just decoded.
            m_shown = m_current;
            m_runtime.decoded.push_back(m_current);
        }
        bool ShouldSkip() override { return m_runtime.skipFrames.contains(m_shown); }
        // Does not wrap or stop at the frame count: after frame 5 of 5 the current frame is 6.
        void NextFrame() override { ++m_current; }
        void CopyToBuffer(std::uint32_t* pixels, std::uint32_t pitchPixels, std::uint32_t rows) override
        {
            for (std::uint32_t y = 0; y < rows && y < m_runtime.height; ++y) {
                for (std::uint32_t x = 0; x < m_runtime.width; ++x) {
                    // The pitch counts pixels, not bytes: with a pitch of 8 and a width of 4, row
                    // 1 fills elements 8 to 11 and leaves 12 to 15 alone. The pitch must be at
                    // least the width.
                    pixels[std::size_t(y) * pitchPixels + x] = ColourOf(m_shown);
                }
            }
        }
        void SetVolume(int, int volume) override { m_runtime.volumes.push_back(volume); }

    private:
        FakeVideoRuntime& m_runtime;
        // Starts at 1, so frame 0 is decoded only if a caller sets it.
        std::uint32_t m_current = 1;
        std::uint32_t m_shown = 0;
        bool m_paused = false;
    };

    std::unique_ptr<plat::VideoStream> Open(std::string what, std::string& error)
    {
        std::lock_guard guard(m_mutex);
        // Recorded before the refusal, so failed opens show up in Opened too.
        m_opened.push_back(std::move(what));
        if (refuse) {
            error = "refused";
            return nullptr;
        }
        return std::make_unique<Stream>(*this);
    }

    // Guards m_opened; the lists that the streams write to are not covered by it.
    mutable std::mutex m_mutex;
    std::vector<std::string> m_opened;
};
