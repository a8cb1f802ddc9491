// The ScanSet wizard's Finish: the path the item keeps, whatever form it was
// typed in, and the one top-level item it inserts.
#include "app/ScanWizardState.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace orv
{
namespace
{

TEST(ScanWizardState, FinishStoresTheTypedPathAbsoluteAndWithoutATrailingSlash)
{
    const test::TempDir folder;
    std::filesystem::create_directories(folder / "src" / "lib");
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.path());
    struct Case
    {
        std::string typed;
        std::filesystem::path stored;
    };
    const Case cases[] = {
        {"src", folder / "src"},
        {"src/lib/", folder / "src" / "lib"},
        {"./src/../src", folder / "src"},
        {(folder / "src/").string(), folder / "src"},
        {"/", "/"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed);
        CProjectDoc document;
        document.New();
        CScanWizardState state;
        state.path = c.typed;
        ASSERT_TRUE(state.LeaveKindPage());
        state.Finish(document, {});
        ASSERT_EQ(document.Items().size(), 1u);
        EXPECT_EQ(document.Items()[0]->PathName(), c.stored.string());
        EXPECT_TRUE(document.Items()[0]->IsTopLevel());
        EXPECT_TRUE(document.IsModified());
        EXPECT_FALSE(state.Component()); // the wizard lets go of it
    }
    std::filesystem::current_path(previous);
}

} // namespace
} // namespace orv
