/*
 * Loads an action file into a CActRes and answers look-ups by index. Load parses into a local
 * SActFile and moves its parts into the members only after success. CSpriteSizes is handed to the
 * parser as a callback and brings in the sprite file only if a clip needs an image size.
 */
#include "3dlib/actres.h"

#include "3dlib/actfile.h"
#include "3dlib/filebytes.h"
#include "3dlib/sprres.h"
#include "resource/errorbox.h"
#include "resource/resmgr.h"

#include <algorithm>
#include <functional>

namespace {

constexpr std::string_view kActExtension = ".act";

// Image sizes from the sprite file that belongs to an action file: fetched once, on the first
// clip that needs it, so a missing sprite file is looked for (and reported) once per load.
class CSpriteSizes {
public:
    explicit CSpriteSizes(const std::string& actName)
    {
        // The last four characters are replaced, so "sprite\a.act" gives "sprite\a.spr"; a shorter
        // name leaves m_name empty, and the size look-ups then answer false.
        if (actName.size() >= kActExtension.size()) {
            m_name = actName.substr(0, actName.size() - kActExtension.size()) + ".spr";
        }
    }

    bool operator()(std::int32_t kind, std::int32_t index, std::int32_t& width, std::int32_t& height)
    {
        if (!m_fetched) {
            // Set before the fetch, so a sprite that comes back null is not asked for again by the
            // next clip.
            m_fetched = true;
            m_sprite = m_name.empty() ? nullptr : InstanceCResMgr().GetAs<CSprRes>(m_name);
        }
        const CSprImg* image = m_sprite ? m_sprite->GetImage(kind, index) : nullptr;
        if (!image) {
            return false;
        }
        width = image->FullWidth();
        height = image->FullHeight();
        return true;
    }

private:
    std::string m_name;
    bool m_fetched = false;
    CSprRes* m_sprite = nullptr;
};

} // namespace

CActRes::CActRes() = default;
CActRes::~CActRes() = default;

bool CActRes::Load(const std::string& fullName)
{
    CFile file;
    if (!file.Open(fullName, CFile::kModeRead)) {
        ShowErrorBox("Cannot find File : " + fullName);
        return false;
    }
    CSpriteSizes spriteSizes(fullName);
    SActFile act;
    // std::ref makes the callback use this spriteSizes object instead of a copy held in the
    // std::function.
    switch (ReadActFile(FileBytes(file), std::ref(spriteSizes), act)) {
    case EActReadResult::Ok:
        break;
    case EActReadResult::UnsupportedVersion:
        ShowErrorBox("Unsupported Version. Content may be corrupted");
        return false;
    case EActReadResult::IllegalFormat:
    case EActReadResult::Malformed:
        ShowErrorBox("Illegal file format");
        ShowErrorBox(fullName);
        return false;
    }
    m_actions = std::move(act.actions);
    m_maxClipCount = act.maxClipCount;
    m_eventNames = std::move(act.eventNames);
    m_delays = std::move(act.delays);
    return true;
}

void CActRes::Reset()
{
    m_actions.clear();
    m_eventNames.clear();
}

const std::vector<CMotion>& CActRes::EmptyAction()
{
    // Static, so the reference handed out stays valid after the call.
    static const std::vector<CMotion> empty;
    return empty;
}

float CActRes::GetDelay(int action) const
{
    if (action < 0 || std::size_t(action) >= m_delays.size()) {
        return actfile::kDefaultDelay;
    }
    return m_delays[std::size_t(action)];
}

const std::string& CActRes::GetEventName(int id) const
{
    static const std::string empty;
    if (id < 0 || std::size_t(id) >= m_eventNames.size()) {
        return empty;
    }
    return m_eventNames[std::size_t(id)];
}

void CActRes::SetActionCount(int n)
{
    Reset();
    const std::size_t count = std::size_t(std::max(n, 0));
    m_actions.resize(count);
    // Reset leaves the delays, so going from 5 actions to 3 keeps the first three.
    m_delays.resize(count, actfile::kDefaultDelay);
}
