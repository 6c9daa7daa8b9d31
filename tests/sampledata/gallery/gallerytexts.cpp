#include "gallerytexts.h"
#include "galleryreport.h"

#include "3dlib/dcbitmap.h"
#include "gamedata/msgstringtable.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/window/uitextbackend.h"
#include "ui/window/uiwindow.h"

#include <memory>
#include <string_view>
#include <utility>

namespace {

std::vector<SGalleryText> s_texts;

class CRecordingTextJob final : public UITextBackend {
public:
    CRecordingTextJob(const CDC& surface, std::unique_ptr<UITextBackend> real)
        : m_surface(&surface)
        , m_real(std::move(real))
    {
    }

    void SelectFont(int fontIndex, int size, bool bold, bool italic) override
    {
        m_font = fontIndex;
        m_size = size;
        m_bold = bold;
        m_italic = italic;
        m_real->SelectFont(fontIndex, size, bold, italic);
    }
    void SetTextColor(std::uint32_t colorRef) override
    {
        m_color = colorRef;
        m_real->SetTextColor(colorRef);
    }
    void SetBkColor(std::uint32_t colorRef) override { m_real->SetBkColor(colorRef); }
    void SetBkOpaque(bool opaque) override { m_real->SetBkOpaque(opaque); }
    void TextOut(int x, int y, std::string_view text) override
    {
        s_texts.push_back({ m_surface, x, y, std::string(text), m_color, m_font, m_size, m_bold, m_italic });
        m_real->TextOut(x, y, text);
    }
    STextSize GetTextExtent(std::string_view text) override { return m_real->GetTextExtent(text); }

private:
    const CDC* m_surface;
    std::unique_ptr<UITextBackend> m_real;
    std::uint32_t m_color = 0;
    int m_font = 0;
    int m_size = 12;
    bool m_bold = false;
    bool m_italic = false;
};

// The program's own job is what the window layer makes while no factory is set: the recording
// job steps aside for the moment it takes to make one.
std::unique_ptr<UITextBackend> MakeRecordingJob(CDC& surface)
{
    SetUITextBackend(nullptr);
    std::unique_ptr<UITextBackend> real = OpenUITextBackend(surface);
    SetUITextBackend(&MakeRecordingJob);
    return std::make_unique<CRecordingTextJob>(surface, std::move(real));
}

void CollectSurfaces(const UIWindow& window, std::map<const CDC*, const UIWindow*>& surfaces)
{
    if (window.Surface()) {
        surfaces.emplace(window.Surface(), &window);
    }
    for (const UIWindow* child : window.Children()) {
        CollectSurfaces(*child, surfaces);
    }
}

const std::multimap<std::string, int>& MessageIndex()
{
    static const std::multimap<std::string, int> index = [] {
        std::multimap<std::string, int> made;
        for (int id = 0; id < kMsgStringCount; ++id) {
            const std::string text = GetMsgStringRaw(id);
            if (!text.empty() && text.rfind("NO MSG", 0) != 0) {
                made.emplace(text, id);
            }
        }
        return made;
    }();
    return index;
}

} // namespace

CGalleryTextRecorder::CGalleryTextRecorder()
{
    s_texts.clear();
    SetUITextBackend(&MakeRecordingJob);
}

CGalleryTextRecorder::~CGalleryTextRecorder()
{
    SetUITextBackend(nullptr);
}

const std::vector<SGalleryText>& CGalleryTextRecorder::Texts() const
{
    return s_texts;
}

std::vector<SGalleryPlacedText> PlaceTexts(const std::vector<SGalleryText>& texts, const UIWindow& window)
{
    std::map<const CDC*, const UIWindow*> surfaces;
    CollectSurfaces(window, surfaces);
    std::vector<SGalleryPlacedText> placed;
    for (const SGalleryText& text : texts) {
        const auto found = surfaces.find(text.surface);
        if (found == surfaces.end()) {
            continue;
        }
        int x = 0, y = 0;
        UIWindowMgr::SumParentOffsets(found->second, x, y);
        placed.push_back({ text, x + text.x, y + text.y, ClassNameOf(*found->second) });
    }
    return placed;
}

std::vector<int> MessageIdsOf(const std::string& text)
{
    std::vector<int> ids;
    const auto [first, last] = MessageIndex().equal_range(text);
    for (auto at = first; at != last; ++at) {
        ids.push_back(at->second);
    }
    return ids;
}
