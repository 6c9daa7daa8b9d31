#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

// The thread that fades the music: it runs one step at once and then one every kStepMs of the
// program clock, at most kMaxRounds steps, until a step answers false or it is stopped. A stop
// wakes the thread at once and joins it, so a fade never outlives its owner and two fades
// never run together. Owned by the sound manager; Start and Stop belong to the main thread.
class CBgmFader {
public:
    static constexpr unsigned kStepMs = 10;
    static constexpr int kMaxRounds = 1000;

    // One step of a fade; false when the fade has reached its end. Runs on the fade thread.
    using Step = std::function<bool()>;

    CBgmFader() = default;
    ~CBgmFader();
    CBgmFader(const CBgmFader&) = delete;
    CBgmFader& operator=(const CBgmFader&) = delete;

    // Stops the running fade (see Stop), then starts `step` on a new thread.
    void Start(Step step);
    // Asks the running fade to stop and waits for its thread to end; nothing when none runs.
    void Stop();

private:
    void Run(const Step& step, std::uint32_t startMs);

    std::thread m_thread;
    std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_stop = false;
};
