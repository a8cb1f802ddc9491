// The Result Information dialog shows what a match, a positioned message and
// an error result know about themselves.
#include "app/ui/ResultInfoDialog.h"

#include "documents/Results.h"
#include "tests/ui/SheetTestSupport.h"

#include <QLineEdit>

namespace orv::ui
{
namespace
{

TEST(ResultInfoDialog, ShowsEveryFieldOfTheResult)
{
    auto token = std::make_shared<CToken>();
    token->SetName("Two-digit year");
    token->SetAlertLevel(alertWarning);
    token->SetSourceTokenSet("/rules/Two-Digit Years.otk");
    const auto results = CResults::Create(nullptr);
    results->SetFileName("/src/date.c");
    results->Add(CResult::MakeMatch(token, {9, 4}, {9, 8}, "  yy = 99;", false));
    results->Add(CResult::MakeMessage(alertInformation, rescodeRequiresReviewTag, "Requires review", {2, 0}, {5, 3}));
    // The error has no positions at all, so its start and end fields are empty too. Only its file,
    // level and description are shown.
    results->Add(CResult::MakeError(alertCritical, rescodeUnknownFileType, "Unknown file type.  File not scanned."));

    struct Case
    {
        size_t index;
        std::vector<std::string> fields; // file, alert level, start, end, text, description, TokenSet file
    };
    const Case cases[] = {
        {0,
         {"/src/date.c", "Warning", "Line 10, Col 5", "Line 10, Col 9", "  yy = 99;", "Two-digit year",
          "/rules/Two-Digit Years.otk"}},
        {1, {"/src/date.c", "Informational", "Line 3, Col 1", "Line 6, Col 4", "", "Requires review", ""}},
        {2, {"/src/date.c", "Critical", "", "", "", "Unknown file type.  File not scanned.", ""}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.index);
        CResultInfoDialog dialog(*results->Item(c.index));
        EXPECT_EQ(dialog.windowTitle(), "Result Information");
        std::vector<std::string> shown;
        // The fields are found by object name and read in the order of Case::fields. Each field
        // must exist and be read-only.
        for (const char* name : {"file", "alertLevel", "start", "end", "text", "description", "tokenSet"})
        {
            auto* field = test::Child<QLineEdit>(dialog, name);
            ASSERT_NE(field, nullptr);
            EXPECT_TRUE(field->isReadOnly());
            shown.push_back(field->text().toStdString());
        }
        EXPECT_EQ(shown, c.fields);
    }
}

} // namespace
} // namespace orv::ui
