#pragma once

#include <QString>

#include <iconv.h>

#include <string>
#include <string_view>

namespace zembrel::platform::qt {

// File names and paths between the system's bytes and the program's UTF-16, without loss (see
// text/file_name.h): decoded in the locale's character set where that is a legacy one (in the
// spelling list files are read in), else as UTF-8, which is what a Unicode or plain C locale
// means for names. For one thread at a time.
class FileNameCodec {
public:
    // charset: an iconv name, or empty for UTF-8.
    explicit FileNameCodec(const std::string& charset);
    ~FileNameCodec();
    FileNameCodec(const FileNameCodec&) = delete;
    FileNameCodec& operator=(const FileNameCodec&) = delete;

    // The codec for the current locale's code set, made at first use.
    static const FileNameCodec& current();

    std::u16string decode(std::string_view bytes) const;
    // The bytes decode() was given, exactly.
    std::string encode(std::u16string_view name) const;

    QString decodeToQString(std::string_view bytes) const;
    std::string encode(const QString& name) const;

private:
    // The character starting at bytes' front, if the code page has one there that encodes back
    // to the same bytes: its length, with the character appended to name; else 0.
    std::size_t decodeOne(std::string_view bytes, std::u16string& name) const;

    // Both null for UTF-8.
    mutable iconv_t toUcs4_;
    mutable iconv_t fromUcs4_;
};

// A name or path as a person reads it (text::displayName), for the lists and reports.
QString displayName(const QString& name);

} // namespace zembrel::platform::qt
