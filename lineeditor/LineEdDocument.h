// LineEdDocument: the component face of a text document, with its bookmarks,
// colorizer and the events it sends to editor windows and to the host.
#pragma once

#include "lineeditor/Bookmarks.h"
#include "lineeditor/LineEdInterfaces.h"
#include "lineeditor/ModuleObject.h"
#include "lineeditor/TextDocument.h"
#include "platform/ConnectionPoint.h"
#include "platform/DispatchImpl.h"

#include <span>

namespace orv
{

// Defined in the .cpp, so only the document's code uses it.
class CSchemeListener;

// Dispatch goes through CDispatchImpl with DispatchTable; the private text-client base lets the
// document hand itself to m_text while outside code cannot convert it to a CTextDocumentClient.
class CLineEdDocument final
    : public CDispatchImpl<CLineEdDocument, ILineEdDocument, IConnectionPointContainer, ILineEdDocumentInternal>,
      public CModuleObject,
      private CTextDocumentClient
{
public:
    CLineEdDocument();
    ~CLineEdDocument() override;

    // Static, so all documents share one table.
    static std::span<const DispatchMember<CLineEdDocument>> DispatchTable();

    HRESULT get_ReadOnly(bool* value) override;
    HRESULT put_ReadOnly(bool value) override;
    HRESULT get_Modified(bool* value) override;
    HRESULT put_Modified(bool value) override;
    HRESULT get_Bookmarks(ILineEdBookmarks** bookmarks) override;
    HRESULT get_Colorizer(IUnknown** colorizer) override;
    HRESULT putref_Colorizer(IUnknown* colorizer) override;
    HRESULT get_TotalLines(int32_t* count) override;
    HRESULT get_LineLength(int32_t line, int32_t* length) override;
    HRESULT get_ColorScheme(ILineEdColorScheme** scheme) override;
    HRESULT get_TabSize(int32_t* value) override;
    HRESULT put_TabSize(int32_t value) override;
    HRESULT Reset() override;
    HRESULT Load(std::string_view fileName, IUnknown* colorizer) override;
    HRESULT Save(std::string_view fileName, bool clearModified = true) override;
    HRESULT PositionToDisplayPosition(int32_t line, int32_t position, int32_t* display) override;
    HRESULT DisplayPositionToPosition(int32_t line, int32_t display, int32_t* position) override;
    HRESULT Reload(std::string_view fileName) override;
    HRESULT ReapplyColor() override;
    HRESULT StartCompositeOperation(std::string_view name) override;
    HRESULT EndCompositeOperation() override;
    HRESULT DeleteText(int32_t startLine, int32_t startPos, int32_t endLine, int32_t endPos) override;
    HRESULT InsertText(int32_t line, int32_t position, std::string_view text) override;
    HRESULT ReplaceText(int32_t startLine, int32_t startPos, int32_t endLine, int32_t endPos,
                        std::string_view text) override;
    HRESULT GetText(int32_t startLine, int32_t startPos, int32_t endLine, int32_t endPos, std::string* text) override;

    HRESULT FindConnectionPoint(const IID& iid, IConnectionPoint** point) override;

    // Points into this object; it is valid only while the document lives.
    CTextDocument* TextDocument() override { return &m_text; }
    void SetWholeText(std::string_view text) override;

    // The colour scheme announced a change.
    void OnSchemeColorsChanged();

private:
    // Overrides of the client hooks, reached through the CTextDocumentClient base that m_text is
    // given.
    bool OnQueryEdit() override;
    void OnModifiedChanged(bool modified) override;
    void OnReadOnlyChanged(bool readOnly) override;
    void OnTextChanged(LINEEDCHANGEINFO& change) override;
    void OnEndTextChanged(LINEEDENDCHANGEINFO& change) override;

    // Installs a colorizer (null: the standard one), listens to its scheme and recolours.
    void SetColorizer(IUnknown* colorizer);
    // Unadvises the scheme point if one is held and clears point and cookie.
    void StopListeningToScheme();
    // Colorizer callback given to m_text; true only when the colorizer returned S_OK.
    bool ColorLine(int iLine, CEditLine& line, uint32_t dwPrevState);
    // Tells every view sink to repaint.
    void FireInvalidate();
    // Runs an edit; a read-only document that the host keeps read-only fails it.
    template <class Body> HRESULT RunEdit(Body&& edit);

    // Declared first, so it is destroyed last, after the connection points and the listener.
    CTextDocument m_text;
    ComPtr<CLineEdBookmarks> m_bookmarks;
    ComPtr<CConnectionPoint<ILineEdViewEvents>> m_viewEvents;
    ComPtr<CConnectionPoint<ILineEdDocEvents>> m_docEvents;
    // Non-null once construction succeeds, since SetColorizer never stores a null colorizer.
    ComPtr<ILineEdColorizer> m_colorizer;
    // The scheme the colorizer reported when it was installed, refreshed only by SetColorizer.
    ComPtr<ILineEdColorScheme> m_scheme;
    ComPtr<IConnectionPoint> m_schemePoint;
    // Meaningful only while m_schemePoint is set.
    AdviseCookie m_schemeCookie = 0;
    // Made once in the constructor and advised on each new scheme in turn.
    ComPtr<CSchemeListener> m_schemeListener;
};

} // namespace orv
