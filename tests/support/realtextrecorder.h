#pragma once

#include "ui/window/uitextbackend.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

class CDC;

// One text drawn in the real fonts: on which surface, where on it, its code-page bytes and the
// look selected for it (a GDI colour).
struct SRecordedText {
    const CDC* surface = nullptr;
    int x = 0;
    int y = 0;
    std::string text;
    std::uint32_t color = 0;
    int font = 0;
    int size = 12;
    bool bold = false;
    bool italic = false;
    bool opaque = false;
};

using RecordedTextSink = void (*)(const SRecordedText& text);

// A text job that draws and measures with the program's own job, in the real fonts, and hands
// every text it draws to the sink of RecordRealTexts.
class CRecordingTextJob final : public UITextBackend {
public:
    CRecordingTextJob(const CDC& surface, std::unique_ptr<UITextBackend> real)
        : m_real(std::move(real))
    {
        m_look.surface = &surface;
    }

    static RecordedTextSink& Sink()
    {
        static RecordedTextSink sink = nullptr;
        return sink;
    }
    // The program's own job is what the window layer makes while no factory is set: the
    // recording job steps aside for the moment it takes to make one.
    static std::unique_ptr<UITextBackend> Make(CDC& surface)
    {
        SetUITextBackend(nullptr);
        std::unique_ptr<UITextBackend> real = OpenUITextBackend(surface);
        SetUITextBackend(&Make);
        return std::make_unique<CRecordingTextJob>(surface, std::move(real));
    }

    void SelectFont(int font, int size, bool bold, bool italic) override
    {
        m_look.font = font;
        m_look.size = size;
        m_look.bold = bold;
        m_look.italic = italic;
        m_real->SelectFont(font, size, bold, italic);
    }
    void SetTextColor(std::uint32_t colorRef) override
    {
        m_look.color = colorRef;
        m_real->SetTextColor(colorRef);
    }
    void SetBkColor(std::uint32_t colorRef) override { m_real->SetBkColor(colorRef); }
    void SetBkOpaque(bool opaque) override
    {
        m_look.opaque = opaque;
        m_real->SetBkOpaque(opaque);
    }
    void TextOut(int x, int y, std::string_view text) override
    {
        SRecordedText drawn = m_look;
        drawn.x = x;
        drawn.y = y;
        drawn.text = std::string(text);
        if (Sink()) {
            Sink()(drawn);
        }
        m_real->TextOut(x, y, text);
    }
    STextSize GetTextExtent(std::string_view text) override { return m_real->GetTextExtent(text); }

private:
    std::unique_ptr<UITextBackend> m_real;
    SRecordedText m_look;
};

// While `sink` is set, every text job the window layer makes is a recording one that hands it
// each text drawn; null puts the program's own job back. Main thread only.
inline void RecordRealTexts(RecordedTextSink sink)
{
    CRecordingTextJob::Sink() = sink;
    SetUITextBackend(sink ? &CRecordingTextJob::Make : nullptr);
}
