#pragma once

#include <QString>

#include <string>
#include <string_view>

// The program's UTF-16 strings and Qt's, which share their representation.
namespace zembrel::platform::qt {

inline QString toQString(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::u16string toU16(const QString& text)
{
    return text.toStdU16String();
}

} // namespace zembrel::platform::qt
