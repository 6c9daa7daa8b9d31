#pragma once

struct SActorEffectHooks;

// Fills the scripted-effect members of the actors' effect hooks: making an effect of an id,
// the duration table, and reading, setting and tinting a running effect. The registry
// members are left as they are.
void SetScriptedEffectHooks(SActorEffectHooks& hooks);
// Unsets what SetScriptedEffectHooks set.
void ClearScriptedEffectHooks(SActorEffectHooks& hooks);
