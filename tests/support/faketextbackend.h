#pragma once

#include "3dlib/textdc.h"
#include "support/realtextrecorder.h"
#include "ui/window/uitextbackend.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// One text drawn by the fake text job.
struct STextCall {
    int x = 0;
    int y = 0;
    std::string text;
    std::uint32_t color = 0;
    bool bold = false;
    bool opaque = false;
    int font = 0;
    int size = 12;
};

// A text job with fixed advances: every byte is 6 pixels wide (8 while bold), the height is
// the font size. It logs what it draws in the process-wide log.
class FakeTextBackend final : public UITextBackend {
public:
    static constexpr int kAdvance = 6;
    static constexpr int kBoldAdvance = 8;

    static std::vector<STextCall>& Log()
    {
        static std::vector<STextCall> log;
        return log;
    }
    static std::unique_ptr<UITextBackend> Make(CDC&) { return std::make_unique<FakeTextBackend>(); }

    void SelectFont(int font, int size, bool bold, bool) override
    {
        m_font = font;
        m_size = size;
        m_bold = bold;
    }
    void SetTextColor(std::uint32_t colorRef) override { m_color = colorRef; }
    void SetBkColor(std::uint32_t) override { }
    void SetBkOpaque(bool opaque) override { m_opaque = opaque; }
    void TextOut(int x, int y, std::string_view text) override
    {
        Log().push_back({ x, y, std::string(text), m_color, m_bold, m_opaque, m_font, m_size });
    }
    STextSize GetTextExtent(std::string_view text) override
    {
        return { int(text.size()) * (m_bold ? kBoldAdvance : kAdvance), m_size };
    }

private:
    int m_font = 0;
    int m_size = 12;
    bool m_bold = false;
    bool m_opaque = false;
    std::uint32_t m_color = 0;
};

// Installs the fake text job for a test.
class FakeTextScope {
public:
    FakeTextScope()
    {
        FakeTextBackend::Log().clear();
        SetUITextBackend(&FakeTextBackend::Make);
    }
    ~FakeTextScope() { SetUITextBackend(nullptr); }
    FakeTextScope(const FakeTextScope&) = delete;
    FakeTextScope& operator=(const FakeTextScope&) = delete;
};

// Installs the program's own text job, drawing and measuring in the real fonts, for a test, and
// logs what it draws in the fake job's log, emptied first.
class RealTextLogScope {
public:
    RealTextLogScope()
    {
        FakeTextBackend::Log().clear();
        RecordRealTexts([](const SRecordedText& drawn) {
            FakeTextBackend::Log().push_back(
                { drawn.x, drawn.y, drawn.text, drawn.color, drawn.bold, drawn.opaque, drawn.font, drawn.size });
        });
    }
    ~RealTextLogScope() { RecordRealTexts(nullptr); }
    RealTextLogScope(const RealTextLogScope&) = delete;
    RealTextLogScope& operator=(const RealTextLogScope&) = delete;
};
