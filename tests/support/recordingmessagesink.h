#pragma once

#include "platform/msgbox.h"

#include <deque>
#include <mutex>
#include <string>
#include <vector>

// A message-box sink for tests: records every box it is asked to show and answers from a
// queue of scripted answers (the box's default answer once the queue is empty), so no test
// ever waits for a button. Install it through ScopedMessageSink.
class RecordingMessageSink final : public plat::MessageSink {
public:
    struct Box {
        std::string caption; // code-page bytes as the caller gave them
        std::string text;
        plat::MessageStyle style;
    };

    void QueueAnswer(plat::MessageResult answer)
    {
        std::lock_guard lock(m_mutex);
        m_answers.push_back(answer);
    }

    std::vector<Box> Boxes() const
    {
        std::lock_guard lock(m_mutex);
        return m_boxes;
    }

    // The boxes asked for while boxes were barred: answered unseen, but asked all the same.
    std::vector<Box> BarredBoxes() const
    {
        std::lock_guard lock(m_mutex);
        return m_barred;
    }

    void Barred(std::string_view caption, std::string_view text, plat::MessageStyle style) override
    {
        std::lock_guard lock(m_mutex);
        m_barred.push_back(Box{std::string(caption), std::string(text), style});
    }

    plat::MessageResult Show(std::string_view caption, std::string_view text, plat::MessageStyle style) override
    {
        std::lock_guard lock(m_mutex);
        m_boxes.push_back(Box{std::string(caption), std::string(text), style});
        if (m_answers.empty()) {
            return plat::DefaultAnswer(style);
        }
        const plat::MessageResult answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<Box> m_boxes;
    std::vector<Box> m_barred;
    std::deque<plat::MessageResult> m_answers;
};

// Routes every message box to a sink for one test's scope, with the calling thread as the
// thread that shows boxes, and goes back to the start-up back-end after.
class ScopedMessageSink {
public:
    explicit ScopedMessageSink(plat::MessageSink& sink) { plat::InstallMessageSink(&sink); }
    ~ScopedMessageSink() { plat::InstallMessageSink(nullptr); }
    ScopedMessageSink(const ScopedMessageSink&) = delete;
    ScopedMessageSink& operator=(const ScopedMessageSink&) = delete;
};
