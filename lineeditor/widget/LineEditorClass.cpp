// Registers the window class "VnkLineEditor" while this library is loaded.
#include "lineeditor/widget/LineEditorWindow.h"
#include "platform/qt/WindowClass.h"

namespace orv
{

namespace
{

struct CLineEditorClass
{
    CLineEditorClass()
    {
        RegisterWindowClass(kLineEditorClassName, [](const WindowCreateParams& params) -> QWidget* {
            return new CLineEditorWindow(params.parent, params.style, params.id);
        });
    }
    ~CLineEditorClass() { UnregisterWindowClass(kLineEditorClassName); }
    CLineEditorClass(const CLineEditorClass&) = delete;
    CLineEditorClass& operator=(const CLineEditorClass&) = delete;
} const registration;

} // namespace

} // namespace orv

extern "C" __attribute__((visibility("default"))) int InitLineEditorView()
{
    return 1;
}
