// Helpers of the dialog and property sheet tests: finding controls by name,
// pressing OK and Cancel, and driving dialogs that run their own event loop.
#pragma once

#include "app/ui/PropertySheet.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace orv::test
{

// The child of that object name; a missing control fails the test.
template <class T> T* Child(const QWidget& parent, const char* name)
{
    T* child = parent.findChild<T*>(name);
    EXPECT_NE(child, nullptr) << name;
    return child;
}

inline void Press(const QDialog& dialog, QDialogButtonBox::StandardButton which)
{
    auto* box = dialog.findChild<QDialogButtonBox*>();
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->button(which), nullptr);
    QTest::mouseClick(box->button(which), Qt::LeftButton);
}

// Types into a line edit as a user does: select all, then the keys.
template <class Edit> void Retype(Edit* edit, const QString& text)
{
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    edit->selectAll();
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else
        QTest::keyClicks(edit, text);
}

// Runs `start` (which opens a modal dialog) and, once the dialog is up,
// `whileOpen` with it; `whileOpen` must close it.
inline void WithModal(const std::function<void()>& start, const std::function<void(QDialog&)>& whileOpen)
{
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        seen = true;
        whileOpen(*dialog);
        if (dialog->isVisible())
        {
            ADD_FAILURE() << "the dialog stayed open";
            dialog->reject();
        }
    });
    start();
    EXPECT_TRUE(seen);
}

// Answers the modal dialogs that open one after another while it lives,
// each with the next handler, which must close its dialog.
class CModalScript
{
public:
    explicit CModalScript(std::vector<std::function<void(QDialog&)>> handlers) : m_handlers(std::move(handlers))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
        m_timer.start(5);
    }
    ~CModalScript() { EXPECT_EQ(m_next, m_handlers.size()) << "dialogs that never opened"; }

private:
    void Poll()
    {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || dialog == m_last || !dialog->isVisible())
            return;
        m_last = dialog;
        if (m_next == m_handlers.size())
        {
            ADD_FAILURE() << "unexpected dialog " << dialog->windowTitle().toStdString();
            dialog->reject();
            return;
        }
        m_handlers[m_next++](*dialog);
    }

    std::vector<std::function<void(QDialog&)>> m_handlers;
    size_t m_next = 0;
    QPointer<QDialog> m_last; // null once that dialog is gone, so a new one at its address counts
    QTimer m_timer;
};

} // namespace orv::test
