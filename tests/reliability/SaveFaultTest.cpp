// Saves interrupted at each stage of the atomic write and at every byte of the
// data keep the previous TokenSet, ScanSet or hive readable and unchanged.
#include "documents/ProjectDoc.h"
#include "documents/ScanItem.h"
#include "documents/ScanItemComponent.h"
#include "documents/TokenDoc.h"
#include "documents/TokenSetReference.h"
#include "platform/AtomicFile.h"
#include "platform/Exceptions.h"
#include "platform/Registry.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/resource.h>

namespace orv
{
namespace
{

namespace fs = std::filesystem;

// Counts every entry in a folder, so a temp file left beside the target shows as one extra entry.
size_t EntryCount(const fs::path& dir)
{
    return static_cast<size_t>(std::distance(fs::directory_iterator(dir), {}));
}

// Caps the size of files this process may write, so that the write reaching
// the cap fails part way (EFBIG) as on a full disk.
class CFileSizeCap
{
public:
    // SIGXFSZ is ignored first, so a write past the limit fails with EFBIG instead of the signal
    // ending the process. Only the soft limit changes, and the old pair is kept for restoring.
    explicit CFileSizeCap(rlim_t bytes)
    {
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit cap = m_old;
        cap.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &cap);
    }
    // Restores the limit before the handler, so no write can raise SIGXFSZ after the old handler
    // is back.
    ~CFileSizeCap()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    CFileSizeCap(const CFileSizeCap&) = delete;
    CFileSizeCap& operator=(const CFileSizeCap&) = delete;

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

class SaveFaultTest : public testing::Test
{
protected:
    // Clears the hook even if a test ends early, so later tests save without injected failures.
    ~SaveFaultTest() override { CAtomicFile::SetFaultHook(nullptr); }

    // The previous file must survive every injected failure of save(path), byte for byte,
    // with no temp file left beside it; check(path) then loads it.
    void ExpectEveryFailureKeepsThePreviousFile(const fs::path& path, size_t newSize,
                                                const std::function<void(const fs::path&)>& save,
                                                const std::function<void(const fs::path&)>& check)
    {
        const std::string previous = test::ReadFile(path);
        const size_t entries = EntryCount(path.parent_path());
        // Runs one pass per stage of the atomic write, and the hook throws only at the chosen
        // stage.
        for (AtomicWriteStage failing : {awsTempCreated, awsDataWritten, awsBeforeRename})
        {
            SCOPED_TRACE("stage " + std::to_string(failing));
            CAtomicFile::SetFaultHook([failing](AtomicWriteStage stage) {
                if (stage == failing)
                    throw CFileException("injected", "disk full");
            });
            EXPECT_THROW(save(path), CException);
            CAtomicFile::SetFaultHook(nullptr);
            ASSERT_EQ(test::ReadFile(path), previous);
            EXPECT_EQ(EntryCount(path.parent_path()), entries);
        }
        // Tries caps from 0 up to newSize - 1 bytes. Each cap is short of the whole new file, so
        // the save is cut at every possible byte of the data.
        for (size_t cap = 0; cap < newSize; ++cap)
        {
            SCOPED_TRACE("write cut at byte " + std::to_string(cap));
            {
                // The cap lives only for the save, so leaving the block lifts it before the file
                // is read back.
                CFileSizeCap limit(cap);
                EXPECT_THROW(save(path), CException);
            }
            ASSERT_EQ(test::ReadFile(path), previous);
            ASSERT_EQ(EntryCount(path.parent_path()), entries);
        }
        // check runs before the final save, while the file still holds the previous version.
        check(path);
        // With room again the new version goes in whole.
        save(path);
        EXPECT_EQ(test::ReadFile(path).size(), newSize);
    }

