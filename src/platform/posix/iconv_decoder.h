#pragma once

#include <iconv.h>

#include <array>
#include <string>
#include <string_view>

#include "platform/system.h"

namespace zembrel::platform::posix {

// A code page decoded by the C library's iconv. For one thread at a time.
class IconvDecoder final : public platform::TextDecoder {
public:
    // Throws Failure when iconv does not know charset.
    explicit IconvDecoder(const std::string& charset);
    ~IconvDecoder();

    void decode(std::string_view bytes, std::u16string& out) const override;

private:
    // iconv keeps shift state in the descriptor, and the UCS-4 room is scratch space, even
    // though decoding changes nothing visible.
    mutable iconv_t converter_;
    mutable std::array<char32_t, 16 * 1024> wide_{};
};

} // namespace zembrel::platform::posix
