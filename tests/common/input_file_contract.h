#pragma once

// What every backend's InputFile keeps, written once: each backend's tests instantiate it with
// Files, a scratch file of that backend's own that it writes with the system's own calls.
//
//   Files();                                   // makes the scratch file, empty
//   void write(std::string_view bytes);        // its bytes are these
//   void append(std::string_view bytes);       // adds at the end, while the file may be open
//   void resize(std::uint64_t size);           // cuts or extends it, while it may be open
//   std::unique_ptr<InputFile> open();         // opened as the program opens a list file
//   std::u16string subject() const;            // what a failure of open() names
//   static constexpr long kTooLarge;           // the failure number of a file too large
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "platform/failure.h"
#include "platform/read_limit.h"
#include "platform/system.h"

namespace zembrel::platform::contract {

template <typename Files>
class InputFileContract : public testing::Test {
protected:
    static std::string readAll(InputFile& file)
    {
        std::string bytes;
        char buffer[3]; // small, so that reads end in the middle of lines
        while (const std::size_t count = file.read(buffer, sizeof buffer))
            bytes.append(buffer, count);
        return bytes;
    }

    Files files;
};

TYPED_TEST_SUITE_P(InputFileContract);

TYPED_TEST_P(InputFileContract, ReadsAGrowingFileAsItWasWhenOpened)
{
    this->files.write("abc\n");
    const auto file = this->files.open();
    this->files.append("def\n");
    EXPECT_EQ(this->readAll(*file), "abc\n");
}

TYPED_TEST_P(InputFileContract, ReadsAtOffsetsOnSeveralThreadsAtOnce)
{
    std::string bytes;
    for (int i = 0; bytes.size() < 300000; ++i)
        bytes += std::to_string(i) + "\r\n";
    this->files.write(bytes);
    const auto file = this->files.open();
    std::string read(bytes.size(), '?');
    const std::size_t piece = 70001;
    std::vector<std::size_t> counts(5);
    {
        std::vector<std::jthread> threads;
        for (std::size_t i = 0; i < counts.size(); ++i) {
            threads.emplace_back([&, i] {
                counts[i] = file->readAt(read.data() + i * piece, std::min(piece, bytes.size() - i * piece), i * piece);
            });
        }
    }
    EXPECT_EQ(read, bytes);
    EXPECT_EQ(counts.back(), bytes.size() - 4 * piece);
    // The end, and past it.
    char buffer[8];
    EXPECT_EQ(file->readAt(buffer, sizeof buffer, bytes.size() - 3), 3u);
    EXPECT_EQ(std::string(buffer, 3), bytes.substr(bytes.size() - 3));
    EXPECT_EQ(file->readAt(buffer, sizeof buffer, bytes.size()), 0u);
    EXPECT_EQ(file->readAt(buffer, sizeof buffer, std::uint64_t{1} << 40), 0u);
}

TYPED_TEST_P(InputFileContract, ReadsAtOffsetsAGrowingFileAsItWasWhenOpened)
{
    this->files.write("abc\n");
    const auto file = this->files.open();
    this->files.append("def\n");
    char buffer[8];
    EXPECT_EQ(file->readAt(buffer, sizeof buffer, 1), 3u);
    EXPECT_EQ(std::string(buffer, 3), "bc\n");
    EXPECT_EQ(file->readAt(buffer, sizeof buffer, 4), 0u);
}

TYPED_TEST_P(InputFileContract, ReadsAtOffsetsAShrunkFileToItsEnd)
{
    this->files.write("abcdef\n");
    const auto file = this->files.open();
    // The reader shares the file with writers, so another program may cut it short meanwhile.
    this->files.resize(3);
    char buffer[8];
    EXPECT_EQ(file->readAt(buffer, sizeof buffer, 1), 2u);
    EXPECT_EQ(std::string(buffer, 2), "bc");
    EXPECT_EQ(file->readAt(buffer, sizeof buffer, 5), 0u);
}

TYPED_TEST_P(InputFileContract, RefusesAFileLargerThanTheProgramReadsBeforeReading)
{
    // Sparse where the file system can: the sizes cost no disk.
    for (const std::uint64_t size : {kMaxListFileBytes + 1, std::uint64_t{4} << 30}) {
        this->files.write("");
        this->files.resize(size);
        try {
            this->files.open();
            FAIL() << "a file of " << size << " bytes opened";
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.number(), TypeParam::kTooLarge);
            EXPECT_EQ(failure.subject(), this->files.subject());
            EXPECT_NE(failure.description().find(u"大きすぎる"), std::u16string::npos);
        }
    }
    this->files.resize(kMaxListFileBytes);
    EXPECT_NE(this->files.open(), nullptr);
}

REGISTER_TYPED_TEST_SUITE_P(InputFileContract, ReadsAGrowingFileAsItWasWhenOpened,
                            ReadsAtOffsetsOnSeveralThreadsAtOnce, ReadsAtOffsetsAGrowingFileAsItWasWhenOpened,
                            ReadsAtOffsetsAShrunkFileToItsEnd,
                            RefusesAFileLargerThanTheProgramReadsBeforeReading);

} // namespace zembrel::platform::contract
