#include "platform/entry_box_limit.h"

#include "platform/messages.h"

namespace zembrel::platform {

void requireFitsEntryBox(std::u16string_view text, long number)
{
    if (text.size() > kEntryBoxMaxUnits)
        throw Failure(number, message::tooLongForEntryBox(kEntryBoxMaxUnits));
}

} // namespace zembrel::platform
