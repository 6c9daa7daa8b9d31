#pragma once

#include "resource/worldfile.h"
#include "world/objectidlist.h"
#include "world/worldloadhost.h"
#include "world/worldtreenode.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

class C3dActor;
class C3dAttr;
class C3dGround;
class C3dWorldRes;
class CGameObject;
class CMatrix;
class IVideoScreenList;

// The world of the map the player is on: the ground, the placed models and the model tree over
// them, and every game object of the map in one object list with three look-up lists beside
// it (other actors, dropped items, ground-skill objects). The game mode makes one per map,
// loads it (Load), steps it each logic step (OnProcess), has the camera draw it, and unloads
// and deletes it when it leaves the map.
//
// Ownership: the object list owns every object (the player included); the look-up lists
// borrow. Removing an object while the step walk runs unlinks it from the look-up lists at
// once and deletes it when the walk is over, so a step may remove any object, itself too.
//
// Threads: the world lives on the main thread. Load starts one model thread that builds the
// far models nearest first into slots reserved before it starts and publishes each through
// the atomic pending count; OnProcess files the published ones into the tree. Unload and the
// destructor stop the thread and join it before touching anything it writes.
class CWorld {
public:
    // Models within this distance of the start point are built before the map is shown.
    static constexpr float kNearModelDistance = 200.0f;

    CWorld();
    virtual ~CWorld();
    CWorld(const CWorld&) = delete;
    CWorld& operator=(const CWorld&) = delete;

    // Look-ups: the first match from the front of the list, or null.
    // The player for the own account id (the client state's), else GetGameActorByAID.
    CGameObject* GetAnyActorByAID(std::uint32_t id) const;
    CGameObject* GetGameActorByAID(std::uint32_t id) const;
    CGameObject* GetItemByAID(std::uint32_t id) const;
    CGameObject* GetSkillByAID(std::uint32_t id) const;
    // The first actor with that character id and object kind 0.
    CGameObject* GetActorByCharId(std::uint32_t id) const;
    // The object with that 64-bit object id; null when it is gone.
    CGameObject* FindObject(std::uint64_t objectId) const;

    // Appends an object to the object list, and for the typed forms to its look-up list too.
    // Returns the object, which the world now owns.
    CGameObject* AddObject(std::unique_ptr<CGameObject> object);
    CGameObject* AddActor(std::unique_ptr<CGameObject> actor);
    CGameObject* AddItem(std::unique_ptr<CGameObject> item);
    CGameObject* AddSkill(std::unique_ptr<CGameObject> skill);
    // Makes the own player through the world object factory; without one there is no player.
    void CreatePlayer();
    // Unlinks the object from every list and deletes it; an object not in the list is left
    // alone.
    void RemoveObject(CGameObject* object);
    // Remove and delete the look-up list's object of that id; false when there is none.
    bool RemoveActor(std::uint32_t id);
    bool RemoveItem(std::uint32_t id);
    // A busy skill object is not deleted: its id waits in the deferred list (once) until the
    // object is no longer busy, and the answer is false.
    bool RemoveSkill(std::uint32_t id);
    // Deletes every object, empties every list, removes the registered effects and forgets
    // the weather that ran on the player.
    void ClearObjects();
    // Sends the message to the object of the 64-bit id (low and high halves); id 0 or an
    // unknown id does nothing.
    void SendMsgToObject(CGameObject* sender, std::uint32_t idLow, std::uint32_t idHigh, int message,
        std::intptr_t value1, std::intptr_t value2, std::intptr_t value3, std::intptr_t value4);

    // The actors the player marked for the homunculus; kept only while it is present.
    void MarkActor(std::uint32_t id);
    bool IsMarkedActor(std::uint32_t id) const;
    bool HasMarkedActors() const { return !m_markedActors.empty(); }
    // Without a homunculus empties the list; else drops the ids of actors no longer present.
    void PruneMarkedActors();
    void ClearRecordList() { m_markedActors.clear(); }

    // One logic step: the video screens, filing the models the thread has built, each
    // object's step (ended objects leave every list and are deleted) and the deferred skill
    // removals.
    void OnProcess();

    // Loads the map of host.worldFileName. False after one of the six load errors, whose
    // text LoadError keeps for the caller to show; what was done before the error stays.
    bool Load(const SWorldLoadHost& host);
    // The text of the last load's error; empty after a load that succeeded.
    const std::string& LoadError() const { return m_loadError; }
    // The effect and sound emitters of the current world file.
    void AddSoundAndEffectMakers();
    // Waits for the model thread, forgets the far models and sets the pending count to 0.
    void WaitForModelThread();
    // Undoes the load: thread, tree, objects, models, ground, and the resources held.
    void Unload();
    // Builds the tree over the ground and files the models built so far; heights from the
    // stored tree when the world file has one, else computed.
    void BuildModelTree();

