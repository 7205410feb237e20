#pragma once

#include "platform/window.h"

namespace zembrel::ui {

// The program's 32 x 32, 16-colour picture: a clipboard holding a smiling snippet.
platform::Icon appIcon();

} // namespace zembrel::ui
