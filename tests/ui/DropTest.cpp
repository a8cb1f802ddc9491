// Files dropped from a file manager onto the ScanSet tree, and items moved
// inside it.
#include "app/ui/CommandIds.h"
#include "app/ui/ProjectFrame.h"
#include "app/ui/ProjectView.h"
#include "app/ui/QtClipboard.h"
#include "documents/ProjectDoc.h"
#include "documents/ScanItem.h"
#include "tests/ui/GuiTestSupport.h"

#include <QContextMenuEvent>
#include <QMimeData>
#include <QTest>
#include <QUrl>

namespace orv::ui::test
{
namespace
{

// Starts the program with a blank ScanSet and replaces the drag-and-drop popup menu with a
// scripted chooser. The chooser records each menu asked for in menus and answers it with
// menuAnswer. Tests then build drops, send them to the tree's viewport and check the document's
// items, the selection and the undo commands.
class GuiDrop : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(run.Start(), StartOutcome::run); // a new ScanSet
        frame = dynamic_cast<CProjectFrame*>(run.Frame().ActiveChild());
        ASSERT_NE(frame, nullptr);
        // Each menu request is recorded and answered with menuAnswer, so a drop's Copy or Cancel
        // choice is set by the test.
        run.Frame().menuChooser = [this](ContextMenu menu) {
            menus.push_back(menu);
            return menuAnswer;
        };
    }

    void TearDown() override
    {
        // Clears the modified flag so that quitting in the CGuiRun destructor does not ask to
        // save.
        if (frame)
            frame->ProjectDoc().SetModified(false);
    }

    // Enters the tree's viewport and drops on the node, as a drag from another program arrives.
    void Drop(QMimeData& mime, QTreeWidgetItem* node, Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction)
    {
        QWidget* viewport = frame->Tree().viewport();
        // Uses the centre of the node's row, which the tree maps back to that node as the drop
        // target.
        const QPoint at = frame->Tree().visualItemRect(node).center();
        // Sent in the order a real drag delivers them: enter first, then drop.
        QDragEnterEvent enter(at, actions, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &enter);
        QDropEvent drop(at, actions, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &drop);
    }

    // Display names of the document's items in their order, for comparing with expected lists.
    std::vector<std::string> ItemNames() const
    {
        std::vector<std::string> names;
        for (const auto& item : frame->ProjectDoc().Items())
            names.push_back(item->DisplayName());
        return names;
    }

    // prompt is declared before run because members are built in declaration order and run is
    // built with a reference to prompt. In reverse order, run is also destroyed before prompt.
    CScriptedPrompt prompt;
    CGuiRun run{prompt};
    CProjectFrame* frame = nullptr;
    std::vector<ContextMenu> menus;
    // By default, drop menus are answered with Copy.
    int menuAnswer = ID_DRAG_COPY;
    orv::test::TempDir files;
};

TEST_F(GuiDrop, TwoFileUrlsMakeTwoItemsInOneUndoStep)
{
    const auto source = files.Write("main.c", "int y2k;\n");
    // A folder, to check that a directory becomes an item that is not a file.
    std::filesystem::create_directory(files / "lib");
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(source.string())),
                  QUrl::fromLocalFile(QString::fromStdString((files / "lib").string())),
                  QUrl(QStringLiteral("https://example.invalid/remote.c"))}); // not a local file: skipped

    // The first drop is cancelled from its menu, so it must add nothing.
    menuAnswer = ID_DRAG_CANCEL;
    Drop(mime, frame->Tree().topLevelItem(0));
    EXPECT_TRUE(frame->ProjectDoc().Items().empty());

    menuAnswer = ID_DRAG_COPY;
    Drop(mime, frame->Tree().topLevelItem(0));
    // Each of the two drops asked the shell-drop menu once.
    EXPECT_EQ(menus, (std::vector{contextShellDrop, contextShellDrop}));
    // The remote URL was skipped, leaving two items in the order of their URLs.
    ASSERT_EQ(ItemNames(), (std::vector<std::string>{"main.c", "lib"}));
    EXPECT_TRUE(frame->ProjectDoc().Items()[0]->IsFile());
    EXPECT_FALSE(frame->ProjectDoc().Items()[1]->IsFile());
    // Both items appear as children of the tree's single top-level node.
    EXPECT_EQ(frame->Tree().topLevelItem(0)->childCount(), 2);
    EXPECT_EQ(frame->Tree().SelectedItem(), frame->ProjectDoc().Items()[1]); // the last one dropped

    // A single undo step covers both items added by the drop.
    ASSERT_EQ(run.Frame().QueryCommand(ID_EDIT_UNDO).text, "&Undo Drop Shell Items");
    ASSERT_TRUE(run.Frame().ExecuteCommand(ID_EDIT_UNDO));
    EXPECT_TRUE(frame->ProjectDoc().Items().empty());
    EXPECT_EQ(frame->Tree().topLevelItem(0)->childCount(), 0);
    // After that one undo nothing is left to undo, so the cancelled drop added no step.
    EXPECT_FALSE(run.Frame().QueryCommand(ID_EDIT_UNDO).enabled);
}

