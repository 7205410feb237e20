// The event dispatch's one catch, with stand-in controls: a drive that is not ready cannot be
// made on a test machine, and the nesting of drive, folder and file list is the point here. The
// program's own table first, then a table of the tests' own, which shows that what follows a
// failure is the binding's word, not the dispatcher's.
#include "app/dispatcher.h"

#include <gtest/gtest.h>

#include <functional>

#include <algorithm>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/event_table.h"
#include "memory_file.h"

namespace zembrel::app {
namespace {

using platform::ControlEvent;
using platform::Failure;
namespace control = ui::control;

// Every folder is a drive of its own here: the drive shown is the folder it was asked for.
struct Drives final : platform::DriveList {
    std::u16string selected = u"/mnt/gone";
    std::u16string drive() const override { return selected; }
    void showDriveOf(std::u16string_view path) override { selected = path; }
};

struct Listing final : platform::FolderListing {
    std::u16string read;
    std::u16string folder() const override { return read; }
};

struct Folders final : platform::FolderList {
    platform::EventSink* sink = nullptr;
    std::u16string current = u"/home/me";
    Listing opened;
    bool failOpen = false;
    std::u16string path() const override { return current; }
    const platform::FolderListing& listing() const override { return opened; }
    void setPath(std::u16string_view path) override
    {
        if (failOpen)
            throw Failure(6, u"not ready", std::u16string(path));
        current = opened.read = path;
        sink->raise(control::Dir1, ControlEvent::PathChanged);
    }
    void openNearest(std::u16string_view path) override { current = opened.read = path; }
};

struct Files final : platform::FileList {
    std::u16string current = u"/home/me";
    bool failList = false;
    std::u16string path() const override { return current; }
    void show(const platform::FolderListing& listing) override
    {
        if (failList)
            throw Failure(8, u"no memory for the names", listing.folder());
        current = listing.folder();
    }
    std::u16string selectedName() const override { return u"a.txt"; }
};

// Memory runs out at the third entry.
struct Entries final : platform::EntryList {
    std::vector<std::u16string> items;
    void clear() override { items.clear(); }
    // Memory runs out after the second entry has been shown.
    void setEntries(text::EntryStore entries, std::u16string_view source) override
    {
        from = source;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (items.size() == 2)
                throw std::bad_alloc();
            items.push_back(entries.at(i));
        }
    }
    std::ptrdiff_t selectedIndex() const override { return npos; }
    std::u16string item(std::ptrdiff_t) const override { return {}; }
    std::u16string source() const override { return from; }
    // Shown since before the file list moved on to a.txt.
    std::u16string from = u"/home/me/earlier/b.txt";
};

struct Box final : platform::EntryBox {
    std::u16string text() const override { return {}; }
    void setText(std::u16string_view) override {}
};

struct Latin1 final : platform::TextDecoder {
    void decode(std::string_view bytes, std::u16string& out) const override
    {
        for (const char c : bytes)
            out.push_back(static_cast<unsigned char>(c));
    }
};

struct System final : platform::System {
    Latin1 latin1;
    std::vector<long> reported;
    std::vector<bool> busy;
    std::uint64_t toldSize = 8;
    std::vector<std::u16string> subjects;
    int ended = 0;
    char16_t separator() const override { return u'/'; }
    std::u16string currentFolder() const override { return u"/home/me"; }
    std::u16string fullPath(std::u16string_view path) const override { return std::u16string(path); }
    std::filesystem::path userListsFolder() const override { return "/home/me/Documents/Zembrel"; }
    std::filesystem::path samplesFolder() const override { return "/usr/share/zembrel/samples"; }
    std::u16string controlPath(const std::filesystem::path& path) const override { return path.u16string(); }
    std::unique_ptr<platform::InputFile> openInputFile(std::u16string_view) override
    {
        return std::make_unique<test::MemoryFile>("a\nb\nc\nd\n", std::vector<std::size_t>{}, toldSize);
    }
    const platform::TextDecoder& legacyDecoder() const override { return latin1; }
    void setClipboardText(std::u16string_view) override { ++copied; }
    void showBusy(bool on) noexcept override { busy.push_back(on); }
    void end() override { ++ended; }
    // What the user does while the report is open.
    std::function<void()> whileReporting;
    int copied = 0;
    void report(const Failure& failure) override
    {
        if (whileReporting)
            whileReporting();
        reported.push_back(failure.number());
        subjects.push_back(failure.subject());
    }
    void reportAtStart(const Failure& failure) override { reported.push_back(failure.number()); }
    void reportOutOfMemory(std::u16string_view subject) override
    {
        reported.push_back(-1);
        subjects.emplace_back(subject);
    }
};

class DispatcherTest : public ::testing::Test {
protected:
    DispatcherTest() { folders.sink = &dispatcher; }

