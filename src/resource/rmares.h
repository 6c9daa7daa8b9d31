#pragma once

#include "resource/res.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CTokenizer;

// A model action file (".rma", folder "model\"): the text that ties the actions of a 3-D-model
// character to animated model files (".rsx" names) and sets a few display values. Lines are
// split into words, "//" starting a comment; the first word is the command:
//   #rsxname <name>                          the next model name (the first is index 0)
//   #action <id> <first> <second> <third> [extra values...]
//                                            action id, using the latest model name
//   #interiorzoom <float>  #shadowzoom <float>
//   #interioroffsetx <int>  #interioroffsety <int>  #interiorframes <int> <int>
// Numbers read as the C library reads them; a word that is not a number gives 0.
class CRmaRes : public CRes {
public:
    // Action ids from 0 to this are accepted; a line with another id is a syntax error.
    static constexpr std::int32_t kMaxActionId = 4095;

    std::unique_ptr<CRes> Clone() const override;
    // Always true: a missing file is an empty table. Unknown commands and action ids outside
    // 0 to kMaxActionId show "Syntax Error in Rma" and the line is skipped; an action defined
    // twice shows the duplicate-action box and the later line's values win (its extra values
    // only when it gives some).
    bool Load(const std::string& fullName) override;
    // Empties the actions and model names; the display values stay.
    void Reset() override;
    // Parses a file's text into the table (what Load does after reading the file).
    void Parse(std::string_view text);

    // True for an id in the table whose second value is set.
    bool IsActionDefined(int id) const;
    // The values of an action; an id outside the table answers as an undefined action
    // (first 4, second and third -1).
    int GetFirstValue(int id) const;
    int GetSecondValue(int id) const;
    int GetThirdValue(int id) const;
    // The first extra value, -1 when there is none.
    int GetFirstExtraValue(int id) const;
    bool HasExtraValue(int id, int value) const;
    // The ".rsx" name the action uses; empty when it has none.
    std::string GetModelName(int id) const;

    float GetInteriorZoom() const { return m_interiorZoom; }
    float GetShadowZoom() const { return m_shadowZoom; }
    int GetInteriorOffsetX() const { return m_interiorOffsetX; }
    int GetInteriorOffsetY() const { return m_interiorOffsetY; }
    int GetInteriorFrameStart() const { return m_interiorFrames[0]; }
    int GetInteriorFrameEnd() const { return m_interiorFrames[1]; }
    int GetActionCount() const { return int(m_actions.size()); }

private:
    struct SAction {
        std::int32_t second = -1;
        std::int32_t third = -1;
        std::int32_t first = 4;
        std::vector<std::int32_t> extras;
        std::int32_t model = 0;
    };

    const SAction* Find(int id) const;
    void DefineAction(const CTokenizer& words, int currentModel);

    std::vector<SAction> m_actions;
    std::vector<std::string> m_modelNames;
    float m_interiorZoom = 1.0f;
    float m_shadowZoom = 1.0f;
    std::int32_t m_interiorOffsetX = 0;
    std::int32_t m_interiorOffsetY = 0;
    std::int32_t m_interiorFrames[2] {};
};
