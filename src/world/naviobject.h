#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CNavi_Object;
class NaviMapEntry;

// A walking step of the navigation graph: the object reached and the distance to it in path
// cells. The target is not owned.
struct NaviPass {
    CNavi_Object* target = nullptr;
    std::int32_t distance = 0;
};

// One object of the navigation graph: an NPC (kinds 100 to 104) or a monster (300, 301) of a
// map, or, through CNavi_Link, a link between maps. For monsters the value word holds the
// monster number in its low half and a population count in its high half, x is the level and
// y a packed attribute word (bits 16-23 element code, 8-15 size, 0-7 race).
class CNavi_Object {
public:
    static constexpr std::int32_t kNoId = -1;
    static constexpr std::int32_t kDefaultKind = 101;

    CNavi_Object() = default;
    CNavi_Object(std::int32_t kind, std::int32_t value, std::string name, std::string name2, NaviMapEntry* map,
        std::int32_t x, std::int32_t y);
    virtual ~CNavi_Object() = default;
    CNavi_Object(const CNavi_Object&) = delete;
    CNavi_Object& operator=(const CNavi_Object&) = delete;

    virtual std::int32_t GetId() const { return m_id; }
    virtual std::int32_t GetKind() const { return m_kind; }
    // The value word; for monsters only its low half (the monster number).
    virtual std::int32_t GetValue() const;
    // The high half of the value word, unsigned.
    virtual std::int32_t GetUpperValue() const;
    virtual const char* GetName() const { return m_name.c_str(); }
    virtual const char* GetName2() const { return m_name2.c_str(); }
    virtual void GetPos(std::int32_t& x, std::int32_t& y) const;
    virtual NaviMapEntry* GetMap() const { return m_map; }
    // Stores the id only while none is set yet.
    virtual bool SetId(std::int32_t id);
    // Objects are always of kind 101; links choose their own.
    virtual void SetKind(std::int32_t kind);
    virtual std::vector<NaviPass>::const_iterator PassBegin() const { return m_passes.begin(); }
    virtual std::vector<NaviPass>::const_iterator PassEnd() const { return m_passes.end(); }
    virtual std::size_t GetPassCount() const { return m_passes.size(); }
    virtual void AddPass(const NaviPass& pass) { m_passes.push_back(pass); }
    virtual void ErasePass(std::size_t position);
    virtual void ClearPasses() { m_passes.clear(); }
    // The first pass whose target stands on (x, y).
    virtual const NaviPass* FindPassByPos(std::int32_t x, std::int32_t y) const;
    // The first pass whose target is a link arriving on (x, y).
    virtual const NaviPass* FindPassByDest(std::int32_t x, std::int32_t y) const;

    // The nine extras of an NPC, in the order the data scripts give them: the look with which
    // the NPC is drawn like a player character. A job of 0 means the NPC has no such look and
    // is drawn with its own sprite.
    enum Extra : std::size_t {
        kExtraJob = 0,
        kExtraSex = 1,
        kExtraHead = 2,
        kExtraHeadgear1 = 3,
        kExtraHeadgear2 = 4,
        kExtraHeadgear3 = 5,
        kExtraGarment = 6,
        kExtraBodyPalette = 7,
        kExtraHeadPalette = 8,
        kExtraCount = 9,
    };

    const std::vector<NaviPass>& Passes() const { return m_passes; }
    void SetExtras(const std::int32_t (&extras)[kExtraCount]);
    std::int32_t GetExtra(std::size_t index) const { return index < kExtraCount ? m_extras[index] : 0; }
    bool IsMonster() const { return m_kind == 300 || m_kind == 301; }

protected:
    std::int32_t m_id = kNoId;
    std::int32_t m_kind = kDefaultKind;
    std::int32_t m_value = 0;
    std::string m_name;
    std::string m_name2;
    NaviMapEntry* m_map = nullptr;
    std::int32_t m_x = 0;
    std::int32_t m_y = 0;
    std::vector<NaviPass> m_passes;
    std::int32_t m_extras[kExtraCount] {};
};
