#pragma once

class CActRes;
class CSprRes;

// The sprite and the action resource of one character layer, carried between the layer
// drawing steps. Both are borrowed from the resource manager; the pair owns neither and is
// copied by value. It is usable only when it holds both.
class CSpriteResPair {
public:
    CSpriteResPair() = default;
    CSpriteResPair(CSprRes* sprite, CActRes* action)
        : m_sprite(sprite)
        , m_action(action)
    {
    }
    virtual ~CSpriteResPair() = default;
    CSpriteResPair(const CSpriteResPair&) = default;
    CSpriteResPair& operator=(const CSpriteResPair&) = default;

    CSprRes* Sprite() const { return m_sprite; }
    CActRes* Action() const { return m_action; }
    bool IsValid() const { return m_sprite && m_action; }

private:
    CSprRes* m_sprite = nullptr;
    CActRes* m_action = nullptr;
};
