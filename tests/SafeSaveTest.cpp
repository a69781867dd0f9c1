// The player's files on disk: a save is whole or nothing whatever stands at
// its path and wherever a crash stops it, reads are bounded and never block,
// and the folders the game makes are the player's alone.
#include "files/BoundedRead.h"
#include "files/DataFolders.h"
#include "files/FileLock.h"
#include "files/SafeSave.h"
#include "TempFolderTest.h"
#include "TestAllegro.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

class SafeSaveTest : public TempFolderTest
{
protected:
    std::string at(const std::string& name) const { return dir + "/" + name; }

    // Every name in the folder but the lock file, sorted.
    std::vector<std::string> names() const
    {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            found.push_back(entry.path().filename().string());
        std::sort(found.begin(), found.end());
        return found;
    }
};

mode_t typeOf(const std::string& path)
{
    struct stat info;
    return lstat(path.c_str(), &info) == 0 ? info.st_mode & S_IFMT : 0;
}

mode_t permissionsOf(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 ? info.st_mode & 0777 : 0;
}

}

// Each row: what stands at the target before, whether the save goes
// through, and what stands there after.
TEST_F(SafeSaveTest, WhatStandsAtThePathDecidesAndNothingElseIsTouched)
{
    struct Row
    {
        const char* before;
        std::function<void(const std::string& target, const std::string& dir)> make;
        bool saved;
        mode_t typeAfter;
        const char* said;   // in the error when refused
    };
    const Row rows[] = {
        {"nothing", [](const std::string&, const std::string&) {}, true, S_IFREG, ""},
        {"a plain file", [](const std::string& t, const std::string&) { writeText(t, "old"); }, true, S_IFREG, ""},
        {"a link to the player's other file",
         [](const std::string& t, const std::string& d) {
             writeText(d + "/other", "other");
             symlink((d + "/other").c_str(), t.c_str());
         },
         true, S_IFREG, ""},
        {"a dangling link",
         [](const std::string& t, const std::string& d) { symlink((d + "/nowhere").c_str(), t.c_str()); }, true,
         S_IFREG, ""},
        {"a folder",
         [](const std::string& t, const std::string&) {
             mkdir(t.c_str(), 0755);
             writeText(t + "/inside", "x");
         },
         false, S_IFDIR, "is a folder"},
        {"a FIFO", [](const std::string& t, const std::string&) { mkfifo(t.c_str(), 0600); }, false, S_IFIFO,
         "is a FIFO"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.before);
        removeTree(dir);
        dir = makeTempDir();
        const std::string target = at("target");
        row.make(target, dir);
        std::string error;
        EXPECT_EQ(row.saved, saveWhole(target, "new", error)) << error;
        EXPECT_EQ(row.typeAfter, typeOf(target));
        if (row.saved) {
            EXPECT_EQ("new", readText(target));
            EXPECT_EQ(0600u, permissionsOf(target));
        } else {
            EXPECT_NE(std::string::npos, error.find(row.said)) << error;
            EXPECT_NE(std::string::npos, error.find(target)) << error;
        }
        // A link is replaced, never written through; nothing is left beside.
        EXPECT_FALSE(std::filesystem::exists(at("nowhere")));
        if (std::filesystem::exists(at("other"))) {
            EXPECT_EQ("other", readText(at("other")));
        }
        for (const std::string& name : names())
            EXPECT_TRUE(name == "target" || name == "other") << name << " left behind";
    }
}

TEST_F(SafeSaveTest, ADeviceIsNeverReplaced)
{
    std::string error;
    EXPECT_FALSE(canSaveOver("/dev/null", error));
    EXPECT_NE(std::string::npos, error.find("/dev/null is a device")) << error;
    EXPECT_TRUE(canSaveOver(at("missing"), error));
}

