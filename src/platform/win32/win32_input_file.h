#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/system.h"

namespace zembrel::platform::win32 {

// Opens a full path for sequential reading, sharing it with writers so that a list file being
// edited elsewhere can still be read, as it was when opened (see ReadLimit); a file larger than
// the program reads is refused. Throws platform::Failure.
std::unique_ptr<InputFile> openWin32InputFile(std::u16string_view path);

} // namespace zembrel::platform::win32
