#pragma once

#include <functional>
#include <optional>
#include <string>

namespace zembrel::platform {

// Tries open on folder, then on each folder above it in turn (parentOf gives the folder above,
// nothing for a root), until one opens without a Failure. True when one did; folder is then the
// one that opened, and otherwise the root that was tried last.
bool openNearest(std::u16string& folder, const std::function<void(const std::u16string&)>& open,
                 const std::function<std::optional<std::u16string>(const std::u16string&)>& parentOf);

} // namespace zembrel::platform
