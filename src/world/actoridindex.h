#pragma once

#include "nlib/idslottable.h"

class CGameObject;

// The world's actors by server id, for the packet handlers that name an actor in nearly every
// packet. The world rebuilds it rather than removing an entry; the first actor filed under an
// id keeps it.
using CActorIdIndex = NIdSlotTable<CGameObject>;
