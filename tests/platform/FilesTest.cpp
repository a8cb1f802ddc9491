// Atomic replacement under injected failures, deny-write locks, file times and
// the user name.
#include "platform/Files.h"
#include "platform/AtomicFile.h"
#include "platform/Exceptions.h"
#include "platform/UserName.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

namespace orv
{
namespace
{

// Counts the folder's entries, so the tests can prove no temporary file is left beside the target.
size_t FileCount(const std::filesystem::path& dir)
{
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(dir), {}));
}

class AtomicFileTest : public testing::Test
{
protected:
    // Clears any fault hook, so a throwing hook set by one test cannot reach the next.
    ~AtomicFileTest() override { CAtomicFile::SetFaultHook(nullptr); }
    test::TempDir dir;
};

TEST_F(AtomicFileTest, WritesANewFileAndReplacesKeepingPermissions)
{
    const auto path = dir / "doc.otk";
    // The first write creates the file; the second replaces it.
    WriteFileAtomically(path, "first");
    EXPECT_EQ(test::ReadFile(path), "first");
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    WriteFileAtomically(path, "second");
    EXPECT_EQ(test::ReadFile(path), "second");
    struct stat info
    {
    };
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    // Replacement keeps the 0640 mode set between the writes.
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_EQ(FileCount(dir.path()), 1u);
}

TEST_F(AtomicFileTest, AFailureAtAnyStageKeepsTheOldFileAndLeavesNoTemp)
{
    const auto path = dir.Write("doc.ovs", "old");
    // Each stage fails once in turn. Every time, the old content must survive and the folder must
    // hold only the original file.
    for (AtomicWriteStage failing : {awsTempCreated, awsDataWritten, awsBeforeRename})
    {
        CAtomicFile::SetFaultHook([failing](AtomicWriteStage stage) {
            if (stage == failing)
                throw CFileException("doc.ovs", "disk full");
        });
        EXPECT_THROW(WriteFileAtomically(path, "new"), CFileException);
        EXPECT_EQ(test::ReadFile(path), "old");
        EXPECT_EQ(FileCount(dir.path()), 1u);
    }
}

TEST_F(AtomicFileTest, UncommittedWritesAreDiscarded)
{
    const auto path = dir.Write("a.txt", "old");
    {
        // Destroyed without a commit, so the written data is thrown away.
        CAtomicFile file(path);
        file.Write("partial");
    }
    EXPECT_EQ(test::ReadFile(path), "old");
    EXPECT_EQ(FileCount(dir.path()), 1u);
}

TEST_F(AtomicFileTest, ASymbolicLinkIsFollowedNotReplaced)
{
    const auto real = dir.Write("real.txt", "old");
    const auto link = dir / "link.txt";
    std::filesystem::create_symlink(real, link);
    // Writing through a symbolic link leaves the link in place and replaces the target's content.
    WriteFileAtomically(link, "new");
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(test::ReadFile(real), "new");
}

TEST_F(AtomicFileTest, ADenyWriteLockRefusesReplacement)
{
    const auto path = dir.Write("source.c", "int y2k;");
    CFileLock reader;
    // While a deny-write lock is held, atomic replacement throws and the file keeps its content.
    // Once every lock is released, the same write succeeds.
    ASSERT_TRUE(reader.Acquire(path, lockDenyWrite, false));
    EXPECT_THROW(WriteFileAtomically(path, "changed"), CFileException);
    EXPECT_EQ(test::ReadFile(path), "int y2k;");
    CFileLock otherReader;
    EXPECT_TRUE(otherReader.Acquire(path, lockDenyWrite, false)); // readers share
    reader.ReleaseLock();
    otherReader.ReleaseLock();
    WriteFileAtomically(path, "changed");
    EXPECT_EQ(test::ReadFile(path), "changed");
}

TEST_F(AtomicFileTest, AnUnwritableFolderIsAFileError)
{
    const auto blocker = dir.Write("file", "");
    // The target's parent is a regular file, so no temporary can be made there; this must throw
    // CFileException.
    EXPECT_THROW(WriteFileAtomically(blocker / "doc.otk", "x"), CFileException);
}

TEST(Files, LastWriteTimeIsInFileTimeUnits)
{
    test::TempDir dir;
    const auto path = dir.Write("f", "x");
    // UTIME_OMIT keeps the access time. Only the modification time is set, to 946684800 seconds
    // plus 500 ns.
    const timespec times[2] = {{0, UTIME_OMIT}, {946684800, 500}}; // 2000-01-01
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    // File-time units are 100 ns since 1601. Adding 11644473600 seconds gives 12591158400 seconds,
    // that is 125911584000000000 units. The 500 ns add 5 more units.
    EXPECT_EQ(GetLastWriteTime(path), 125911584000000005LL);
    // A missing file gives an empty result rather than throwing.
    EXPECT_FALSE(GetLastWriteTime(dir / "missing"));
}

TEST(Files, UserNameIsKnown)
{
    EXPECT_FALSE(CurrentUserName().empty());
}

} // namespace
} // namespace orv
