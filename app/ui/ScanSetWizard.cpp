// The ScanSet wizard and its pages.
#include "app/ui/ScanSetWizard.h"

#include "app/ui/DialogHelp.h"
#include "app/ui/HelpWindow.h"
#include "app/ui/PropertySheet.h"
#include "app/ui/TokenSetsPage.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <tuple>

namespace orv::ui
{
namespace
{

QLabel* WrappedLabel(const QString& text, QWidget* parent)
{
    // Word wrap lets the long explanatory texts fit the page's width.
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

class CScanWizIntro final : public QWizardPage
{
public:
    // The intro writes the item kind into the shared state, which the Select Item page reads each
    // time it is entered.
    explicit CScanWizIntro(CScanWizardState& state) : m_state(state)
    {
        setTitle("ScanSet Wizard");
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(
            WrappedLabel("This wizard creates a new ScanSet: a scan project that names the source code to search "
                         "and the TokenSets whose rules are searched for. It starts you off with one file or "
                         "folder; you can add more items to the ScanSet later with Insert.",
                         this));
        layout->addSpacing(12);
        layout->addWidget(WrappedLabel("Select the type of item to be scanned:", this));
        auto* group = new QButtonGroup(this);
        // Each tuple names the member that receives the button, its object name and its text;
        // writing through the pointer fills m_file, then m_folder.
        for (auto [button, name, text] :
             {std::tuple{&m_file, "kindFile", "F&ile"}, std::tuple{&m_folder, "kindFolder", "&Folder"}})
        {
            *button = new QRadioButton(text, this);
            (*button)->setObjectName(name);
            group->addButton(*button);
            layout->addWidget(*button);
        }
        (m_state.itemKind == CScanWizardState::kindFolder ? m_folder : m_file)->setChecked(true);
        layout->addStretch();
    }

    bool validatePage() override
    {
        // The kind is stored before LeaveKindPage, whose result decides whether the wizard moves
        // on.
        m_state.itemKind = m_folder->isChecked() ? CScanWizardState::kindFolder : CScanWizardState::kindFile;
        return m_state.LeaveKindPage();
    }

private:
    CScanWizardState& m_state;
    QRadioButton* m_file = nullptr;
    QRadioButton* m_folder = nullptr;
};

class CScanWizSelectItem final : public QWizardPage
{
public:
    CScanWizSelectItem(CScanWizardState& state, CScanSetWizard& wizard)
        : m_state(state), m_wizard(wizard), m_path(new QLineEdit(this)),
          m_recurse(new QCheckBox("&Recurse Sub Folders", this))
    {
        setTitle("Select File or Folder");
        m_path->setObjectName("path");
        m_path->setMinimumWidth(320);
        m_recurse->setObjectName("recurse");
        // The checkbox starts from the state, so a revisited page shows the earlier choice.
        m_recurse->setChecked(m_state.recurse);
        auto* caption = new QLabel("&File or Folder Name:", this);
        caption->setBuddy(m_path);
        auto* browse = new QPushButton("Bro&wse...", this);
        browse->setObjectName("browseItem");
        connect(browse, &QPushButton::clicked, this, &CScanWizSelectItem::Browse);

        auto* grid = new QGridLayout(this);
        // The explanation starts empty; initializePage fills it because the kind can change
        // between visits.
        grid->addWidget(m_explanation = WrappedLabel({}, this), 0, 0, 1, 2);
        grid->setRowMinimumHeight(1, 12);
        grid->addWidget(caption, 2, 0, 1, 2);
        grid->addWidget(m_path, 3, 0);
        grid->addWidget(browse, 3, 1);
        grid->addWidget(m_recurse, 4, 0, 1, 2);
        grid->setRowStretch(5, 1);
    }

    // Runs each time the page is entered, so the text and the checkbox follow the current kind;
    // for a file the checkbox is disabled but keeps its checked state.
    void initializePage() override
    {
        const bool folder = IsFolder();
        m_explanation->setText(folder ? "Enter the folder whose files are to be scanned, or click Browse to "
                                        "choose it. Files of the folder's sub-folders are scanned as well when "
                                        "Recurse Sub Folders is checked."
                                      : "Enter the file to be scanned, or click Browse to choose it.");
        m_recurse->setEnabled(folder);
    }

    bool validatePage() override
    {
        // Path and recurse are stored before LeavePathPage checks them; a false result keeps the
        // wizard on this page.
        m_state.path = ToStdString(m_path->text());
        m_state.recurse = m_recurse->isChecked();
        return m_state.LeavePathPage();
    }

private:
    [[nodiscard]] bool IsFolder() const { return m_state.itemKind == CScanWizardState::kindFolder; }

    void Browse()
    {
        // Uses the wizard's replaceable browse; nullopt, a cancel, leaves the field as it was.
        if (const auto path = m_wizard.browse(IsFolder(), ToStdString(m_path->text())))
            m_path->setText(ToQString(*path));
    }

    CScanWizardState& m_state;
    CScanSetWizard& m_wizard;
    QLabel* m_explanation = nullptr;
    QLineEdit* m_path;
    QCheckBox* m_recurse;
};

// The Tokens page of the ScanSet sheets in its wizard form.
class CScanWizTokenSets final : public QWizardPage
{
public:
    CScanWizTokenSets(CProjectDoc& document, CTokenSetsPage& tokenSets) : m_document(document), m_tokenSets(tokenSets)
    {
        setTitle("Select TokenSets");
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(
            WrappedLabel("A TokenSet is a library of search rules. Check the TokenSets to search for: the Common "
                         "TokenSet of your programming language and those for the date problems you are looking "
                         "for. Browse adds a TokenSet file of your own.",
                         this));
        // Reparenting makes this page own the TokenSets page the wizard created without a parent;
        // the wizard keeps only a pointer to it.
        tokenSets.setParent(this);
        layout->addWidget(&tokenSets);
    }

    bool validatePage() override
    {
        // The same check the Properties sheet makes; a failure keeps the wizard on this page.
        return m_document.ValidateTokenSetChoices(m_tokenSets.Choices(), TokenPageSheet::properties);
    }

private:
    CProjectDoc& m_document;
    CTokenSetsPage& m_tokenSets;
};

class CScanWizFinished final : public QWizardPage
{
public:
    explicit CScanWizFinished(CScanWizardState& state)
        : m_state(state), m_yes(new QRadioButton("&Yes", this)), m_no(new QRadioButton("&No", this))
    {
        setTitle("Finished");
        // Marks the page as final so Finish is offered here.
        setFinalPage(true);
        m_yes->setObjectName("startYes");
        m_no->setObjectName("startNo");
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(WrappedLabel("The wizard has all it needs. When you click Finish, the new ScanSet "
                                       "opens in its window; save it from the File menu to keep it. A scan first "
                                       "shows the Scan Settings, then runs in the background while the results "
                                       "fill the window.",
                                       this));
        layout->addSpacing(12);
        layout->addWidget(WrappedLabel("Would you like to start a scan for this ScanSet now?", this));
        layout->addWidget(m_yes);
        layout->addWidget(m_no);
        (m_state.startNow ? m_yes : m_no)->setChecked(true);
        layout->addStretch();
    }

    bool validatePage() override
    {
        // The answer is stored only when the page is left, as Finish validates the current page.
        m_state.startNow = m_yes->isChecked();
        return true;
    }

private:
    CScanWizardState& m_state;
    QRadioButton* m_yes;
    QRadioButton* m_no;
};

std::optional<std::string> BrowseWithDialogs(QWidget* parent, bool folder, const std::string& current)
{
    // The dialogs return an empty string when cancelled, which becomes nullopt.
    const QString path = folder ? QFileDialog::getExistingDirectory(parent, "Select Folder", ToQString(current))
                                : QFileDialog::getOpenFileName(parent, "Select File", ToQString(current));
    if (path.isEmpty())
        return std::nullopt;
    return ToStdString(path);
}

} // namespace

CScanSetWizard::CScanSetWizard(CProjectDoc& document, QWidget* parent)
    : QWizard(parent), m_document(document), m_tokenSets(new CTokenSetsPage(document))
{
    setWindowTitle("ScanSet Wizard");
    setObjectName("scanSetWizard");
    setWizardStyle(QWizard::ClassicStyle);
    // No Back on the first page; CustomButton1 becomes the What's This button.
    setOptions(QWizard::NoBackButtonOnStartPage | QWizard::HaveHelpButton | QWizard::HaveCustomButton1);
    MakeWhatsThisButton(*button(QWizard::CustomButton1));
    setButtonLayout({QWizard::CustomButton1, QWizard::HelpButton, QWizard::Stretch, QWizard::BackButton,
                     QWizard::NextButton, QWizard::FinishButton, QWizard::CancelButton});
    // The default browse shows the file dialogs; replacing it skips them.
    browse = [this](bool folder, const std::string& current) { return BrowseWithDialogs(this, folder, current); };

    // QWizard goes from each page to the next higher id, so the enum order is the page order.
    setPage(pageIntro, new CScanWizIntro(m_state));
    setPage(pageSelectItem, new CScanWizSelectItem(m_state, *this));
    setPage(pageTokenSets, new CScanWizTokenSets(document, *m_tokenSets));
    setPage(pageFinished, new CScanWizFinished(m_state));
    setMinimumSize(560, 470);

    connect(this, &QWizard::helpRequested, this, [this] { CHelpWindow::ShowTopic(kHelpScanWizard, this); });
    InstallDialogHelp(*this, kHelpScanWizard);
}

void CScanSetWizard::accept()
{
    // The document is filled before the dialog closes, with the TokenSet choices read from the
    // page here.
    m_state.Finish(m_document, m_tokenSets->Choices());
    QWizard::accept();
}

void CScanSetWizard::reject()
{
    // The state is told of the cancel before the dialog closes.
    m_state.Cancel();
    QWizard::reject();
}

} // namespace orv::ui
