#pragma once

// What the skill description window (46) tells the windows that open it and close it again.
class ISkillDescriptionView {
public:
    virtual ~ISkillDescriptionView() = default;
    // The skill shown, -1 for none.
    virtual int ShownSkillId() const = 0;
};
