// The character sprite paths: the UI resource manager builds them; the client state passes
// on what it is asked, or the own character's values.
#include "state/clientstate.h"

#include "state/clientstatehooks.h"
#include "state/clientstatesupport.h"

namespace {

// Turns a character's job, sex and look numbers into resource names by handing them to Build
// together with one path hook. The Act and Spr methods of a pair share their hook and differ in
// the kind number alone, so a change to one usually belongs in both. The Own methods fill in
// stored values and go through the general ones. No result is kept here; a changed job or head
// shows at the next call.
constexpr int kActKind = 0;
constexpr int kSprKind = 1;

} // namespace

std::string CClientState::GetAccessoryActName(int job, int sex, int extra, int viewId) const
{
    return Build(ClientStateHooks().accessoryPath, kActKind, job, sex, extra, viewId);
}

std::string CClientState::GetAccessorySprName(int job, int sex, int extra, int viewId) const
{
    return Build(ClientStateHooks().accessoryPath, kSprKind, job, sex, extra, viewId);
}

std::string CClientState::GetBodyActName(int job, int sex, int costume, int extra) const
{
    return Build(ClientStateHooks().bodyPath, kActKind, job, sex, costume, extra);
}

std::string CClientState::GetBodySprName(int job, int sex, int costume, int extra) const
{
    return Build(ClientStateHooks().bodyPath, kSprKind, job, sex, costume, extra);
}

std::string CClientState::GetBodyNameFloat(int job, int sex, int costume, float* scale, int extra) const
{
    // This hook gets no kind number; the scale pointer is handed on without being read or checked
    // here.
    return Build(ClientStateHooks().bodyPathScaled, job, sex, costume, scale, extra);
}

std::string CClientState::GetBodyPaletteName(int job, int sex, int palette, int costume, int extra) const
{
    return Build(ClientStateHooks().bodyPalettePath, job, sex, palette, costume, extra);
}

std::string CClientState::GetHeadActName(int job, int sex, int* head) const
{
    // The head goes on as a pointer, so the hook can change the caller's number as well as read
    // it.
    return Build(ClientStateHooks().headPath, kActKind, job, sex, head);
}

std::string CClientState::GetHeadSprName(int job, int sex, int* head) const
{
    return Build(ClientStateHooks().headPath, kSprKind, job, sex, head);
}

std::string CClientState::GetOwnHeadActName()
{
    // Hands out the address of m_head itself: a number the hook writes there stays in the client
    // state. That writable pointer is why the method can't be const.
    return GetHeadActName(GetDisplayJob(), m_sex, &m_head);
}

std::string CClientState::GetOwnHeadSprName()
{
    return GetHeadSprName(GetDisplayJob(), m_sex, &m_head);
}

std::string CClientState::GetHeadPaletteName(int head, int job, int sex, int palette) const
{
    // The head comes before the job here, unlike in the other methods; all four are ints, so
    // swapped arguments would still compile.
    return Build(ClientStateHooks().headPalettePath, head, job, sex, palette);
}

std::string CClientState::GetOwnHeadPaletteName() const
{
    // Takes m_job, not the GetDisplayJob() value that the own head's act and sprite names use.
    return GetHeadPaletteName(m_head, m_job, m_sex, m_headPalette);
}

std::string CClientState::GetImfName(int job, int sex, int head) const
{
    return Build(ClientStateHooks().imfName, job, sex, head);
}

std::string CClientState::GetShieldActName(int job, int sex, int shield) const
{
    return Build(ClientStateHooks().shieldPath, kActKind, job, sex, shield);
}

std::string CClientState::GetShieldSprName(int job, int sex, int shield) const
{
    return Build(ClientStateHooks().shieldPath, kSprKind, job, sex, shield);
}
