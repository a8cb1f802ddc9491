// A host window that records the notifications its controls send, and
// helpers to make controls by window class name as a host does.
#pragma once

#include "controls/ColorCombo.h"
#include "controls/FontControl.h"
#include "controls/VnkCtlInterfaces.h"
#include "controls/windowclass/WindowClass.h"

#include <QWidget>

#include <vector>

namespace orv::test
{

class CHostWindow : public QWidget, public IWindowMessageTarget
{
public:
    LRESULT SendMessage(uint32_t msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == WM_NOTIFY)
        {
            notifications.push_back(*reinterpret_cast<const NMCOLORCOMBO*>(lParam));
            wParams.push_back(wParam);
        }
        return 0;
    }

    std::vector<NMCOLORCOMBO> notifications;
    std::vector<WPARAM> wParams;
};

inline CColorCombo* MakeCombo(QWidget* parent, uint32_t style = 0, int id = 7)
{
    return qobject_cast<CColorCombo*>(CreateWindowOfClass(kColorComboClass, {parent, style, id}));
}

inline CFontControl* MakeFontControl(QWidget* parent, int id = 8)
{
    return qobject_cast<CFontControl*>(CreateWindowOfClass(kFontControlClass, {parent, 0, id}));
}

template <class Record> LPARAM Ptr(Record* record)
{
    return reinterpret_cast<LPARAM>(record);
}

} // namespace orv::test
