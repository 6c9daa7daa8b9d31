#pragma once

#include "3dlib/actres.h"
#include "3dlib/charlayerhooks.h"
#include "3dlib/matrix.h"
#include "3dlib/paletteres.h"
#include "3dlib/sprres.h"
#include "3dlib/trigtables.h"
#include "3dlib/uiresourcemgr.h"
#include "gamedata/luabridge.h"
#include "platform/codepage.h"
#include "resource/errorbox.h"
#include "resource/imfres.h"
#include "resource/resmgr.h"
#include "state/clientstate.h"
#include "support/actwriter.h"
#include "support/headlessrendererfixture.h"
#include "support/imfwriter.h"
#include "support/recordingmessagesink.h"
#include "support/sprwriter.h"
#include "support/tempinstallroot.h"

#include <lua.hpp>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

// A view from (0, -height, -distance) looking at the origin, y up: the origin projects to the
// screen's centre.
inline CMatrix LookAtOrigin(float height, float distance)
{
    const float eye[3] = { 0, -height, -distance };
    const float target[3] = { 0, 0, 0 };
    const float up[3] = { 0, 1, 0 };
    CMatrix view;
    view.MakeLookAt(eye, target, up);
    return view;
}

// Runs a chunk on the client state's Lua state; the error text, or empty.
inline std::string RunClientLua(const std::string& chunk)
{
    lua_State* lua = g_clientState.m_luaBridge->GetState();
    std::string error;
    if (luaL_dostring(lua, chunk.c_str()) != 0) {
        error = lua_tostring(lua, -1);
    }
    lua_settop(lua, 0);
    return error;
}

// What character layer drawing needs besides a renderer: the sprite, action, palette and
// image-frame types in the process's resource manager, a Lua state of its own on
// g_clientState with the name tables built ("_g<id>" headgear and "robe<id>" garment names),
// and the UI resource manager. False when one cannot be made.
inline bool OpenCharacterLayerState()
{
    BuildTrigTables();
    CResMgr& manager = InstanceCResMgr();
    manager.RegisterType("act", "sprite\\", PrototypeOf<CActRes>());
    manager.RegisterType("pal", "palette\\", PrototypeOf<CPaletteRes>());
    manager.RegisterType("spr", "sprite\\", PrototypeOf<CSprRes>());
    manager.RegisterType("imf", "imf\\", PrototypeOf<CImfRes>());
    manager.ErrorSink().SetChatLine([](const std::string&, std::uint32_t) {});
    SetErrorBox([](const std::string&) {});
    g_clientState.m_luaBridge = std::make_unique<CLuaBridge>();
    if (!g_clientState.m_luaBridge->Open()
        || !RunClientLua("function ReqAccName(id) return '_g' .. id end\n"
                         "function ReqRobSprName(id) return 'robe' .. id end\n"
                         "function ReqWeaponName(t) return nil end\n")
                .empty()) {
        return false;
    }
    g_clientState.LoadJobNameTableKr();
    g_clientState.m_useNewDrawOrder = 0;
    return CUIResourceMgr::CreateInstance();
}

inline void CloseCharacterLayerState()
{
    CUIResourceMgr::DestroyInstance();
    g_clientState.m_luaBridge.reset();
    SetCharLayerHooks({});
    InstanceCResMgr().UnloadAll();
    InstanceCResMgr().ErrorSink().SetChatLine(nullptr);
    SetErrorBox(nullptr);
}

// Layer files written for tests and benchmarks into a temporary install root, under the names
// the UI resource manager builds.
class CharacterLayerFiles {
public:
    // Layer tags of WritePlayerCharacter: the red byte of each layer's clip colour. Headgear
    // views 5, 6, 7 are tagged 12, 13, 14.
    static constexpr std::uint8_t kBodyTag = 10;
    static constexpr std::uint8_t kHeadTag = 11;
    static constexpr std::uint8_t kRobeTag = 20;

