#pragma once

#include "3dlib/actres.h"
#include "3dlib/sprres.h"
#include "resource/resmgr.h"

#include "support/actwriter.h"
#include "support/sprwriter.h"
#include "support/tempinstallroot.h"

#include <algorithm>
#include <string>
#include <vector>

// Writes a sprite and its action under "data\sprite\" for a file stem given with "\" (the
// stems of the sprite effects): one 2 x 2 image and one action of `frames` motions of one clip
// each. Registers the sprite and action types in the process's resource manager.
inline void WriteEffectSprite(TempInstallRoot& root, std::string stem, int frames)
{
    InstanceCResMgr().RegisterType("spr", "sprite\\", PrototypeOf<CSprRes>());
    InstanceCResMgr().RegisterType("act", "sprite\\", PrototypeOf<CActRes>());
    std::replace(stem.begin(), stem.end(), '\\', '/');
    SprWriter sprite(0x201);
    sprite.AddPaletteImage(2, 2, { 1, 1, 1, 1 });
    const std::vector<std::uint8_t> spriteBytes = sprite.Build();
    root.WriteFile("data/sprite/" + stem + ".spr", std::string(spriteBytes.begin(), spriteBytes.end()));
    ActWriter action(0x205);
    std::vector<ActWriter::SMotion> motions(static_cast<std::size_t>(frames));
    for (ActWriter::SMotion& motion : motions) {
        ActWriter::SClip clip;
        clip.width = clip.height = 2;
        motion.clips.push_back(clip);
    }
    // Three actions, so the subject auras' action 2 exists too.
    action.AddAction(motions).AddAction(motions).AddAction(motions);
    root.WriteFile("data/sprite/" + stem + ".act", action.BuildString());
}
