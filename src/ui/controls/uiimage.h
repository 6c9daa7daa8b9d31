#pragma once

#include <string_view>

class CBitmapRes;

// Interface bitmaps of the controls, through the process's resource manager. Null when the
// bitmap cannot be loaded or the name is empty.

// Under the name the skin and language resolve it to; drawing always takes this road, so a
// skin change shows at the next draw.
CBitmapRes* GetUIBitmap(std::string_view name);
// Under the resolved name outside the Korean service and under the name itself there, as the
// controls load their bitmaps when they are set up.
CBitmapRes* GetUIBitmapForService(std::string_view name);
// A bitmap of the basic interface folder ("유저인터페이스\\basic_interface\\" + file name),
// loaded as GetUIBitmap does.
CBitmapRes* GetBasicInterfaceBitmap(std::string_view fileName);
