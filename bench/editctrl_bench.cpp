// The multi-line edit control redrawn with a mail's worth of text.
//
// EditTextRedraw: UIEditCtrl3::OnDraw (background, DrawEditText: wrapping the whole text,
// the scroll bar, the visible lines, the selection, the caret) of a 300 x 140 control (ten
// visible lines) holding 40 lines of mixed Hangul and Latin text with CR LF breaks, about a
// third of them longer than the width, on the real fonts with a warm glyph cache. Argument 0:
// not focused; argument 1: focused, the first word selected and the caret behind it.
// EditTextFloor: the same visible lines, pre-wrapped, drawn with TextOut onto the same
// surface after clearing it: the least a redraw of the shown text can cost.
// The figure is microseconds per redraw; the frame budget is 16.7 ms.

#include "appbase/language.h"
#include "ui/text/uieditctrl3.h"
#include "ui/uihost.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kEditWidth = 300;
constexpr int kEditHeight = 10 * UIEditCtrl3::kDefaultLineHeight;

class BenchFocusHost final : public UIHost {
public:
    BenchFocusHost() { SetUIHost(this); }
    ~BenchFocusHost() override { SetUIHost(nullptr); }
    UIWindow* GetFocusEdit() const override { return m_focus; }
    void SetFocusEdit(UIWindow* window) override
    {
        if (m_focus) {
            m_focus->OnKillFocus();
        }
        m_focus = window;
        if (m_focus) {
            m_focus->OnSetFocus();
        }
    }

private:
    UIWindow* m_focus = nullptr;
};

std::string MailText()
{
    const std::string hangul = "\xB0\xA1\xB3\xAA\xB4\xD9\xB6\xF3\xB8\xB6\xB9\xD9\xBB\xE7\xBE\xC6";
    std::string text;
    for (int line = 0; line < 40; ++line) {
        text += "Line " + std::to_string(line) + " " + hangul;
        if (line % 3 == 0) {
            text += " a longer sentence that runs past the edge " + hangul + " of the box";
        }
        if (line + 1 < 40) {
            text += "\r\n";
        }
    }
    return text;
}

class EditScene {
public:
    explicit EditScene(bool focused)
    {
        m_language = CreateLanguage(SLanguageConfig {});
        g_Language = m_language.get();
        m_parent.Create(400, 300);
        m_edit = new UIEditCtrl3;
        m_edit->Create(kEditWidth, kEditHeight);
        m_parent.AddChild(m_edit);
        const std::string text = MailText();
        m_edit->SetMaxLength(int(text.size()));
        m_edit->SetText(text);
        if (focused) {
            m_host.SetFocusEdit(m_edit);
            m_language->SetSelection(0, 6);
        }
        m_edit->OnDraw(); // lines made, glyphs rendered
    }
    ~EditScene()
    {
        m_host.SetFocusEdit(nullptr);
        m_language->AttachWindow(nullptr);
        g_Language = nullptr;
    }
    UIEditCtrl3& Edit() { return *m_edit; }

private:
    BenchFocusHost m_host;
    std::unique_ptr<CLanguage> m_language;
    UIWindow m_parent;
    UIEditCtrl3* m_edit = nullptr;
};

void EditTextRedraw(benchmark::State& state)
{
    EditScene scene(state.range(0) != 0);
    for (auto _ : state) {
        scene.Edit().OnDraw();
        benchmark::ClobberMemory();
    }
    state.counters["lines"] = double(scene.Edit().GetLines().size());
    state.SetLabel(state.range(0) != 0 ? "focused, selection and caret" : "not focused");
}

// Draws the lines it is given the way the control draws its visible lines.
class LinePainter final : public UIWindow {
public:
    void Paint(const std::vector<std::string>& lines)
    {
        ClearDC(0xFF000000u);
        int y = 0;
        for (const std::string& line : lines) {
            TextOut(3, y, line, 0, 0, 12, 0x00FFFFFF);
            y += UIEditCtrl3::kDefaultLineHeight;
        }
    }
};

void EditTextFloor(benchmark::State& state)
{
    EditScene scene(false);
    const std::vector<std::string>& all = scene.Edit().GetLines();
    const std::vector<std::string> shown(all.begin(), all.begin() + std::min<std::ptrdiff_t>(10, std::ssize(all)));
    LinePainter painter;
    painter.Create(kEditWidth, kEditHeight);
    for (auto _ : state) {
        painter.Paint(shown);
        benchmark::ClobberMemory();
    }
}

} // namespace

BENCHMARK(EditTextRedraw)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(EditTextFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
