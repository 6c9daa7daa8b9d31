#pragma once

#include "resource/errorbox.h"
#include "resource/resmgr.h"
#include "state/displaysettings.h"
#include "support/tempinstallroot.h"
#include "texturefixture.h"

#include <string>
#include <vector>

// The sprite, palette and action types registered with the process's resource manager (the
// action loader asks it for its sprite), a temporary install root for the files, headless
// textures, and the error boxes and chat lines recorded. Everything is unloaded and the
// halving settings cleared at the end.
class SpriteResources : public HeadlessTextures {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a file below the data folder ("sprite/a.spr").
    void WriteData(const std::string& relative, const std::vector<std::uint8_t>& bytes) const;
    template <class T> T* Get(const std::string& name) { return InstanceCResMgr().GetAs<T>(name); }

    static std::vector<std::string> s_boxes;
    static std::vector<std::string> s_chat;
    TempInstallRoot m_root;
};