    // Writes a data file under a resource name in the program's form (CP949, backslashes),
    // below the type's folder.
    void WriteResource(std::string name, const std::string& folder, const std::vector<std::uint8_t>& bytes) const
    {
        if (name.rfind(folder, 0) != 0) {
            name = folder + name;
        }
        std::string path = "data\\" + name;
        std::replace(path.begin(), path.end(), '\\', '/');
        m_root.WriteFile(plat::ToUtf8(path, 949),
            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }
    void WriteSprite(const std::string& name, const std::vector<std::uint8_t>& bytes) const
    {
        WriteResource(name, "sprite\\", bytes);
    }
    // A sprite of one width x height palette image whose row r holds index r + 1; palette
    // entry i is (i, 2i, 3i).
    static std::vector<std::uint8_t> RowSprite(std::uint16_t width, std::uint16_t height)
    {
        SprWriter writer(0x201);
        std::vector<std::uint8_t> indexes;
        for (std::uint16_t row = 0; row < height; ++row) {
            indexes.insert(indexes.end(), width, std::uint8_t(row + 1));
        }
        writer.AddPaletteImage(width, height, indexes);
        for (std::size_t i = 1; i < 256; ++i) {
            writer.SetPaletteEntry(i, std::uint8_t(i), std::uint8_t(2 * i), std::uint8_t(3 * i));
        }
        return writer.Build();
    }
    // `actions` actions of `motions` motions each, every motion one clip of image 0 whose red
    // colour byte is `tag` (so a drawn quad tells its layer), with one attach point when
    // `anchor` is given.
    static std::vector<std::uint8_t> TaggedAction(int actions, int motions, std::uint8_t tag,
        const std::vector<ActWriter::SClip>& clips = {}, std::vector<std::array<std::int32_t, 3>> anchors = {})
    {
        ActWriter writer(0x205);
        for (int a = 0; a < actions; ++a) {
            std::vector<ActWriter::SMotion> list(static_cast<std::size_t>(motions));
            for (ActWriter::SMotion& motion : list) {
                if (clips.empty()) {
                    ActWriter::SClip clip;
                    clip.red = tag;
                    clip.width = 8;
                    clip.height = 8;
                    motion.clips = { clip };
                } else {
                    motion.clips = clips;
                }
                motion.attachPoints = anchors;
            }
            writer.AddAction(std::move(list));
        }
        return writer.Build();
    }

    // Job 0's male character through g_UIResourceMgr: body (anchor (10, 20)), head (clip 1
    // drawn, anchor (4, 6)), the headgear 5, 6 and 7, the garment 17 and the image-frame table
    // giving the body priority `bodyPriority` and the head the other one of 0 and 1.
    void WritePlayerCharacter(int actions, int bodyPriority, int bodyMotions = 1, int headMotions = 1) const
    {
        const CUIResourceMgr& names = *g_UIResourceMgr;
        const std::vector<std::uint8_t> sprite = RowSprite(8, 8);
        const auto layer = [&](const std::string& spr, const std::string& act, const std::vector<std::uint8_t>& bytes) {
            WriteSprite(spr, sprite);
            WriteSprite(act, bytes);
        };
        layer(names.GetBodyName(1, 0, 1, 0), names.GetBodyName(0, 0, 1, 0),
            TaggedAction(actions, bodyMotions, kBodyTag, {}, { { 10, 20, 1 } }));
        ActWriter::SClip unused;
        unused.imageIndex = -1;
        ActWriter::SClip head;
        head.red = kHeadTag;
        head.width = head.height = 8;
        int style = 1;
        layer(names.GetHeadName(1, 0, 1, &style), names.GetHeadName(0, 0, 1, &style),
            TaggedAction(actions, headMotions, kHeadTag, { unused, head }, { { 4, 6, 1 } }));
        for (int id = 5; id <= 7; ++id) {
            layer(names.GetAccessoryName(1, 0, 1, 1, id), names.GetAccessoryName(0, 0, 1, 1, id),
                TaggedAction(actions, 1, std::uint8_t(7 + id)));
        }
        layer(names.GetRobeName(1, 0, 1, 17, false), names.GetRobeName(0, 0, 1, 17, false),
            TaggedAction(actions, 1, kRobeTag));
        SImfFile imf;
        for (int layerIndex = 0; layerIndex < 2; ++layerIndex) {
            const int priority = layerIndex == 0 ? bodyPriority : 1 - bodyPriority;
            imf.layers.push_back(std::vector<std::vector<SImfMotion>>(std::size_t(actions),
                std::vector<SImfMotion>(std::size_t(std::max(bodyMotions, headMotions)), { priority, 0, 0 })));
        }
        WriteResource(names.GetImfName(0, 1), "imf\\", WriteImfFile(1.01f, imf));
    }

    TempInstallRoot m_root;
};

// Character layers drawn for real: the headless renderer as g_Renderer (640 x 480), the sprite,
// action, palette and image-frame types in the process's resource manager over a temporary
// install root, the client state's name tables and a Lua state of its own on g_clientState,
// and the UI resource manager that builds the layer names. Layer files are written under the
// names the builders give. Everything is undone at the end.
class CharacterLayerFixture : public HeadlessRendererFixture, public CharacterLayerFiles {
protected:
    static constexpr int kScreenWidth = 640;
    static constexpr int kScreenHeight = 480;

    void SetUp() override
    {
        ASSERT_TRUE(StartHeadlessRenderer(kScreenWidth, kScreenHeight));
        ASSERT_TRUE(OpenCharacterLayerState());
    }

    void TearDown() override
    {
        CloseCharacterLayerState();
        StopHeadlessRenderer();
    }

    static std::string RunLua(const std::string& chunk) { return RunClientLua(chunk); }
    // A number a script left in a global.
    static double LuaGlobal(const char* name)
    {
        lua_State* lua = g_clientState.m_luaBridge->GetState();
        lua_getglobal(lua, name);
        const double value = lua_tonumber(lua, -1);
        lua_settop(lua, 0);
        return value;
    }

    RecordingMessageSink m_boxes;
    ScopedMessageSink m_boxScope { m_boxes };
};
