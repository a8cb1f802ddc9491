// CPropertySheet: the frame every properties dialog shares - pages on tabs,
// OK and Cancel. Pages edit copies; OK applies them only when Apply agrees.
#pragma once

#include <QDialog>
#include <QString>

#include <string>

class QDialogButtonBox;
class QTabWidget;

namespace orv::ui
{

enum class SheetAccess
{
    editable,
    readOnly, // every control disabled; OK changes nothing
};

class CPropertySheet : public QDialog
{
    Q_OBJECT

public:
    explicit CPropertySheet(const QString& title, QWidget* parent = nullptr);

    void AddPage(QWidget* page, const QString& title);
    // Brings a page to the front (a check on OK found a fault there).
    void ShowPage(QWidget* page);
    [[nodiscard]] QDialogButtonBox* Buttons() const { return m_buttons; }
    // The help of F1, Shift+F1 and "?", installed when the sheet is first shown.
    void SetHelpTopic(const char* topic) { m_helpTopic = topic; }

    // OK runs Apply; the sheet stays open when it returns false.
    void accept() override;

protected:
    // The first control of the front page takes the focus, not the tab bar.
    void showEvent(QShowEvent* event) override;
    // Checks the pages and takes their values; false keeps the sheet open.
    [[nodiscard]] virtual bool Apply() = 0;

private:
    QTabWidget* m_pages;
    QDialogButtonBox* m_buttons;
    const char* m_helpTopic = nullptr;
};

// The model keeps 8-bit text; the widgets show it as UTF-8.
[[nodiscard]] QString ToQString(const std::string& text);
[[nodiscard]] std::string ToStdString(const QString& text);
// Takes an edited text back into a field, leaving the field's bytes alone
// when the user did not change what was shown (bytes that are not UTF-8, or
// line breaks a text box rewrites, would otherwise change on the way through
// the widget). `shown` is the widget's text right after it was filled.
void TakeText(std::string& field, const QString& shown, const QString& edited);
inline void TakeText(std::string& field, const QString& edited)
{
    TakeText(field, ToQString(field), edited);
}

} // namespace orv::ui