// A crash after each step of a save (the child process ends there, as
// kill -9 would): the target is the old text or the new, never a mix, and the
// folder holds nothing but it and at most one hidden temporary file, which
// the next save under the lock removes.
TEST_F(SafeSaveTest, ACrashAtAnyStepLeavesTheOldFileOrTheNew)
{
    struct Row
    {
        SaveStep step;
        const char* after;
    };
    const Row rows[] = {
        {SaveStep::TEMPORARY_MADE, "old"},
        {SaveStep::WRITTEN, "old"},
        {SaveStep::FLUSHED, "old"},
        {SaveStep::RENAMED, "new text"},
        {SaveStep::FOLDER_FLUSHED, "new text"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.step));
        writeText(at("target"), "old");
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            static SaveStep crashAt;
            crashAt = row.step;
            setSaveStepHook([](SaveStep step, const std::string&) {
                if (step == crashAt)
                    _exit(0);
                return true;
            });
            std::string error;
            saveWhole(at("target"), "new text", error);
            _exit(1);   // the save ran past its crash point
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        EXPECT_EQ(row.after, readText(at("target")));
        for (const std::string& name : names())
            if (name != "target") {
                EXPECT_EQ(0u, name.rfind(".target.", 0)) << name;
            }
        // What the crash left goes at the next save's end; a file of the
        // player's that only looks alike stays.
        writeText(at(".target.mine"), "mine");
        removeLeftTemporaries(at("target"));
        EXPECT_EQ(names(), std::vector<std::string>({".target.mine", "target"}));
        std::filesystem::remove(at(".target.mine"));
    }
}

TEST_F(SafeSaveTest, ReadsAreBoundedAndNeverBlock)
{
    const size_t LIMIT = 1000;
    writeText(at("plain"), "text");
    writeText(at("full"), std::string(LIMIT, 'x'));
    writeText(at("over"), std::string(LIMIT + 1, 'x'));
    mkdir(at("folder").c_str(), 0700);
    mkfifo(at("fifo").c_str(), 0600);   // no writer: an open that waited would hang
    struct Row
    {
        std::string path;
        ReadOutcome outcome;
        const char* said;
    };
    const Row rows[] = {
        {at("plain"), ReadOutcome::READ, ""},
        {at("full"), ReadOutcome::READ, ""},
        {at("missing"), ReadOutcome::MISSING, ""},
        {at("over"), ReadOutcome::REFUSED, "is larger than the 1000 bytes a test file may be"},
        {at("folder"), ReadOutcome::REFUSED, "is a folder, not a test file"},
        {at("fifo"), ReadOutcome::REFUSED, "is a FIFO, not a test file"},
        {"/dev/zero", ReadOutcome::REFUSED, "is a device, not a test file"},
        // A size of 0 to fstat, and more when read: as a file that grows
        // while it is read, it is read only up to the limit.
        {"/proc/self/maps", ReadOutcome::REFUSED, "is larger than the 1000 bytes a test file may be"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        std::string text = "stale";
        std::string error;
        EXPECT_EQ(row.outcome, readBounded(row.path, LIMIT, "a test file", text, error));
        EXPECT_NE(std::string::npos, error.find(row.said)) << error;
        if (row.outcome != ReadOutcome::READ) {
            EXPECT_EQ("", text);
        }
    }
    EXPECT_EQ("1 MB", sizeInWords(1024 * 1024));
    EXPECT_EQ("64 KB", sizeInWords(64 * 1024));
}

TEST_F(SafeSaveTest, FoldersAreMadeForThePlayerAlone)
{
    ASSERT_TRUE(makeFolders(at("a/b/c")));
    for (const char* folder : {"a", "a/b", "a/b/c"})
        EXPECT_EQ(0700u, permissionsOf(at(folder))) << folder;
    // A folder already there keeps its mode; a file in the way is refused.
    mkdir(at("open").c_str(), 0755);
    chmod(at("open").c_str(), 0755);
    ASSERT_TRUE(makeFolders(at("open/inner")));
    EXPECT_EQ(0755u, permissionsOf(at("open")));
    writeText(at("file"), "x");
    EXPECT_FALSE(makeFolders(at("file/inner")));
    EXPECT_EQ(".", folderOf("name"));
    EXPECT_EQ("/", folderOf("/name"));
}

// The lock is the folder's: a second holder in another process waits until
// the first lets go (the first marks the moment just before).
TEST_F(SafeSaveTest, TheFolderLockMakesASecondSaverWait)
{
    // The child is made before the lock is taken: a child would share the
    // parent's lock otherwise.
    int locked[2];
    ASSERT_EQ(0, pipe(locked));
    const std::string letGo = at("let-go");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        char byte = 0;
        if (read(locked[0], &byte, 1) != 1)
            _exit(2);
        FileLock second(dir);
        _exit(second.held() && std::filesystem::exists(letGo) ? 0 : 1);
    }
    auto lock = std::make_unique<FileLock>(dir);
    ASSERT_TRUE(lock->held());
    ASSERT_EQ(1, write(locked[1], "x", 1));
    usleep(200 * 1000);
    writeText(letGo, "now");
    lock.reset();
    int status = 0;
    waitpid(child, &status, 0);
    close(locked[0]);
    close(locked[1]);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the second holder did not wait";
}

