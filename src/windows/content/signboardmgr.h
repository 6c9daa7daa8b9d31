#pragma once

#include "nlib/singleton.h"
#include "windows/content/signboardinfo.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CGameObject;
class CSignBoardMgr;
extern CSignBoardMgr* g_SignBoardMgr;

// What the attach step needs of the map the player is on: its world file name, the world
// position of a cell, the ground height there, and the world's object list that takes the
// new boards (and deletes them with the world).
class ISignBoardMap {
public:
    virtual ~ISignBoardMap() = default;
    virtual std::string_view WorldName() const = 0;
    virtual void CellToWorld(std::int32_t cellX, std::int32_t cellY, float& x, float& z) const = 0;
    virtual float GroundHeight(float x, float z) const = 0;
    virtual void AddObject(std::unique_ptr<CGameObject> object) = 0;
};

// The sign boards of every map, read once from the scripts at start-up; each map set-up makes
// the boards of its map (world objects, and windows the window manager owns). The manager
// keeps no track of the boards it made. Main thread only.
class CSignBoardMgr : public NSingleton<CSignBoardMgr, g_SignBoardMgr> {
public:
    // The user-interface folder that image names of picture and text boards live in.
    static constexpr std::string_view kInterfaceFolder = "유저인터페이스";

    // Loads the list, then attaches the boards of the map (null at start-up: no map yet).
    void Init(ISignBoardMap* map);
    // Fills the list from the main Lua state's "GetSignBoardListTable" over "SignBoardList";
    // entry 1 is the defaults record and is not listed. Without a Lua state the list is empty.
    void LoadList();
    // Makes the boards whose map name equals the map's world name (cut before its first
    // ".rsw"; ASCII letters compared without case) and adds them to its world. Null: no game
    // mode, nothing is made.
    void AttachToWorld(ISignBoardMap* map) const;

    const std::vector<SSignBoardInfo>& Boards() const { return m_boards; }
    // The path a picture or text board loads its image name from.
    static std::string ImagePath(const std::string& imageName);

private:
    std::vector<SSignBoardInfo> m_boards;
};
