/*
 * Enters a map and leaves it again. Load takes the world file, its attribute map and its ground in
 * that order, builds the models near the start cell on the caller's thread and leaves the far ones
 * to a loader thread. Both paths go through BuildModel and fill m_placed from the front, so the
 * built models lie there without gaps. m_modelsInTree bounds the slots handed out and filed in the
 * tree, while m_modelsPending counts what the thread has finished since. Unload starts by joining
 * that thread, which reads the light and the ground and writes m_placed.
 */
#include "world/world.h"

#include "3dlib/3dmodelres.h"
#include "3dlib/renderer.h"
#include "3dlib/texmgr.h"
#include "appbase/setupsettings.h"
#include "resource/3dattr.h"
#include "resource/3dworldres.h"
#include "resource/floattoint.h"
#include "resource/gndres.h"
#include "resource/resmgr.h"
#include "world/3dactorv1.h"
#include "world/3dactorv2.h"
#include "world/3dground15.h"
#include "world/gameobject.h"
#include "world/mapenvironment.h"
#include "world/pathfinder.h"
#include "world/videoscreenlist.h"
#include "world/worldeffecthooks.h"
#include "world/worldobjectfactory.h"

#include <algorithm>
#include <cmath>
#include <system_error>

namespace {

constexpr const char* kNoWorld = "world에 NULL값이 들어왔습니다";
constexpr const char* kNoAttrName = "attr 파일이 rsw 내에 지정되어 있지 않습니다";
constexpr const char* kNoAttr = "attr 파일 읽기에 실패";
constexpr const char* kNoGroundName = "gnd 파일이 rsw 내에 지정되어 있지 않습니다";
constexpr const char* kNoGround = "ground에 NULL이 들어왔습니다.";
constexpr const char* kOldGround = "맵이 옛 버젼입니다";

// The world name comes from a server packet: only a single component may reach the resource
// manager.
bool IsSafeWorldName(const std::string& name)
{
    // Refuses ".." anywhere in the name, so "a..rsw" fails as well as "../a.rsw".
    return !name.empty() && name.find_first_of("\\/:") == std::string::npos && name.find("..") == std::string::npos;
}

void Copy3(std::array<float, 3>& out, const float in[3])
{
    out = { in[0], in[1], in[2] };
}

} // namespace

bool CWorld::Fail(const char* text)
{
    m_loadError = text;
    return false;
}

// Gives null for a model the loader thread has built but that is not yet counted in
// m_modelsInTree, so callers do not touch slots the thread may be writing.
C3dActor* CWorld::PlacedModel(int index) const
{
    return index >= 0 && index < m_modelsInTree ? m_placed[std::size_t(index)].get() : nullptr;
}

