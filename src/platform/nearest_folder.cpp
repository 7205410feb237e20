/*
 * Climbs from a folder towards its root, one level for each Failure; any other exception from open
 * ends the climb and reaches the caller.
 */
#include "platform/nearest_folder.h"

#include <utility>

#include "platform/failure.h"

namespace zembrel::platform {

bool openNearest(std::u16string& folder, const std::function<void(const std::u16string&)>& open,
                 const std::function<std::optional<std::u16string>(const std::u16string&)>& parentOf)
{
    for (;;) {
        try {
            open(folder);
            return true;
        } catch (const Failure&) {
            auto above = parentOf(folder);
            if (!above)
                return false;
            // Overwritten only when there is a parent, so a failed root stays in folder.
            folder = std::move(*above);
        }
    }
}

} // namespace zembrel::platform
