/*
 * Keeps the sprite and action resources of an animated particle alive by reference count. The
 * setters trade the old reference for one on the newly named file, while ReleaseHeld and the
 * destructor give back what is left and null the pointers, so a destructor that runs after
 * ReleaseHeld releases nothing twice.
 */
#include "effect/spriteparticle.h"

#include "3dlib/actres.h"
#include "3dlib/sprres.h"
#include "resource/resmgr.h"

#include <string>

namespace {

// The resource of a name with one reference taken, after giving back the old one.
template <class T> T* Replace(T* old, std::string_view fileName)
{
    if (old) {
        old->Release();
    }
    // A resource of another type fails the cast and counts as not loaded.
    T* loaded = dynamic_cast<T*>(InstanceCResMgr().GetFromString(fileName));
    if (loaded) {
        loaded->AddRef();
    }
    return loaded;
}

template <class T> void GiveBack(T*& resource)
{
    if (resource) {
        resource->Release();
        resource = nullptr;
    }
}

} // namespace

CSpriteParticle::~CSpriteParticle()
{
    GiveBack(m_sprite);
    GiveBack(m_action);
}

void CSpriteParticle::ResetParticle()
{
    CParticle::ResetParticle();
    m_offset = {};
    m_spinStep = 0;
    m_frameDelay = 0;
    m_actionIndex = 0;
    m_frame = 0;
    m_playMode = 0;
}

void CSpriteParticle::ReleaseHeld()
{
    CParticle::ReleaseHeld();
    GiveBack(m_sprite);
    GiveBack(m_action);
}

void CSpriteParticle::SetSprite(std::string_view fileName)
{
    m_sprite = Replace(m_sprite, fileName);
}

void CSpriteParticle::SetAction(std::string_view fileName)
{
    m_action = Replace(m_action, fileName);
}
