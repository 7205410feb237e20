#pragma once

#include <string>
#include <string_view>

namespace zembrel::platform {

// folder + separator + name, without doubling a separator that ends folder already (a drive's
// root). Decided on folder's last UTF-16 unit, never on code-page bytes.
std::u16string joinPath(std::u16string_view folder, std::u16string_view name, char16_t separator);

} // namespace zembrel::platform
