// Opening source files: reuse, unknown types, files changed since their scan.
#include "app/SourceFileTemplate.h"

#include "app/Application.h"
#include "documents/SearchCriteria.h"
#include "platform/ComRuntime.h"
#include "platform/ErrorInfo.h"
#include "scan/ScanEngine.h"
#include "tests/scan/ScanFixture.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>

namespace orv
{
namespace
{

using namespace std::chrono_literals;

class SourceFileTemplateTest : public ::testing::Test
{
protected:
    // Builds one scanned file for every test: a single C type limited to extension "c", a.c
    // holding the token text, and smart-scan results for it. RescanResults fills `results` for the
    // file as written.
    void SetUp() override
    {
        ASSERT_EQ(RegisterModule(VNKLED_PATH), S_OK);
        CFileType c("C");
        c.SetExtensions("c");
        // Replacing the whole type list leaves ".txt" without a type, which
        // UnknownFileTypeIsRefused relies on.
        app.FileTypes().Types() = {c};
        path = dir.Write("a.c", "int y = 1998;\r\n");
        auto criteria = std::make_shared<CSearchCriteria>(scantypeSmart, 0, app.FileTypes().Types());
        test::AddCompiledToken(*criteria, "1998");
        results = test::ResultsFor(path, criteria);
        CScanEngine().RescanResults(*results, nullptr);
    }

    // Opens as the automation caller and returns the HRESULT of any CComError thrown. It returns
    // S_OK whenever Open returns normally, whether or not a document was opened.
    HRESULT AutomationError(const std::filesystem::path& file, const std::shared_ptr<CResults>& with)
    {
        try
        {
            (void)sourceFiles().Open(file, with, nullptr, OpenCaller::automation);
        }
        catch (const CComError& error)
        {
            return error.Code();
        }
        return S_OK;
    }
    CSourceFileTemplate& sourceFiles() { return app.SourceFiles(); }

    test::TempDir dir;
    CApplication app;
    std::filesystem::path path;
    std::shared_ptr<CResults> results;
};

TEST_F(SourceFileTemplateTest, OpeningTheSameResultsTwiceReusesTheDocument)
{
    // The second Open with the same path and results must hand back the first document and not
    // register another one.
    const auto first = sourceFiles().Open(path, results, nullptr, OpenCaller::user);
    ASSERT_TRUE(first.document);
    const auto second = sourceFiles().Open(path, results, nullptr, OpenCaller::user);
    EXPECT_EQ(second.document, first.document);
    EXPECT_EQ(sourceFiles().Documents().size(), 1u);
    EXPECT_EQ(app.Documents().size(), 1u);
    // Closing the only document also empties the application's list, so the template's documents
    // are registered with the application as well.
    sourceFiles().Close(first.document);
    EXPECT_TRUE(app.Documents().empty());
}

TEST_F(SourceFileTemplateTest, UnknownFileTypeIsRefused)
{
    const auto text = dir.Write("notes.txt", "1998");
    // The scripted prompt answers the one message box that the user path shows; the test then
    // checks its text and its information icon.
    CScriptedPrompt prompt{IDOK};
    EXPECT_FALSE(sourceFiles().Open(text, nullptr, nullptr, OpenCaller::user).document);
    ASSERT_EQ(prompt.Questions().size(), 1u);
    EXPECT_EQ(prompt.Questions()[0].text, text.string() + "\r\n\r\nUnknown file type - can't open in editor.");
    EXPECT_EQ(prompt.Questions()[0].style & MB_ICONMASK, unsigned(MB_ICONINFORMATION));
    EXPECT_EQ(AutomationError(text, nullptr), HRESULT(0x8004138C));
}

TEST_F(SourceFileTemplateTest, FileTouchedAfterItsScanMustBeRescannedFirst)
{
    // Moving the write time 2 s forward makes the file newer than its scan. Open then returns no
    // document, sets `modified`, and leaves the template with no documents.
    std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + 2s);
    const auto opened = sourceFiles().Open(path, results, nullptr, OpenCaller::user);
    EXPECT_FALSE(opened.document);
    EXPECT_TRUE(opened.modified);
    EXPECT_TRUE(sourceFiles().Documents().empty());
    EXPECT_EQ(AutomationError(path, results), HRESULT(0x8004138D));
}

TEST_F(SourceFileTemplateTest, UnreadableFileFailsTheOpen)
{
    // This path is never written, so Open finds no file to read.
    const auto missing = dir / "gone.c";
    CScriptedPrompt prompt{IDOK};
    EXPECT_FALSE(sourceFiles().Open(missing, nullptr, nullptr, OpenCaller::user).document);
    EXPECT_EQ(prompt.Questions().size(), 1u);
    EXPECT_EQ(AutomationError(missing, nullptr), HRESULT(0x8004138E));
}

} // namespace
} // namespace orv
