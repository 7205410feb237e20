/*
 * Both overloads end in one length check in UTF-16 units: 100,000 pass, 100,001 throw a Failure
 * carrying the caller's number.
 */
#include "platform/entry_box_limit.h"

#include "platform/messages.h"

namespace zembrel::platform {

void requireFitsEntryBox(std::u16string_view text, long number)
{
    requireFitsEntryBox(text.size(), number);
}

void requireFitsEntryBox(std::size_t length, long number)
{
    if (length > kEntryBoxMaxUnits)
        throw Failure(number, message::tooLongForEntryBox(kEntryBoxMaxUnits));
}

} // namespace zembrel::platform
