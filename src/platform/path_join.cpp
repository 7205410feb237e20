/*
 * Joins two path parts, adding the separator only where folder does not end with it; an empty
 * folder gets one too.
 */
#include "platform/path_join.h"

namespace zembrel::platform {

std::u16string joinPath(std::u16string_view folder, std::u16string_view name, char16_t separator)
{
    std::u16string path;
    path.reserve(folder.size() + 1 + name.size());
    path.append(folder);
    if (folder.empty() || folder.back() != separator)
        path.push_back(separator);
    path.append(name);
    return path;
}

} // namespace zembrel::platform
