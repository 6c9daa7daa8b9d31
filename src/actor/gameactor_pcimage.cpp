#include "actor/gameactor.h"

#include "actor/actorhost.h"
#include "actor/hallupc.h"
#include "actor/pc.h"
#include "world/world.h"

#include <memory>

CGameObject* CGameActor::MakePcImage(const SPcImageRecord& record)
{
    CWorld* world = HostWorld();
    if (!world) {
        return nullptr;
    }
    // The look is built on a character of its own, which is gone right after: the copy keeps
    // its source by object id and finds none, so it never takes over a source's shrinking.
    CPc look;
    look.SetSex(record.sex);
    look.SetJob(record.job);
    look.SetHead(record.head);
    look.UpdateImfName();
    look.SetBodyPalette(record.bodyPalette);
    look.SetHeadPalette(record.headPalette);
    look.SetCostume(record.costume, 0);
    auto copy = std::make_unique<CHalluPC>(look);
    copy->m_pos = record.position;
    copy->SetColor(record.alpha, 255, 255, 255);
    return world->AddObject(std::move(copy));
}
