#pragma once

#include <string>

struct SSkillInfo;

// What the rows of the skill lists (the skill tree's list view and the companion lists) show
// alike. Main thread only: they read the message table and the service type.

// The level label: "Nv :" in service 12, else "Lv :".
const char* SkillLevelLabel();
// The colour-chip column of a hovered row's box: 10 for an unlearnt skill, 14 for one that
// costs no points, else 6.
int SkillRowChipColumn(const SSkillInfo& skill);
// The points a use costs: message 286 for a passive skill (type 0), else "Sp : <sp>", with a
// "%" after the number for the skills that cost a share of the points.
std::string SkillPointText(const SSkillInfo& skill, int sp, bool percent);