    Drives drives;
    Folders folders;
    Files files;
    Entries entries;
    Box box;
    System system;
    ui::Form1 form{drives, folders, files, entries, box, system};
    Dispatcher dispatcher{form, eventTable()};
};

TEST_F(DispatcherTest, DriveChangeRunsTheFolderHandlerNested)
{
    drives.selected = u"/media/stick";
    dispatcher.raise(control::Drive1, ControlEvent::DriveChanged);
    EXPECT_EQ(folders.current, u"/media/stick");
    EXPECT_EQ(files.current, u"/media/stick");
    EXPECT_TRUE(system.reported.empty());
}

TEST_F(DispatcherTest, FailedDriveChangeIsReportedOnceAndTheDriveListFollowsTheFolder)
{
    folders.failOpen = true;
    dispatcher.raise(control::Drive1, ControlEvent::DriveChanged);
    EXPECT_EQ(system.reported, std::vector<long>{6});
    EXPECT_EQ(folders.current, u"/home/me");
    EXPECT_EQ(drives.selected, u"/home/me");
}

TEST_F(DispatcherTest, FailureInTheNestedHandlerIsReportedOnceByTheOutermost)
{
    files.failList = true;
    drives.selected = u"/media/stick";
    dispatcher.raise(control::Drive1, ControlEvent::DriveChanged);
    EXPECT_EQ(system.reported, std::vector<long>{8});
    // The folder list moved; the file list, which could not follow, is as it was.
    EXPECT_EQ(folders.current, u"/media/stick");
    EXPECT_EQ(files.current, u"/home/me");
}

TEST_F(DispatcherTest, MemoryRunningOutIsReportedNamingTheFileAndTheLoopGoesOn)
{
    dispatcher.raise(control::File1, ControlEvent::FileSelected);
    EXPECT_TRUE(entries.items.empty()); // the entries read so far gave their memory back
    dispatcher.guard(control::Text1, [] { throw std::bad_alloc(); });
    EXPECT_EQ(system.reported, (std::vector<long>{-1, -1}));
    // The load names its file; an action of a control's own has nothing to name.
    EXPECT_EQ(system.subjects, (std::vector<std::u16string>{u"/home/me/a.txt", u""}));
}

TEST_F(DispatcherTest, AFailureThatNamesNothingIsNamedByWhatTheHandlerWorkedOn)
{
    struct TooLong final : platform::EntryBox {
        std::u16string text() const override { return {}; }
        void setText(std::u16string_view) override { throw Failure(7, u"too long"); }
    } tooLong;
    ui::Form1 picking{drives, folders, files, entries, tooLong, system};
    Dispatcher onPicking{picking, eventTable()};
    onPicking.raise(control::List1, ControlEvent::EntrySelected);
    EXPECT_EQ(system.reported, std::vector<long>{7});
    // The entry list's selection is npos here: line 0 of the file the entries came from, not of
    // the file the file list shows by now.
    EXPECT_EQ(system.subjects, std::vector<std::u16string>{u"/home/me/earlier/b.txt（0 行目）"});
}

TEST_F(DispatcherTest, ALargeListShowsTheBusyPointerUntilTheLoadIsOver)
{
    dispatcher.raise(control::File1, ControlEvent::FileSelected);
    EXPECT_TRUE(system.busy.empty()); // a small list loads too fast to show it
    system.toldSize = std::uint64_t{64} << 20;
    dispatcher.raise(control::File1, ControlEvent::FileSelected);
    // Shown, and taken back although the load failed (memory ran out).
    EXPECT_EQ(system.busy, (std::vector<bool>{true, false}));
}

TEST_F(DispatcherTest, ExitPressedWhileAReportIsOpenEndsOnceItIsDone)
{
    folders.failOpen = true;
    system.whileReporting = [&] {
        dispatcher.raise(control::Command1, ControlEvent::Pressed);
        dispatcher.raise(control::Command2, ControlEvent::Pressed);
        EXPECT_EQ(system.ended, 0) << "ended while the report was open";
    };
    dispatcher.raise(control::Drive1, ControlEvent::DriveChanged);
    EXPECT_EQ(system.reported, std::vector<long>{6});
    EXPECT_EQ(system.ended, 1);
    EXPECT_EQ(system.copied, 0); // nothing else runs while a report is open
}

TEST_F(DispatcherTest, ExitButtonEndsAndUnboundEventsDoNothing)
{
    dispatcher.raise(control::Text1, ControlEvent::Pressed);
    EXPECT_EQ(system.ended, 0);
    dispatcher.raise(control::Command2, ControlEvent::Pressed);
    EXPECT_EQ(system.ended, 1);
}

// A table of the tests' own: handlers that fail, and recoveries that leave a mark on the form.
void copies(ui::Form1& form)
{
    form.system.setClipboardText(u"x");
}
void fails(ui::Form1&)
{
    throw Failure(5, u"denied");
}
void runsOutOfMemory(ui::Form1&)
{
    throw std::bad_alloc();
}
void ends(ui::Form1& form)
{
    form.system.end();
}
void freesEntries(ui::Form1& form)
{
    form.List1.clear();
}
void marksDrive(ui::Form1& form)
{
    form.Drive1.showDriveOf(u"recovered");
}
std::u16string namesTheFile(ui::Form1&)
{
    return u"big.txt";
}

constexpr Recovery kMarks{.freeMemory = &freesEntries, .afterFailure = &marksDrive};

constexpr Binding kOwnTable[] = {
    {control::Command1, ControlEvent::Pressed, &copies},
    {control::Drive1, ControlEvent::DriveChanged, &fails, nullptr, kMarks},
    {control::Dir1, ControlEvent::PathChanged, &fails},
    {control::File1, ControlEvent::FileSelected, &runsOutOfMemory, &namesTheFile, kMarks},
    {control::List1, ControlEvent::EntrySelected, &runsOutOfMemory},
    {control::Command2, ControlEvent::Pressed, &ends, nullptr, {}, WhileReporting::Deferred},
};

class DispatcherOwnTableTest : public DispatcherTest {
protected:
    Dispatcher own{form, EventTable{kOwnTable, {.afterFailure = &marksDrive}}};
};

TEST_F(DispatcherOwnTableTest, WhatFollowsAFailureIsTheBindingsOwn)
{
    own.raise(control::Dir1, ControlEvent::PathChanged); // no recovery of its own
    EXPECT_EQ(drives.selected, u"/mnt/gone");
    own.raise(control::Drive1, ControlEvent::DriveChanged);
    EXPECT_EQ(drives.selected, u"recovered");
    EXPECT_EQ(system.reported, (std::vector<long>{5, 5}));
}

TEST_F(DispatcherOwnTableTest, MemoryIsFreedBeforeTheReportOnlyWhereTheBindingSaysHow)
{
    entries.items = {u"a", u"b"};
    own.raise(control::List1, ControlEvent::EntrySelected);
    EXPECT_EQ(entries.items.size(), 2U);
    own.raise(control::File1, ControlEvent::FileSelected);
    EXPECT_TRUE(entries.items.empty());
    EXPECT_EQ(system.reported, (std::vector<long>{-1, -1}));
    EXPECT_EQ(system.subjects, (std::vector<std::u16string>{u"", u"big.txt"}));
}

TEST_F(DispatcherOwnTableTest, WhileAReportIsOpenAnEventIsDroppedOrDeferredAsItsBindingSays)
{
    system.whileReporting = [&] {
        own.raise(control::Command1, ControlEvent::Pressed);
        own.raise(control::Command2, ControlEvent::Pressed);
        own.raise(control::Command2, ControlEvent::Pressed);
        own.guard(control::Text1, [&] { system.setClipboardText(u"y"); });
        EXPECT_EQ(system.ended, 0) << "ran while the report was open";
    };
    own.raise(control::Drive1, ControlEvent::DriveChanged);
    EXPECT_EQ(system.copied, 0);
    EXPECT_EQ(system.ended, 1); // once, after the report and the recovery
    EXPECT_EQ(drives.selected, u"recovered");
    system.whileReporting = nullptr;
    own.raise(control::Command1, ControlEvent::Pressed);
    EXPECT_EQ(system.copied, 1); // the loop goes on as before
}

TEST_F(DispatcherOwnTableTest, AGuardedActionRecoversAsItsControlsBindingOrElseTheTableSays)
{
    entries.items = {u"a"};
    own.guard(control::Text1, [] { throw std::bad_alloc(); }); // no binding of its own
    EXPECT_EQ(entries.items.size(), 1U); // the table frees nothing for guarded actions
    EXPECT_EQ(drives.selected, u"recovered");
    own.guard(control::File1, [] { throw std::bad_alloc(); });
    EXPECT_TRUE(entries.items.empty()); // File1's binding frees the entries
}

} // namespace
} // namespace zembrel::app
