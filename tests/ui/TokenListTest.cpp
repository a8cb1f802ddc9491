// The token list: clipboard, delete and undo with their step names.
#include "app/ui/CommandIds.h"
#include "app/ui/QtClipboard.h"
#include "app/ui/TokenFrame.h"
#include "app/ui/TokenModel.h"
#include "app/ui/TokenView.h"
#include "documents/ClipboardPayload.h"
#include "documents/TokenDoc.h"
#include "tests/ui/GuiTestSupport.h"

#include <QMimeData>

namespace orv::ui::test
{
namespace
{

// Exercises the token list of a TokenSet window through the main frame's command IDs and through
// drag events sent to the view. It checks the document order, the view's rows and selection, and
// the names the undo command shows. Names reads the document order and MakeToken builds tokens.
// Each test clears the modified flag at its end, so the document is no longer marked changed when
// the run ends.
std::vector<std::string> Names(const CTokenDoc& doc)
{
    std::vector<std::string> names;
    for (const auto& token : doc.Tokens())
        names.push_back(token->Name());
    return names;
}

std::shared_ptr<CToken> MakeToken(const std::string& name)
{
    auto token = std::make_shared<CToken>();
    token->SetName(name);
    // Every token gets the same expression, so the tests tell tokens apart by name alone.
    token->SetExpression("year");
    return token;
}

TEST(GuiTokenList, ClipboardDeleteAndUndoWorkOnTheSelectedRows)
{
    CScriptedPrompt prompt;
    CGuiRun run(prompt);
    ASSERT_EQ(run.Start(), StartOutcome::run);
    auto* frame = dynamic_cast<CTokenFrame*>(run.App().NewDocument(DocKind::tokenSet));
    ASSERT_NE(frame, nullptr);
    CTokenDoc& doc = frame->TokenDoc();
    doc.InsertTokens(0, {MakeToken("a"), MakeToken("b"), MakeToken("c")});
    CTokenView& view = frame->View();
    // Three tokens plus the trailing placeholder row, which the model shows and the document does
    // not hold.
    ASSERT_EQ(view.Model().rowCount(), 4);
    EXPECT_EQ(view.Model().index(3, 0).data().toString(), QStringLiteral("<new token>"));

    // Clears first so each call leaves only the given rows selected, each as a whole row.
    const auto select = [&](std::initializer_list<int> rows) {
        view.clearSelection();
        for (int row : rows)
            view.selectionModel()->select(view.Model().index(row, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    };
    select({0, 2});
    ASSERT_TRUE(run.Frame().ExecuteCommand(ID_EDIT_COPY));
    // Only the delete asks a question; the later check that exactly one question was asked shows
    // that copy, paste and undo never do.
    prompt.Answer(IDYES); // "Are you sure you want to delete these 2 tokens?"
    ASSERT_TRUE(run.Frame().ExecuteCommand(ID_EDIT_DELETE));
    EXPECT_EQ(Names(doc), (std::vector<std::string>{"b"}));
    EXPECT_EQ(view.Model().rowCount(), 2);
    EXPECT_EQ(run.Frame().QueryCommand(ID_EDIT_UNDO).text, "&Undo Delete");

    // After the delete, b is row 0, so row 1 is the placeholder. Pasting there adds a and c after
    // b and selects both, with the current row on the first of them.
    select({1}); // the "<new token>" row: paste appends
    ASSERT_TRUE(run.Frame().ExecuteCommand(ID_EDIT_PASTE));
    EXPECT_EQ(Names(doc), (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_EQ(view.currentIndex().row(), 1);
    EXPECT_EQ(view.SelectedTokens().size(), 2u);
    EXPECT_EQ(run.Frame().QueryCommand(ID_EDIT_UNDO).text, "&Undo Insert");

    // The first undo removes the paste, and the second puts a and c back at their old rows,
    // restoring a, b, c and the placeholder row.
    ASSERT_TRUE(run.Frame().ExecuteCommand(ID_EDIT_UNDO));
    ASSERT_TRUE(run.Frame().ExecuteCommand(ID_EDIT_UNDO));
    EXPECT_EQ(Names(doc), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(view.Model().rowCount(), 4);
    EXPECT_EQ(prompt.Questions().size(), 1u);
    doc.SetModified(false);
}

TEST(GuiTokenList, TokensDroppedFromAnotherTokenSetGoInAtTheRowAsOneStep)
{
    CScriptedPrompt prompt;
    CGuiRun run(prompt);
    ASSERT_EQ(run.Start(), StartOutcome::run);
    auto* target = dynamic_cast<CTokenFrame*>(run.App().NewDocument(DocKind::tokenSet));
    ASSERT_NE(target, nullptr);
    target->TokenDoc().InsertTokens(0, {MakeToken("x"), MakeToken("y")});
    // Clearing the history leaves the drop as the only step counted below.
    target->TokenDoc().Undo().Clear();

    // What a drag from another TokenSet window carries.
    QMimeData mime;
    // Wrapping the mime data lets CopyToClipboard write into it just as it would into the
    // clipboard.
    CQtClipboard payload(&mime);
    CopyToClipboard(payload, std::vector{MakeToken("a"), MakeToken("b")});
    CTokenView& view = target->View();
    // The drop point is on row 1, which holds y, so the tokens go in before it: x, a, b, y.
    const QPoint at = view.visualRect(view.Model().index(1, 0)).center();
    // Enter, move and drop are sent in the order a real drag delivers them to the viewport.
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &move);
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &drop);

    EXPECT_EQ(Names(target->TokenDoc()), (std::vector<std::string>{"x", "a", "b", "y"}));
    EXPECT_EQ(view.currentIndex().row(), 1);
    EXPECT_EQ(target->TokenDoc().Undo().Count(), 1u);
    EXPECT_EQ(target->TokenDoc().Undo().UndoName(), "Insert");
    target->TokenDoc().SetModified(false);
}

} // namespace
} // namespace orv::ui::test