    test::TempDir dir;
};

std::shared_ptr<CToken> MakeToken(int i)
{
    auto token = std::make_shared<CToken>();
    token->SetName("token " + std::to_string(i));
    // Each token's expression grows by one 'x', so every added token makes the file longer.
    token->SetExpression("19^d^d" + std::string(size_t(i), 'x'));
    token->SetComment("comment " + std::to_string(i));
    return token;
}

TEST_F(SaveFaultTest, TokenSetSurvivesEveryInterruptedSave)
{
    const fs::path path = dir / "rules.otk";
    CTokenDoc doc;
    for (int i = 0; i < 3; ++i)
        doc.InsertToken(doc.Tokens().size(), MakeToken(i));
    doc.Save(path);
    for (int i = 3; i < 40; ++i)
        doc.InsertToken(doc.Tokens().size(), MakeToken(i));
    // StoredBytes gives the bytes a save would write, which sets the exact range of caps that cut
    // the write short.
    const size_t newSize = doc.StoredBytes().size();
    // Because the new version is longer than the saved one, every cap below newSize truncates the
    // write.
    ASSERT_GT(newSize, test::ReadFile(path).size());

    ExpectEveryFailureKeepsThePreviousFile(
        path, newSize, [&](const fs::path& p) { doc.Save(p); },
        [](const fs::path& p) {
            CTokenDoc loaded;
            loaded.Load(p);
            // The loaded file must hold the three tokens of the first save, not the forty in
            // memory.
            ASSERT_EQ(loaded.Tokens().size(), 3u);
            EXPECT_EQ(loaded.Tokens()[2]->Name(), "token 2");
        });
}

TEST_F(SaveFaultTest, ScanSetSurvivesEveryInterruptedSave)
{
    const fs::path path = dir / "project.ovs";
    dir.Write("src/a.c", "int y;");
    CTokenDoc rules;
    rules.InsertToken(0, MakeToken(0));
    rules.Save(dir / "rules.otk");

    CProjectDoc doc;
    doc.SetAuthor("first");
    doc.InsertItem(0, std::make_shared<CScanItem>(CreateItemComponent((dir / "src/a.c").string(), false)));
    doc.AddTokenSet(CTokenSetReference::ForFile((dir / "rules.otk").string()));
    doc.Save(path);
    doc.SetAuthor("second");
    // The 3000-character comment and the second item make the new file larger than the one saved.
    doc.SetComment(std::string(3000, 'c'));
    doc.InsertItem(1, std::make_shared<CScanItem>(CreateItemComponent((dir / "src").string(), true)));
    const size_t newSize = doc.StoredBytes().size();

    ExpectEveryFailureKeepsThePreviousFile(
        path, newSize, [&](const fs::path& p) { doc.Save(p); },
        [&](const fs::path& p) {
            CProjectDoc loaded;
            loaded.Load(p);
            // Only the state of the first save may be read back: its author, its single item and
            // its single token set.
            EXPECT_EQ(loaded.Author(), "first");
            ASSERT_EQ(loaded.Items().size(), 1u);
            EXPECT_EQ(loaded.Items()[0]->PathName(), (dir / "src/a.c").string());
            EXPECT_EQ(loaded.TokenSets().size(), 1u);
        });
}

// A failed hive write is an error code, never an exception; the hive keeps
// what it had and the next write works.
TEST_F(SaveFaultTest, HiveStaysReadableWhenItsWriteIsInterrupted)
{
    CRegKey key;
    ASSERT_EQ(key.Create(HKEY_CURRENT_USER, "Software\\Reliability"), ERROR_SUCCESS);
    ASSERT_EQ(key.SetString("kept", "old"), ERROR_SUCCESS);
    // Reopens the key with a fresh CRegKey, so it reads what the hive holds rather than the state
    // of key.
    const auto expectOnlyTheOldValue = [] {
        CRegKey reader;
        std::string value;
        ASSERT_EQ(reader.Open(HKEY_CURRENT_USER, "Software\\Reliability"), ERROR_SUCCESS) << RegLastErrorText();
        EXPECT_EQ(reader.QueryString("kept", value), ERROR_SUCCESS);
        EXPECT_EQ(value, "old");
        EXPECT_NE(reader.QueryString("lost", value), ERROR_SUCCESS);
    };
    for (AtomicWriteStage failing : {awsTempCreated, awsDataWritten, awsBeforeRename})
    {
        SCOPED_TRACE("stage " + std::to_string(failing));
        CAtomicFile::SetFaultHook([failing](AtomicWriteStage stage) {
            if (stage == failing)
                throw CFileException("injected", "disk full");
        });
        // The hive write reports its failure as a code; this test expects no exception to escape
        // SetString.
        EXPECT_NE(key.SetString("lost", std::string(500, 'n')), ERROR_SUCCESS);
        CAtomicFile::SetFaultHook(nullptr);
        expectOnlyTheOldValue();
    }
    // Every cap is smaller than a hive holding the 500-character value, so each write is cut.
    for (rlim_t cap : {rlim_t(0), rlim_t(1), rlim_t(40), rlim_t(100), rlim_t(300)})
    {
        SCOPED_TRACE("write cut at byte " + std::to_string(cap));
        {
            CFileSizeCap limit(cap);
            EXPECT_NE(key.SetString("lost", std::string(500, 'n')), ERROR_SUCCESS);
        }
        expectOnlyTheOldValue();
    }
    // With the hook and the cap gone, the same key writes and reads back normally.
    EXPECT_EQ(key.SetString("lost", "now"), ERROR_SUCCESS);
    std::string value;
    EXPECT_EQ(key.QueryString("lost", value), ERROR_SUCCESS);
    EXPECT_EQ(value, "now");
}

} // namespace
} // namespace orv