    CGameObject* Player() const { return m_player; }
    C3dGround* Ground() const { return m_ground.get(); }
    // Gives the world a ground made elsewhere (tools and tests); Load makes its own.
    void SetGround(std::unique_ptr<C3dGround> ground);
    // Keeps a model that an object of the map shows and files it in the tree when the tree
    // exists. The placed models and the model thread are left as they are.
    void AddShownModel(std::unique_ptr<C3dActor> model);
    // Takes a shown model out of the tree and deletes it; a model the world does not keep as
    // shown is left alone.
    void RemoveShownModel(const C3dActor* model);
    // Each object of the list draws itself, front to back.
    void RenderObjects(const CMatrix& viewMatrix);
    const C3dAttr* Attr() const { return m_attr; }
    // The server changed the type of one cell of the attribute grid; false (nothing changed)
    // without a grid or outside it.
    bool SetCellType(std::int32_t column, std::int32_t row, std::int32_t type);
    SWorldTreeNode& Root() { return m_root; }
    const std::vector<CGameObject*>& Actors() const { return m_actors.Objects(); }
    const std::vector<CGameObject*>& Items() const { return m_items.Objects(); }
    const std::vector<CGameObject*>& Skills() const { return m_skills.Objects(); }
    const std::vector<std::uint32_t>& DeferredSkills() const { return m_deferredSkills; }
    // Objects of the object list, removed ones not counted.
    std::size_t ObjectCount() const;
    // The placed models filed in the tree; main thread.
    int ModelsInTree() const { return m_modelsInTree; }
    C3dActor* PlacedModel(int index) const;
    // The models the thread has built that the next step files.
    int ModelsPending() const { return m_modelsPending.load(std::memory_order_acquire); }
    bool HasModelThread() const { return m_modelThread.joinable(); }
    bool HasStoredTree() const { return !m_storedTree.empty(); }
    IVideoScreenList* VideoScreens() const { return m_videoScreens.get(); }

    // Map-kind flags, 0 or 1, set by the map-type and map-property packets; never cleared.
    std::uint32_t m_mapFlagC = 0;
    std::uint32_t m_mapFlagA = 0;
    std::uint32_t m_mapFlagB = 0;
    std::uint32_t m_mapFlagD = 0;
    // The flag a map property sets: 9 the first (A), 19 the second (B); false for any other.
    bool MapPropertyFlag(int property) const;

private:
    struct SObjectEntry {
        std::unique_ptr<CGameObject> object;
        bool removed = false;
        CObjectIdList* lookup = nullptr; // the look-up list the object is in, if any
    };
    struct SPendingModel {
        float distance = 0.0f;
        std::size_t fileIndex = 0;
        SWorldModel entry;
    };

    CGameObject* Append(std::unique_ptr<CGameObject> object, CObjectIdList* lookup);
    // Takes the entry's object out of its look-up list and the index by object id (and forgets
    // it as the player), and marks the entry removed.
    void Unlink(SObjectEntry& entry);
    // Deletes the entries marked removed, after the walk.
    void DeleteRemoved();
    // Removes and deletes the object a look-up found; false when it found none (null).
    bool RemoveListed(CGameObject* object);

    bool Fail(const char* text);
    // Builds one model instance from its entry; null when its model cannot be used.
    std::unique_ptr<C3dActor> BuildModel(const SWorldModel& entry) const;
    void ModelLoadThread();
    void FileModel(C3dActor* model);
    // Files the models the thread has published since the last call.
    void FilePendingModels();
    void ReleaseResources();

    // The entries of the list not marked removed, by object id: the effects resolve their
    // owners through it every frame, and a removal finds its entry. Declared before the list,
    // so it outlives it.
    std::unordered_map<std::uint64_t, std::list<SObjectEntry>::iterator> m_objectsById;
    std::list<SObjectEntry> m_objects;
    int m_walking = 0;
    // Entries marked removed and not yet deleted: a walk with none to delete costs nothing.
    std::size_t m_removedEntries = 0;
    CObjectIdList m_actors;
    CObjectIdList m_items;
    CObjectIdList m_skills;
    std::unique_ptr<C3dGround> m_ground;
    CGameObject* m_player = nullptr;
    C3dAttr* m_attr = nullptr; // one reference held while kept
    C3dWorldRes* m_worldRes = nullptr; // one reference held while kept
    std::string m_worldFileName;
    std::string m_loadError;

    // Slots for every model entry, reserved before the thread starts: the load fills the
    // first ones, the thread the rest in order; a slot is read only once published.
    std::vector<std::unique_ptr<C3dActor>> m_placed;
    int m_nearModels = 0;
    int m_modelsInTree = 0;
    std::atomic<int> m_modelsPending { 0 };
    std::vector<SPendingModel> m_farModels;
    // Models that objects of the map show (a trap's model), filed in the tree beside the
    // placed ones.
    std::vector<std::unique_ptr<C3dActor>> m_shownModels;
    std::thread m_modelThread;
    std::atomic<bool> m_stopModelThread { false };
    std::array<float, 3> m_lightDir {};
    std::array<float, 3> m_diffuse {};
    std::array<float, 3> m_ambient {};

    SWorldTreeNode m_root;
    std::vector<SWorldQuadBox> m_storedTree; // a copy: the resource may be freed while we live
    std::vector<std::uint32_t> m_deferredSkills;
    std::vector<std::uint32_t> m_markedActors;
    std::unique_ptr<IVideoScreenList> m_videoScreens;
};
