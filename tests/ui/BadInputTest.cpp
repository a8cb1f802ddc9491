// Files that cannot be opened and saves that fail leave every window and
// every file as they were.
#include "app/ui/CommandIds.h"
#include "app/ui/ProjectFrame.h"
#include "documents/ProjectDoc.h"
#include "platform/AtomicFile.h"
#include "platform/Exceptions.h"
#include "tests/ui/GuiTestSupport.h"

namespace orv::ui::test
{
namespace
{

// Opens five bad files while a sample ScanSet is open. Each open must fail and show exactly one
// prompt whose text is the path, a blank line and a non-empty reason. It must also leave the child
// windows, the file's bytes and the recent files list as they were.
TEST(GuiBadInput, UnopenableFilesSayWhyAndChangeNothing)
{
    orv::test::TempDir dir;
    const std::string sample = orv::test::ReadFile(SamplePath());
    // truncated.ovs keeps only the first 12 bytes of the valid sample. A null messageStart accepts
    // any non-empty reason, so only the text file's wording is checked.
    const struct
    {
        const char* name;
        std::string bytes;
        const char* messageStart; // after the path and the blank line
    } cases[] = {
        {"truncated.ovs", sample.substr(0, 12), nullptr},
        {"hostile.ovs", std::string("\x05\x00\xff\xff\xff\x7f", 6) + std::string(64, 'x'), nullptr},
        {"hostile.otk", std::string("\xff\xff\xff\xff\xff\xff", 6), nullptr},
        {"empty.otk", "", nullptr},
        {"notes.txt", "hello", "This file is neither a ScanSet"},
    };
    CScriptedPrompt prompt;
    CGuiRun run(prompt);
    ASSERT_EQ(run.Start({SamplePath().string()}), StartOutcome::run);
    // Kept so each failed open can be checked to leave the same child active.
    CChildFrame* before = run.Frame().ActiveChild();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto path = dir.Write(c.name, c.bytes);
        // Counts the earlier questions so each pass checks for exactly one new prompt.
        const size_t asked = prompt.Questions().size();
        // Queues OK before the open, because the error prompt is answered while OpenDocumentFile
        // runs.
        prompt.Answer(IDOK);
        EXPECT_EQ(run.App().OpenDocumentFile(path.string()), nullptr);
        ASSERT_EQ(prompt.Questions().size(), asked + 1);
        const std::string& text = prompt.Questions().back().text;
        // rfind from position 0 is a starts-with test: the text must begin with the path and then
        // CRLF CRLF.
        EXPECT_EQ(text.rfind(path.string() + "\r\n\r\n", 0), 0u) << text;
        // Skips the path and the four characters of the two CRLFs. For a 20-character path the
        // reason starts at index 24.
        const std::string reason = text.substr(path.string().size() + 4);
        EXPECT_FALSE(reason.empty());
        if (c.messageStart)
            EXPECT_EQ(reason.rfind(c.messageStart, 0), 0u) << reason;
        EXPECT_EQ(run.Frame().Children().size(), 1u);
        EXPECT_EQ(run.Frame().ActiveChild(), before);
        // Reading the file back proves that opening it never rewrote it.
        EXPECT_EQ(orv::test::ReadFile(path), c.bytes);
        // A file that failed to open must not be added to the recent files list.
        EXPECT_TRUE(std::find(run.App().RecentFiles().Files().begin(), run.App().RecentFiles().Files().end(),
                              path.string()) == run.App().RecentFiles().Files().end());
    }
}

// Makes the atomic write fail just before its rename. The save must report the error with its
// reason, leave the file on disk and the folder's contents unchanged, and keep the document
// modified so closing still asks to save.
TEST(GuiBadInput, AFailedSaveSaysSoAndKeepsTheDocumentModified)
{
    orv::test::TempDir dir;
    const auto path = dir.Write("project.ovs", orv::test::ReadFile(SamplePath()));
    const auto original = orv::test::ReadFile(path);
    const auto extra = dir.Write("extra.c", "int y;\n");
    CScriptedPrompt prompt;
    CGuiRun run(prompt);
    ASSERT_EQ(run.Start({path.string()}), StartOutcome::run);
    auto* frame = dynamic_cast<CProjectFrame*>(run.Frame().ActiveChild());
    ASSERT_NE(frame, nullptr);
    // Adding an item marks the document modified, so Save has something to write.
    frame->ProjectDoc().InsertPaths(0, {extra.string()});
    ASSERT_TRUE(frame->ProjectDoc().IsModified());

    // Throws just before the temporary file would be renamed over project.ovs, so the save fails
    // after its data was written.
    CAtomicFile::SetFaultHook([](AtomicWriteStage stage) {
        if (stage == awsBeforeRename)
            throw CFileException("project.ovs", "disk full");
    });
    // OK answers the message box that the failed save shows.
    prompt.Answer(IDOK);
    // The command is expected to count as handled even though the save fails.
    EXPECT_TRUE(run.Frame().ExecuteCommand(ID_FILE_SAVE));
    // Cleared right away so that no later save meets the fault.
    CAtomicFile::SetFaultHook(nullptr);

    ASSERT_EQ(prompt.Questions().size(), 1u);
    EXPECT_NE(prompt.Questions()[0].text.find("could not be saved"), std::string::npos);
    EXPECT_NE(prompt.Questions()[0].text.find("disk full"), std::string::npos);
    EXPECT_TRUE(frame->ProjectDoc().IsModified());
    EXPECT_EQ(orv::test::ReadFile(path), original);
    // Only project.ovs and extra.c may remain in the folder.
    std::vector<std::filesystem::path> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        left.push_back(entry.path().filename());
    EXPECT_EQ(left.size(), 2u); // no temp file stays behind

    // Closing then asks to save; Cancel keeps the window.
    prompt.Answer(IDCANCEL);
    EXPECT_FALSE(frame->close());
    EXPECT_EQ(run.Frame().Children().size(), 1u);
    // Clears the flag so that Quit in the CGuiRun destructor closes without another save question,
    // for which no answer is queued.
    frame->ProjectDoc().SetModified(false);
}

} // namespace
} // namespace orv::ui::test