TEST_F(GuiDrop, CopyPasteAndDeleteOfItemsAreUndoable)
{
    const auto a = files.Write("a.c", "");
    const auto b = files.Write("b.c", "");
    frame->ProjectDoc().InsertPaths(0, {a.string(), b.string()});
    frame->Tree().Select(frame->ProjectDoc().Items()[0].get());
    frame->Tree().setFocus();

    ASSERT_TRUE(run.Frame().ExecuteCommand(ID_EDIT_COPY));
    frame->Tree().Select(frame->ProjectDoc().Items()[1].get());
    ASSERT_TRUE(run.Frame().ExecuteCommand(ID_EDIT_PASTE)); // before the selected item
    // The pasted copy of a.c went in at index 1, ahead of the selected b.c.
    EXPECT_EQ(ItemNames(), (std::vector<std::string>{"a.c", "a.c", "b.c"}));
    ASSERT_TRUE(run.Frame().ExecuteCommand(ID_EDIT_DELETE));
    EXPECT_EQ(ItemNames(), (std::vector<std::string>{"a.c", "b.c"}));
    // The undo text names the latest action, Delete, not Paste.
    EXPECT_EQ(run.Frame().QueryCommand(ID_EDIT_UNDO).text, "&Undo Delete");
    ASSERT_TRUE(run.Frame().ExecuteCommand(ID_EDIT_UNDO));
    EXPECT_EQ(ItemNames(), (std::vector<std::string>{"a.c", "a.c", "b.c"}));
    // After the undo, Redo offers the same step back.
    EXPECT_EQ(run.Frame().QueryCommand(ID_EDIT_REDO).text, "&Redo Delete");

    // A dragged item dropped on the first row of the same tree moves there.
    frame->Tree().Select(frame->ProjectDoc().Items()[2].get());
    // The drag payload is built by hand: the item's copied data plus a source entry.
    QMimeData mime;
    CQtClipboard payload(&mime);
    CProjectDoc::CopyItem(payload, *frame->ProjectDoc().Items()[2]);
    // The source entry is the tree's address, the item's address and a trailing 0, separated by
    // spaces. It is what lets the drop tell that the item comes from this same tree and move it.
    mime.setData(QStringLiteral("application/x-orvane-scan-item-source"),
                 QByteArray::number(reinterpret_cast<quintptr>(&frame->Tree())) + ' ' +
                     QByteArray::number(reinterpret_cast<quintptr>(frame->ProjectDoc().Items()[2].get())) + " 0");
    // Offered as a move only, onto the first child row.
    Drop(mime, frame->Tree().topLevelItem(0)->child(0), Qt::MoveAction);
    // b.c moved from the last row to the first, and the two a.c items shifted down.
    EXPECT_EQ(ItemNames(), (std::vector<std::string>{"b.c", "a.c", "a.c"}));
}

// A right-button press must not open the context menu, so that a right drag can still start from
// it. The menu comes on release, and the keyboard menu event still opens it.
TEST_F(GuiDrop, RightButtonMenuComesOnReleaseSoThatARightDragCanStart)
{
    const auto a = files.Write("a.c", "");
    const auto b = files.Write("b.c", "");
    frame->ProjectDoc().InsertPaths(0, {a.string(), b.string()});
    QWidget* viewport = frame->Tree().viewport();
    QTreeWidgetItem* second = frame->Tree().topLevelItem(0)->child(1);
    const QPoint at = frame->Tree().visualItemRect(second).center();

    menuAnswer = 0;
    QTest::mousePress(viewport, Qt::RightButton, Qt::NoModifier, at);
    QContextMenuEvent press(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &press); // where the platform asks on press
    // Nothing was asked on press, but the press already selected the second item.
    EXPECT_TRUE(menus.empty());
    EXPECT_EQ(frame->Tree().SelectedItem(), frame->ProjectDoc().Items()[1]);
    QTest::mouseRelease(viewport, Qt::RightButton, Qt::NoModifier, at);
    // The release opens the ScanSet view's menu exactly once.
    EXPECT_EQ(menus, std::vector{contextScanSetView});

    // The menu key still asks at once.
    QContextMenuEvent key(QContextMenuEvent::Keyboard, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &key);
    EXPECT_EQ(menus.size(), 2u);
}

} // namespace
} // namespace orv::ui::test
