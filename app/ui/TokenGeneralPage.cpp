// The Token Properties sheet's General page.
#include "app/ui/TokenGeneralPage.h"

#include "app/ui/PropertySheet.h"
#include "expressions/ExpandedText.h"
#include "expressions/GrepParser.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace orv::ui
{
namespace
{

// One entry of the pattern element menu: the element is `before`, the
// field's selection (or `placeholder`, selected after insertion so typing
// replaces it), then `after`. A null text is a separator.
struct SExpressionElement
{
    const char* text;
    const char* before;
    const char* placeholder;
    const char* after;
};

// The table order is the menu order, and null rows become separators. Character Range with no
// selection inserts "<a-z>" and selects "a-z" so typing replaces it.
constexpr SExpressionElement kExpressionElements[] = {
    {"Any &Character\t?", "?", "", ""},
    {"Any &String\t*", "*", "", ""},
    {nullptr, nullptr, nullptr, nullptr},
    {"Gro&up\t{ }", "{", "", "}"},
    {"&Alternatives\t[ | ]", "[", "a|b", "]"},
    {"Character &Range\t< - >", "<", "a-z", ">"},
    {"Character S&et\t< >", "<", "abc", ">"},
    {nullptr, nullptr, nullptr, nullptr},
    {"Start of &Document\t^(", "^(", "", ""},
    {"End o&f Document\t^)", "^)", "", ""},
    {"&Beginning of Line\t^<", "^<", "", ""},
    {"End of &Line\t^>", "^>", "", ""},
    {"Start of &Word\t^[", "^[", "", ""},
    {"End of W&ord\t^]", "^]", "", ""},
    {nullptr, nullptr, nullptr, nullptr},
    {"Le&tter\t^a", "^a", "", ""},
    {"D&igit\t^d", "^d", "", ""},
    {"Letter or Di&git\t^x", "^x", "", ""},
    {"I&nteger\t^n", "^n", "", ""},
    {"Identifier\t^i", "^i", "", ""},
    {"White S&pace\t^w", "^w", "", ""},
    {nullptr, nullptr, nullptr, nullptr},
    {"&Zero or More\t^*", "^*{", "", "}"},
    {"One or &More\t^+", "^+{", "", "}"},
    {"Optional\t^?", "^?{", "", "}"},
    {"Any Character &Except\t^-", "^-{", "", "}"},
};

void InsertElement(QLineEdit* field, const SExpressionElement& element)
{
    const QString selected = field->selectedText();
    // Insertion begins at the selection start, or at the cursor when nothing is selected.
    const int start = field->hasSelectedText() ? field->selectionStart() : field->cursorPosition();
    const QString before = element.before;
    const QString middle = selected.isEmpty() ? QString(element.placeholder) : selected;
    field->insert(before + middle + element.after);
    // With text "ab" and the cursor at 2, Alternatives inserts "[a|b]" and selects positions 3 to
    // 6. Group with no selection inserts "{}" with the cursor at 3, between the braces. Wrapped
    // selected text leaves the cursor after the insertion.
    if (selected.isEmpty() && !middle.isEmpty())
        field->setSelection(start + before.size(), middle.size());
    else if (middle.isEmpty())
        field->setCursorPosition(start + before.size());
    // The menu took the focus, so it goes back to the field.
    field->setFocus();
}

[[nodiscard]] bool Parses(const std::string& expression)
{
    try
    {
        (void)CGrepParser().Parse(expression, GrepWholeWord::off);
        return true;
    }
    catch (CGrepParser::Error)
    {
        return false;
    }
}

// Check boxes in bit order, each standing for one bit of a mask.
template <size_t N>
QGroupBox* AddBitBoxes(const QString& title, const char* const (&texts)[N], std::array<QCheckBox*, N>& boxes,
                       QWidget* parent)
{
    auto* group = new QGroupBox(title, parent);
    auto* layout = new QVBoxLayout(group);
    for (size_t i = 0; i < N; ++i)
    {
        // Box i stands for bit 1 << i.
        boxes[i] = new QCheckBox(texts[i], group);
        layout->addWidget(boxes[i]);
    }
    layout->addStretch();
    return group;
}

template <size_t N> void ShowBits(const std::array<QCheckBox*, N>& boxes, uint32_t bits)
{
    // Bits 5 check the first and third boxes. Bits at N or above are ignored.
    for (size_t i = 0; i < N; ++i)
        boxes[i]->setChecked(bits & (1u << i));
}

template <size_t N> uint32_t CheckedBits(const std::array<QCheckBox*, N>& boxes)
{
    // The inverse of ShowBits: no boxes checked gives 0.
    uint32_t bits = 0;
    for (size_t i = 0; i < N; ++i)
        if (boxes[i]->isChecked())
            bits |= 1u << i;
    return bits;
}

} // namespace

CTokenGeneralPage::CTokenGeneralPage(QWidget* parent) : QWidget(parent)
{
    // Grid rows: 0 name, 1-2 search expression and its check line, 3-4 exclude expression and its
    // check, 5 alert level, 6 the box groups, 7 stretch.
    auto* grid = new QGridLayout(this);
    m_name = new QLineEdit(this);
    m_name->setObjectName("name");
    auto* nameLabel = new QLabel("&Name:", this);
    nameLabel->setBuddy(m_name);
    grid->addWidget(nameLabel, 0, 0);
    grid->addWidget(m_name, 0, 1, 1, 2);
    m_expression = AddExpressionField(grid, 1, "Search &Expression:", "expression");
    m_exclude = AddExpressionField(grid, 3, "E&xclude Expression:", "excludeExpression");

    m_alertLevel = new QComboBox(this);
    m_alertLevel->setObjectName("alertLevel");
    // The item index equals the level value, which Load and Store rely on.
    for (uint32_t level = 0; level < alertCount; ++level)
        m_alertLevel->addItem(CToken::AlertLevelText(level));
    auto* levelLabel = new QLabel("&Alert Level:", this);
    levelLabel->setBuddy(m_alertLevel);
    grid->addWidget(levelLabel, 5, 0);
    grid->addWidget(m_alertLevel, 5, 1, Qt::AlignLeft);

    static const char* const kScanTypeTexts[] = {"S&trict", "S&mart", "&Fast"};
    static const char* const kFlagTexts[] = {"&Case Sensitive", "&Whole Word", "&Prevent Obstruction"};
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(AddBitBoxes("Scan Types", kScanTypeTexts, m_scanTypes, this));
    boxes->addWidget(AddBitBoxes("Matching", kFlagTexts, m_flags, this));
    grid->addLayout(boxes, 6, 0, 1, 3);
    grid->setRowStretch(7, 1);
    grid->setColumnStretch(1, 1);
    // Object names carry the bit values: scanType1, scanType2, scanType4, and likewise flag1,
    // flag2, flag4.
    for (size_t i = 0; i < m_scanTypes.size(); ++i)
        m_scanTypes[i]->setObjectName(QString("scanType%1").arg(1u << i));
    for (size_t i = 0; i < m_flags.size(); ++i)
        m_flags[i]->setObjectName(QString("flag%1").arg(1u << i));
}

CTokenGeneralPage::SExpressionField CTokenGeneralPage::AddExpressionField(QGridLayout* grid, int row,
                                                                          const QString& label, const QString& name)
{
    // Each field takes two grid rows: the edit with its button, and the check label below.
    SExpressionField field;
    field.edit = new QLineEdit(this);
    field.edit->setObjectName(name);
    field.edit->setMinimumWidth(360);
    auto* caption = new QLabel(label, this);
    caption->setBuddy(field.edit);

    auto* elements = new QToolButton(this);
    elements->setObjectName(name + "Elements");
    elements->setText("...");
    elements->setToolTip("Insert a pattern element");
    elements->setPopupMode(QToolButton::InstantPopup);
    elements->setMenu(CreateExpressionMenu(field.edit, elements));

    // The field's own context menu offers the same elements.
    field.edit->setContextMenuPolicy(Qt::CustomContextMenu);
    QLineEdit* edit = field.edit;
    connect(edit, &QWidget::customContextMenuRequested, edit, [edit](const QPoint& at) {
        // A fresh menu is built on every request and deleted after exec. The insert submenu is its
        // child, so it goes with it.
        QMenu* menu = edit->createStandardContextMenu();
        menu->addSeparator();
        QMenu* insert = CreateExpressionMenu(edit, menu);
        insert->setTitle("Insert Pattern E&lement");
        menu->addMenu(insert);
        menu->exec(edit->mapToGlobal(at));
        delete menu;
    });

    field.check = new QLabel(this);
    field.check->setObjectName(name + "Check");
    field.check->setWordWrap(true);
    // Plain text keeps the expression's characters from being read as markup.
    field.check->setTextFormat(Qt::PlainText);
    // The field is captured by value; its pointers are to child widgets of this page.
    connect(field.edit, &QLineEdit::textChanged, this, [field] { ShowCheck(field); });

    grid->addWidget(caption, row, 0);
    grid->addWidget(field.edit, row, 1);
    grid->addWidget(elements, row, 2);
    grid->addWidget(field.check, row + 1, 1, 1, 2);
    return field;
}

QMenu* CTokenGeneralPage::CreateExpressionMenu(QLineEdit* field, QWidget* parent)
{
    auto* menu = new QMenu(parent);
    menu->setObjectName("GrepExpression");
    for (const SExpressionElement& element : kExpressionElements)
    {
        if (!element.text)
        {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(element.text);
        // The lambda holds a reference to the table entry, which is static. The connection's
        // context is the field, so it ends with the field.
        connect(action, &QAction::triggered, field, [field, &element] { InsertElement(field, element); });
    }
    return menu;
}

// Below the field: what the expression matches, or why it does not parse.
void CTokenGeneralPage::ShowCheck(const SExpressionField& field)
{
    const std::string expression = ToStdString(field.edit->text());
    field.check->setText(ToQString(ExpandedExpressionText(expression)));
    QPalette palette = field.check->palette();
    // An empty expression is not flagged. Text that parses takes the field's placeholder colour;
    // otherwise it is dark red.
    palette.setColor(QPalette::WindowText, expression.empty() || Parses(expression)
                                               ? field.edit->palette().color(QPalette::PlaceholderText)
                                               : QColor(Qt::red).darker(130));
    field.check->setPalette(palette);
}

void CTokenGeneralPage::Load(const CToken& token)
{
    m_name->setText(ToQString(token.Name()));
    m_expression.edit->setText(ToQString(token.Expression()));
    m_exclude.edit->setText(ToQString(token.ExcludeExpression()));
    // Called directly so the check lines are current whether or not setText emitted textChanged.
    ShowCheck(m_expression);
    ShowCheck(m_exclude);
    // An unknown level shows no selection, and Store then keeps the token's level.
    m_alertLevel->setCurrentIndex(token.AlertLevel() < alertCount ? int(token.AlertLevel()) : -1);
    ShowBits(m_scanTypes, token.ScanTypes());
    ShowBits(m_flags, token.Flags());
}

void CTokenGeneralPage::Store(CToken& token) const
{
    // Each text starts from the token's current value before TakeText receives the field's text.
    std::string text = token.Name();
    TakeText(text, m_name->text());
    token.SetName(std::move(text));
    text = token.Expression();
    TakeText(text, m_expression.edit->text());
    token.SetExpression(std::move(text));
    text = token.ExcludeExpression();
    TakeText(text, m_exclude.edit->text());
    token.SetExcludeExpression(std::move(text));
    // An index of -1 leaves the alert level unchanged.
    if (m_alertLevel->currentIndex() >= 0)
        token.SetAlertLevel(uint32_t(m_alertLevel->currentIndex()));
    token.SetScanTypes(CheckedBits(m_scanTypes));
    token.SetFlags(CheckedBits(m_flags));
}

void CTokenGeneralPage::SetReadOnly(bool readOnly)
{
    // Every child widget is included, the labels and element buttons too.
    for (QWidget* child : findChildren<QWidget*>())
        child->setEnabled(!readOnly);
}

void CTokenGeneralPage::FocusField(TokenPageField field)
{
    // Any field other than the exclude expression focuses the search expression. Selecting
    // everything lets typing replace it.
    QLineEdit* edit = field == tokfieldExcludeExpression ? m_exclude.edit : m_expression.edit;
    edit->setFocus();
    edit->selectAll();
}

} // namespace orv::ui
