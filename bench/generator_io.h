#pragma once

// What both list generators share: a random source whose output is fixed by its definition, the
// UTF-8 form of a character, a buffered output file that throws on any failure, and the lines
// of a CP932 list and its UTF-8 twin written side by side.

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "list_generator.h"

namespace zembrel::bench {

// splitmix64: its output is fixed by its definition, unlike std::uniform_int_distribution's,
// which differs between standard libraries.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}

    std::uint64_t next() noexcept
    {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15u);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
        return z ^ (z >> 31);
    }

    // 0 <= result < bound; the modulo bias is far below anything a benchmark could notice.
    std::size_t below(std::size_t bound) noexcept { return static_cast<std::size_t>(next() % bound); }

private:
    std::uint64_t state_;
};

inline void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

class FileCloser {
public:
    void operator()(std::FILE* file) const noexcept { std::fclose(file); }
};

class Output {
public:
    explicit Output(const std::string& path) : path_(path), file_(std::fopen(path.c_str(), "wb"))
    {
        if (!file_)
            throw std::runtime_error("cannot create " + path + ": " + std::strerror(errno));
        buffer_.reserve(kFlushAt + 4096);
    }

    void append(std::string_view bytes)
    {
        buffer_ += bytes;
        if (buffer_.size() >= kFlushAt)
            flush();
    }

    std::uint64_t finish()
    {
        flush();
        if (std::fflush(file_.get()) != 0)
            fail();
        return written_;
    }

private:
    static constexpr std::size_t kFlushAt = std::size_t{1} << 20;

    void flush()
    {
        if (std::fwrite(buffer_.data(), 1, buffer_.size(), file_.get()) != buffer_.size())
            fail();
        written_ += buffer_.size();
        buffer_.clear();
    }

    [[noreturn]] void fail() const
    {
        throw std::runtime_error("cannot write " + path_ + ": " + std::strerror(errno));
    }

    std::string path_;
    std::unique_ptr<std::FILE, FileCloser> file_;
    std::string buffer_;
    std::uint64_t written_ = 0;
};

// A CP932 list and its UTF-8 twin, written a line at a time, each piece of a line in both forms.
class TwinLists {
public:
    TwinLists(const std::string& cp932Path, const std::string& utf8Path) : cp932_(cp932Path), utf8_(utf8Path) {}

    void add(std::string_view cp932, std::string_view utf8)
    {
        cp932_.append(cp932);
        utf8_.append(utf8);
        line_ += utf8;
    }

    void endLine(std::string_view lineEnd)
    {
        cp932_.append(lineEnd);
        utf8_.append(lineEnd);
        ++lines_;
        std::swap(lastLine_, line_);
        line_.clear();
    }

    // Flushes both files; what they hold.
    GeneratedList finish()
    {
        GeneratedList result;
        result.cp932Bytes = cp932_.finish();
        result.utf8Bytes = utf8_.finish();
        result.lines = lines_;
        result.lastLineUtf8 = std::move(lastLine_);
        return result;
    }

private:
    Output cp932_;
    Output utf8_;
    std::size_t lines_ = 0;
    std::string line_;
    std::string lastLine_;
};

} // namespace zembrel::bench
