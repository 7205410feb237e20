#pragma once

#include "platform/window.h"

namespace zembrel::ui {

// The program's 32 x 32, 16-colour picture: a clipboard holding a smiling snippet.
platform::Icon appIcon();
// The same picture drawn for 16 x 16, with the same palette: the icon files' 16 and 48 pixels.
platform::Icon appIconSmall();

} // namespace zembrel::ui
