/*
 * Supplies the text job for a drawing surface: the registered factory makes it, or else a thin
 * adapter forwards each call to a CTextDC. The factory pointer is shared by all callers.
 */
#include "ui/window/uitextbackend.h"

#include "3dlib/dc.h"

namespace {

class UITextDC final : public UITextBackend {
public:
    explicit UITextDC(CDC& surface)
        : m_dc(surface)
    {
    }
    void SelectFont(int fontIndex, int size, bool bold, bool italic) override
    {
        m_dc.SelectFont(fontIndex, size, bold, italic);
    }
    void SetTextColor(std::uint32_t colorRef) override { m_dc.SetTextColor(colorRef); }
    void SetBkColor(std::uint32_t colorRef) override { m_dc.SetBkColor(colorRef); }
    void SetBkOpaque(bool opaque) override { m_dc.SetBkMode(opaque ? CTextDC::kOpaque : CTextDC::kTransparent); }
    void TextOut(int x, int y, std::string_view text) override { m_dc.TextOut(x, y, text); }
    STextSize GetTextExtent(std::string_view text) override { return m_dc.GetTextExtent(text); }

private:
    // Held by value, so the drawing context begins and ends with the job.
    CTextDC m_dc;
};

UITextBackendFactory g_factory = nullptr;

} // namespace

void SetUITextBackend(UITextBackendFactory factory)
{
    g_factory = factory;
}

std::unique_ptr<UITextBackend> OpenUITextBackend(CDC& surface)
{
    // Read on every call, so a new factory affects only jobs opened later.
    if (g_factory) {
        return g_factory(surface);
    }
    return std::make_unique<UITextDC>(surface);
}
