// The "Fonts and Colors" page of the Options sheet: the colour scheme's
// elements with their colours, and the four fonts. It places the controls
// library's window classes and speaks to them by message.
#pragma once

#include "app/ui/GuiApp.h"
#include "app/ui/OptionsSheet.h"
#include "platform/WindowMessage.h"

#include <QFont>
#include <QWidget>

#include <array>
#include <optional>

class QListWidget;
class QPushButton;

namespace orv::ui
{

// The fonts Restore Defaults gives: "Courier" 10 point for source code, the
// desktop's font for the lists.
[[nodiscard]] std::array<QFont, appFontCount> DefaultFonts();

class COptionsFormatPage : public QWidget, public IOptionsPage, public IWindowMessageTarget
{
    Q_OBJECT

public:
    // Colours and fonts change in scheme and fonts as the user changes them.
    COptionsFormatPage(ComPtr<ILineEdColorScheme>& scheme, std::array<QFont, appFontCount>& fonts);

    bool CheckValues() override { return true; }
    void TakeValues() override {}

    // The notifications of the colour combos.
    LRESULT SendMessage(uint32_t msg, WPARAM wParam, LPARAM lParam) override;

    void RestoreDefaults();

    [[nodiscard]] QListWidget& Elements() const { return *m_elements; }
    [[nodiscard]] QWidget& ForeColor() const { return *m_fore; }
    [[nodiscard]] QWidget& BackColor() const { return *m_back; }
    [[nodiscard]] QWidget& FontControl() const { return *m_font; }
    // The font slot of the selected element, if it has one.
    [[nodiscard]] std::optional<AppFont> SelectedFontSlot() const;

private slots:
    void OnFontChanged();

private:
    void LoadElement();
    [[nodiscard]] int SelectedIndex() const;

    ComPtr<ILineEdColorScheme>& m_scheme;
    std::array<QFont, appFontCount>& m_fonts;
    QListWidget* m_elements;
    QWidget* m_fore;
    QWidget* m_back;
    QWidget* m_font;
    QPushButton* m_restore;
};

} // namespace orv::ui