// A loader thread of an earlier load must have been joined before this runs: the load clears
// m_placed, and assigning to a joinable std::thread ends the process. A false return leaves the
// reason in m_loadError and may leave the world file and attribute map held; ReleaseResources
// gives them back.
bool CWorld::Load(const SWorldLoadHost& host)
{
    m_loadError.clear();
    CResMgr& resources = InstanceCResMgr();
    C3dWorldRes* world = IsSafeWorldName(host.worldFileName) ? resources.GetAs<C3dWorldRes>(host.worldFileName) : nullptr;
    if (!world) {
        return Fail(kNoWorld);
    }
    m_worldFileName = host.worldFileName;
    // Loading the same world resource again keeps the reference already held; another one first
    // drops the old world file and attribute map.
    if (m_worldRes != world) {
        ReleaseResources();
        world->AddRef();
        m_worldRes = world;
    }
    m_videoScreens = CreateVideoScreenList();
    m_storedTree = world->quadTree;

    // The light has to be in place before the ground and the models are built, since both are lit
    // from these members.
    Copy3(m_lightDir, world->lightDirection);
    Copy3(m_diffuse, world->diffuse);
    Copy3(m_ambient, world->ambient);
    g_MapEnvironment.SetMapColors(m_diffuse, m_ambient);
    if (g_Renderer) {
        g_Renderer->SetDirectionalLight(m_lightDir.data(), m_diffuse.data(), m_ambient.data());
        if (world->rendererFlag) {
            g_Renderer->SetAlphaTwoPass(*world->rendererFlag);
        }
    }

    if (world->attrFileName.empty()) {
        return Fail(kNoAttrName);
    }
    C3dAttr* attr = resources.GetAs<C3dAttr>(world->attrFileName);
    if (!attr) {
        return Fail(kNoAttr);
    }
    // The new reference is taken before the old one is dropped, so when both are the same object
    // its count cannot reach zero in between.
    attr->AddRef();
    if (m_attr) {
        m_attr->Release();
    }
    m_attr = attr;
    g_PathFinder.SetAttr(m_attr);

    if (world->groundFileName.empty()) {
        return Fail(kNoGroundName);
    }
    CRes* groundRes = resources.GetFromString(world->groundFileName);
    if (!groundRes) {
        return Fail(kNoGround);
    }
    const auto* ground = dynamic_cast<const CGndRes*>(groundRes);
    if (!ground) {
        return Fail(kOldGround);
    }
    m_ground = std::make_unique<C3dGround15>();
    m_ground->Build(*ground, m_lightDir.data(), m_diffuse.data(), m_ambient.data());
    m_ground->SetAttr(m_attr);
    resources.Unload(groundRes);

    const std::vector<SWorldModel>& entries = world->models;
    m_placed.clear();
    // Sized for all entries up front: the vector does not grow while the loader thread fills later
    // slots, so slots already in use stay where they are.
    m_placed.resize(entries.size());
    m_farModels.clear();
    m_nearModels = 0;
    float startX = 0.0f;
    float startZ = 0.0f;
    if (host.cellToWorld) {
        host.cellToWorld(host.startCellX, host.startCellY, startX, startZ);
    } else {
        m_attr->CellToWorld(host.startCellX, host.startCellY, startX, startZ);
    }
    const std::size_t count = entries.size();
    int lastPercent = -1;
    for (std::size_t k = 1; k <= count; ++k) {
        // Counting from 1 makes the last entry report 100. With 250 entries, k = 1 and 2 give 0
        // and k = 3 gives 1; the start value -1 lets that first 0 through, and repeats are not
        // reported.
        const int percent = int(100 * k / count);
        if (percent != lastPercent) {
            lastPercent = percent;
            if (host.showProgress) {
                host.showProgress(percent);
            }
        }
        const SWorldModel& entry = entries[k - 1];
        const float dx = entry.position[0] - startX;
        // Height is measured from 0, not from the ground at the start cell.
        const float dy = entry.position[1];
        const float dz = entry.position[2] - startZ;
        const float distance = std::sqrt(dx * dx + dy * dy + dz * dz);
        // A NaN distance fails this comparison, so such an entry is built right here with the near
        // ones.
        if (distance > kNearModelDistance) {
            m_farModels.push_back({ distance, k - 1, entry });
            continue;
        }
        // A failed build leaves the slot null and the count unchanged, so the next near model
        // takes the same slot. If the second of three near entries fails, slots 0 and 1 hold the
        // first and the third.
        std::unique_ptr<C3dActor>& slot = m_placed[std::size_t(m_nearModels)];
        slot = BuildModel(entry);
        if (slot) {
            ++m_nearModels;
        }
    }
    m_modelsInTree = m_nearModels;

    BuildModelTree();
    AddSoundAndEffectMakers();
    m_ground->BuildColorGrid();
    // A pitch or speed that does not convert to a 32-bit integer becomes 0.
    m_ground->SetWater(world->waterLevel, world->waterType, world->waterAnimSpeed,
        TruncToInt32(world->wavePitch).value_or(0), TruncToInt32(world->waveSpeed).value_or(0), world->waveHeight);

    // WaitForModelThread leaves this flag set, and a loader that finds it set builds nothing, so
    // it is cleared before the start. Relaxed order is enough because starting a std::thread
    // already synchronizes with the new thread.
    m_stopModelThread.store(false, std::memory_order_relaxed);
    bool started = false;
    if (host.allowModelThread) {
        try {
            m_modelThread = std::thread([this] { ModelLoadThread(); });
            started = true;
        } catch (const std::system_error&) {
            started = false;
        }
    }
    if (!started) {
        // Built here, the far models are filed at once: the wait forgets the pending count.
        ModelLoadThread();
        FilePendingModels();
        WaitForModelThread();
    }
    CreatePlayer();
    return true;
}