// Each row: the mode of the file before (0 for none), how it is saved and
// the mode after. The game's own files are the player's alone; a file the
// player names keeps its mode, and a new one follows the umask.
TEST_F(SafeSaveTest, AFileThePlayerNamedKeepsItsModeAndTheGamesOwnStayPrivate)
{
    struct Row
    {
        mode_t before;
        SaveMode mode;
        mode_t after;
    };
    const mode_t umaskWas = umask(027);
    const Row rows[] = {
        {0644, SaveMode::PLAYERS, 0644}, {0600, SaveMode::PLAYERS, 0600}, {0664, SaveMode::PLAYERS, 0664},
        {0, SaveMode::PLAYERS, 0640},    {0644, SaveMode::PRIVATE, 0600}, {0, SaveMode::PRIVATE, 0600},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.before) + (row.mode == SaveMode::PLAYERS ? " player's" : " private"));
        std::filesystem::remove(at("target"));
        if (row.before) {
            writeText(at("target"), "old");
            chmod(at("target").c_str(), row.before);
        }
        std::string error;
        ASSERT_TRUE(saveWhole(at("target"), "new", error, row.mode)) << error;
        EXPECT_EQ(row.after, permissionsOf(at("target")));
    }
    umask(umaskWas);
    // A link is replaced by a file of the umask's mode, and what it pointed
    // to keeps its own.
    writeText(at("other"), "other");
    chmod(at("other").c_str(), 0604);
    std::filesystem::remove(at("target"));
    symlink(at("other").c_str(), at("target").c_str());
    std::string error;
    ASSERT_TRUE(saveWhole(at("target"), "new", error, SaveMode::PLAYERS)) << error;
    EXPECT_EQ(0666u & ~umaskWas, permissionsOf(at("target")));
    EXPECT_EQ(0604u, permissionsOf(at("other")));
}

// A holder that keeps the lock (a stuck window, another program) holds a
// save up for a bounded wait only, and a link planted at the lock file is
// never followed. (Locks on one file opened twice exclude each other within
// a process too.)
TEST_F(SafeSaveTest, TheFolderLockWaitsABoundedTimeAndNeverFollowsALink)
{
    {
        FileLock first(dir);
        ASSERT_TRUE(first.held());
        FileLock second(dir, 100);
        EXPECT_FALSE(second.held());
        EXPECT_TRUE(second.busy());
    }
    FileLock again(dir, 100);
    EXPECT_TRUE(again.held());
    EXPECT_FALSE(again.busy());

    const std::string planted = at("planted");
    mkdir(planted.c_str(), 0700);
    writeText(planted + "/target", "the player's");
    symlink((planted + "/target").c_str(), (planted + "/.lock").c_str());
    {
        FileLock lock(planted, 100);
        EXPECT_FALSE(lock.held());
        EXPECT_FALSE(lock.busy());
    }
    EXPECT_EQ("the player's", readText(planted + "/target"));
    EXPECT_EQ(S_IFLNK, typeOf(planted + "/.lock"));
    const std::string dangling = at("dangling");
    mkdir(dangling.c_str(), 0700);
    symlink((dangling + "/nowhere").c_str(), (dangling + "/.lock").c_str());
    FileLock lock(dangling, 100);
    EXPECT_FALSE(lock.held());
    EXPECT_FALSE(std::filesystem::exists(dangling + "/nowhere"));
}

// Beside a file the player named, where no lock is taken, only what a crash
// left long ago goes: a save under way in another window keeps its file.
TEST_F(SafeSaveTest, LeftTemporariesBesideAPlayersFileGoOnceTheyAreOld)
{
    writeText(at("run.rec"), "mine");
    writeText(at(".run.rec.Old123"), "torn");
    writeText(at(".run.rec.New456"), "under way");
    const struct timespec times[2] = {{0, UTIME_OMIT}, {time(nullptr) - 3600, 0}};
    ASSERT_EQ(0, utimensat(AT_FDCWD, at(".run.rec.Old123").c_str(), times, 0));
    removeLeftTemporaries(at("run.rec"), 60);
    EXPECT_EQ(names(), std::vector<std::string>({".run.rec.New456", "run.rec"}));
}
