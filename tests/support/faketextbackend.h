#pragma once

#include "3dlib/textdc.h"
#include "ui/window/uitextbackend.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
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

// A text job that draws and measures with the program's own job, in the real fonts, and logs
// what it draws in the fake job's log.
class LoggingRealTextBackend final : public UITextBackend {
public:
    explicit LoggingRealTextBackend(std::unique_ptr<UITextBackend> real)
        : m_real(std::move(real))
    {
    }
    // The program's own job is the one the window layer makes while no factory is set.
    static std::unique_ptr<UITextBackend> Make(CDC& surface)
    {
        SetUITextBackend(nullptr);
        std::unique_ptr<UITextBackend> real = OpenUITextBackend(surface);
        SetUITextBackend(&Make);
        return std::make_unique<LoggingRealTextBackend>(std::move(real));
    }

    void SelectFont(int font, int size, bool bold, bool italic) override
    {
        m_call.font = font;
        m_call.size = size;
        m_call.bold = bold;
        m_real->SelectFont(font, size, bold, italic);
    }
    void SetTextColor(std::uint32_t colorRef) override
    {
        m_call.color = colorRef;
        m_real->SetTextColor(colorRef);
    }
    void SetBkColor(std::uint32_t colorRef) override { m_real->SetBkColor(colorRef); }
    void SetBkOpaque(bool opaque) override
    {
        m_call.opaque = opaque;
        m_real->SetBkOpaque(opaque);
    }
    void TextOut(int x, int y, std::string_view text) override
    {
        STextCall call = m_call;
        call.x = x;
        call.y = y;
        call.text = std::string(text);
        FakeTextBackend::Log().push_back(std::move(call));
        m_real->TextOut(x, y, text);
    }
    STextSize GetTextExtent(std::string_view text) override { return m_real->GetTextExtent(text); }

private:
    std::unique_ptr<UITextBackend> m_real;
    STextCall m_call;
};

// Installs the fake text job (or another logging one) for a test, its log emptied.
class FakeTextScope {
public:
    explicit FakeTextScope(UITextBackendFactory factory = &FakeTextBackend::Make)
    {
        FakeTextBackend::Log().clear();
        SetUITextBackend(factory);
    }
    ~FakeTextScope() { SetUITextBackend(nullptr); }
    FakeTextScope(const FakeTextScope&) = delete;
    FakeTextScope& operator=(const FakeTextScope&) = delete;
};

// Installs the logging real text job for a test.
class RealTextLogScope : public FakeTextScope {
public:
    RealTextLogScope()
        : FakeTextScope(&LoggingRealTextBackend::Make)
    {
    }
};