// Runs on the main thread for near models and usually on the loader thread for far ones. Null
// means the entry is not placed, and the callers then reuse its slot.
std::unique_ptr<C3dActor> CWorld::BuildModel(const SWorldModel& entry) const
{
    const auto* model = InstanceCResMgr().GetAs<C3dModelRes>(entry.modelName);
    if (!model) {
        return nullptr;
    }
    // A model's video screens play at its place even when the model itself is not placed (no
    // node of the entry's name, an unknown version). The list takes screens from the loader
    // thread too.
    if (m_videoScreens) {
        for (const std::string& name : model->VideoNames()) {
            m_videoScreens->Register(name, { entry.position[0], entry.position[1], entry.position[2] });
        }
    }
    // A missing node is tolerated as long as the model lists root names; the entry is dropped when
    // it has neither.
    if (!model->FindNode(entry.nodeName) && model->RootNames().empty()) {
        return nullptr;
    }
    std::unique_ptr<C3dActor> actor;
    if (model->Version() == 1) {
        actor = std::make_unique<C3dActorV1>();
    } else if (model->Version() == 2) {
        actor = std::make_unique<C3dActorV2>();
    } else {
        return nullptr;
    }
    actor->CopyVolumeBoxes(model->VolumeBoxes());
    actor->SetAnimSpeed(entry.animSpeed);
    actor->SetAnimType(entry.animType);
    actor->SetPosition({ entry.position[0], entry.position[1], entry.position[2] });
    actor->SetRotation({ entry.rotation[0], entry.rotation[1], entry.rotation[2] });
    actor->SetScale({ entry.scale[0], entry.scale[1], entry.scale[2] });
    actor->Init(*model);
    // The cast gives null when there is no ground or SetGround has put in another kind, and the
    // model is then lit without one.
    actor->Light(m_lightDir.data(), m_diffuse.data(), m_ambient.data(), dynamic_cast<const C3dGround15*>(m_ground.get()));
    return actor;
}

void CWorld::ModelLoadThread()
{
    // Thread priorities cannot be raised without privileges here; the yield keeps the main
    // thread responsive instead.
    std::sort(m_farModels.begin(), m_farModels.end(), [](const SPendingModel& a, const SPendingModel& b) {
        // NaN needs its own rule because std::sort requires a strict weak ordering, which a plain
        // less-than on NaN breaks. Numbers come before NaN, and equal distances keep the order of
        // the file.
        const bool aNan = std::isnan(a.distance);
        const bool bNan = std::isnan(b.distance);
        if (aNan != bNan) {
            return bNan;
        }
        if (!aNan && a.distance != b.distance) {
            return a.distance < b.distance;
        }
        return a.fileIndex < b.fileIndex;
    });
    // Starts behind the near models. Near and far entries together never exceed the size of
    // m_placed, so the index stays in range.
    std::size_t next = std::size_t(m_nearModels);
    for (const SPendingModel& pending : m_farModels) {
        // Checked between models, so a join waits for the model in progress but not for the rest.
        if (m_stopModelThread.load(std::memory_order_acquire)) {
            break;
        }
        std::unique_ptr<C3dActor>& slot = m_placed[next];
        slot = BuildModel(pending.entry);
        if (slot) {
            ++next;
            // Raised after the slot is filled, with release order, so a reader that acquires the
            // count also sees the finished actor.
            m_modelsPending.fetch_add(1, std::memory_order_release);
        }
        std::this_thread::yield();
    }
}

void CWorld::FileModel(C3dActor* model)
{
    // Without children there is no tree yet and the model is filed nowhere. The quarters of the
    // root are entered without a box test; InsertModel tests from the next level down.
    if (m_root.children[0]) {
        for (auto& child : m_root.children) {
            child->InsertModel(model, 1);
        }
    }
}

// Tree nodes hold raw pointers to the ground of the last BuildModelTree, so the tree has to be
// built again before they read heights.
void CWorld::SetGround(std::unique_ptr<C3dGround> ground)
{
    m_ground = std::move(ground);
}

// The world owns the model and the leaves borrow it. It must not be null once the tree exists, as
// filing reads its box.
void CWorld::AddShownModel(std::unique_ptr<C3dActor> model)
{
    m_shownModels.push_back(std::move(model));
    FileModel(m_shownModels.back().get());
}

void CWorld::RemoveShownModel(const C3dActor* model)
{
    const auto it = std::find_if(m_shownModels.begin(), m_shownModels.end(),
        [model](const std::unique_ptr<C3dActor>& shown) { return shown.get() == model; });
    if (it == m_shownModels.end()) {
        return;
    }
    // The leaves hold raw pointers, so they let go of the model before the erase destroys it.
    if (m_root.children[0]) {
        for (auto& child : m_root.children) {
            child->RemoveModel(model);
        }
    }
    m_shownModels.erase(it);
}

// Stops the loader rather than letting it finish: far models not built by then are dropped. It can
// be called with no thread running. The join comes before the clear because the thread walks
// m_farModels.
void CWorld::WaitForModelThread()
{
    m_stopModelThread.store(true, std::memory_order_release);
    if (m_modelThread.joinable()) {
        m_modelThread.join();
    }
    m_farModels.clear();
    m_modelsPending.store(0, std::memory_order_release);
}

void CWorld::AddSoundAndEffectMakers()
{
    const auto* world = IsSafeWorldName(m_worldFileName) ? InstanceCResMgr().GetAs<C3dWorldRes>(m_worldFileName) : nullptr;
    if (!world) {
        return;
    }
    const SWorldEffectHooks& effects = WorldEffectHooks();
    const SWorldObjectFactory& factory = WorldObjectFactory();
    for (const SWorldEffect& entry : world->effects) {
        // An effect type goes to the effect manager when it is registered there and both hooks are
        // set; otherwise it becomes an emitter object.
        if (effects.isRegisteredEffect && effects.createEffect && effects.isRegisteredEffect(entry.effectType)) {
            effects.createEffect(entry.effectType, { entry.position[0], entry.position[1], entry.position[2] });
        } else if (factory.createEffectEmitter) {
            AddObject(factory.createEffectEmitter(entry));
        }
    }
    if (effects.loadEffectTool) {
        effects.loadEffectTool();
    }
    if (g_setupSettings.soundMode != 0 && factory.createSoundEmitter) {
        for (const SWorldSound& entry : world->sounds) {
            AddObject(factory.createSoundEmitter(entry));
        }
    }
}

void CWorld::ReleaseResources()
{
    // The path finder borrows the attribute map, so it is detached before the release, but not if
    // it already uses another map.
    if (g_PathFinder.Attr() == m_attr) {
        g_PathFinder.SetAttr(nullptr);
    }
    if (m_attr) {
        m_attr->Release();
        m_attr = nullptr;
    }
    if (m_worldRes) {
        m_worldRes->Release();
        m_worldRes = nullptr;
    }
}

void CWorld::Unload()
{
    // The order matters: first the thread that fills m_placed, then the tree that points at the
    // actors, then the actors, and the attribute map after the ground has let go of it.
    WaitForModelThread();
    m_root.DeleteChildren();
    ClearObjects();
    m_root.models.clear();
    m_placed.clear();
    m_shownModels.clear();
    m_nearModels = 0;
    m_modelsInTree = 0;
    if (m_ground) {
        m_ground->SetAttr(nullptr);
    }
    m_ground.reset();
    ReleaseResources();
    // Comes after the releases above, so that what the world held can count as idle.
    InstanceCResMgr().UnloadIdle();
    g_TexMgr.UnloadIdle();
}
