// The document's interface methods, its events and its link to the colorizer.
#include "lineeditor/LineEdDocument.h"

#include "lineeditor/DispatchCall.h"
#include "lineeditor/LineEdErrors.h"
#include "lineeditor/StandardObjects.h"
#include "platform/Variant.h"

namespace orv
{

// Hears the colour scheme's change event for a document; the document cuts the
// link before it goes, so the listener never calls a dead document.
class CSchemeListener final : public CComObjectImpl<ILineEdColorEvents>
{
public:
    // Holds the document as a plain pointer, not a reference, so the listener the document owns
    // does not keep the document alive.
    explicit CSchemeListener(CLineEdDocument* document) : m_document(document) {}
    // After this every later OnColorsChanged returns S_OK without calling the document.
    void Detach() { m_document = nullptr; }
    HRESULT OnColorsChanged() override
    {
        if (m_document)
            m_document->OnSchemeColorsChanged();
        return S_OK;
    }

private:
    CLineEdDocument* m_document;
};

namespace
{

using Doc = CLineEdDocument;

// Save's second parameter has a C++ default the table cannot apply, so a missing argument is read
// here as true.
HRESULT InvokeSave(Doc& self, std::vector<Variant>& args, Variant&)
{
    const bool clearModified = HasArg(args, 1) ? ArgBool(args, 1) : true;
    return self.Save(ArgString(args, 0), clearModified);
}

// Get and put of one property share a dispatch number; the two counts bound the arguments, so Load
// takes one or two. A plain put of Colorizer also goes to putref_Colorizer, so either kind of
// assignment installs a colorizer.
constexpr DispatchMember<Doc> kDispatch[] = {
    {"ReadOnly", 1, dispPropertyGet, 0, 0, &DispCall<Doc, &Doc::get_ReadOnly>},
    {"ReadOnly", 1, dispPropertyPut, 1, 1, &DispCall<Doc, &Doc::put_ReadOnly>},
    {"Modified", 2, dispPropertyGet, 0, 0, &DispCall<Doc, &Doc::get_Modified>},
    {"Modified", 2, dispPropertyPut, 1, 1, &DispCall<Doc, &Doc::put_Modified>},
    {"Bookmarks", 3, dispPropertyGet, 0, 0, &DispCall<Doc, &Doc::get_Bookmarks>},
    {"Colorizer", 4, dispPropertyGet, 0, 0, &DispCall<Doc, &Doc::get_Colorizer>},
    {"Colorizer", 4, dispPropertyPutRef, 1, 1, &DispCall<Doc, &Doc::putref_Colorizer>},
    {"Colorizer", 4, dispPropertyPut, 1, 1, &DispCall<Doc, &Doc::putref_Colorizer>},
    {"TotalLines", 5, dispPropertyGet, 0, 0, &DispCall<Doc, &Doc::get_TotalLines>},
    {"LineLength", 6, dispPropertyGet, 1, 1, &DispCall<Doc, &Doc::get_LineLength>},
    {"ColorScheme", 7, dispPropertyGet, 0, 0, &DispCall<Doc, &Doc::get_ColorScheme>},
    {"TabSize", 8, dispPropertyGet, 0, 0, &DispCall<Doc, &Doc::get_TabSize>},
    {"TabSize", 8, dispPropertyPut, 1, 1, &DispCall<Doc, &Doc::put_TabSize>},
    {"Reset", 100, dispMethod, 0, 0, &DispCall<Doc, &Doc::Reset>},
    {"Load", 101, dispMethod, 1, 2, &DispCall<Doc, &Doc::Load>},
    {"Save", 102, dispMethod, 1, 2, &InvokeSave},
    {"PositionToDisplayPosition", 103, dispMethod, 2, 2, &DispCall<Doc, &Doc::PositionToDisplayPosition>},
    {"DisplayPositionToPosition", 104, dispMethod, 2, 2, &DispCall<Doc, &Doc::DisplayPositionToPosition>},
    {"Reload", 105, dispMethod, 1, 1, &DispCall<Doc, &Doc::Reload>},
    {"ReapplyColor", 106, dispMethod, 0, 0, &DispCall<Doc, &Doc::ReapplyColor>},
    {"StartCompositeOperation", 200, dispMethod, 1, 1, &DispCall<Doc, &Doc::StartCompositeOperation>},
    {"EndCompositeOperation", 201, dispMethod, 0, 0, &DispCall<Doc, &Doc::EndCompositeOperation>},
    {"DeleteText", 202, dispMethod, 4, 4, &DispCall<Doc, &Doc::DeleteText>},
    {"InsertText", 203, dispMethod, 3, 3, &DispCall<Doc, &Doc::InsertText>},
    {"ReplaceText", 204, dispMethod, 5, 5, &DispCall<Doc, &Doc::ReplaceText>},
    {"GetText", 205, dispMethod, 4, 4, &DispCall<Doc, &Doc::GetText>},
};

// true becomes -1, false 0.
VARIANT_BOOL ToVariantBool(bool value)
{
    return value ? VARIANT_TRUE : VARIANT_FALSE;
}

} // namespace

CLineEdDocument::CLineEdDocument()
    : m_bookmarks(MakeComObject<CLineEdBookmarks>()),
      m_viewEvents(MakeComObject<CConnectionPoint<ILineEdViewEvents>>()),
      m_docEvents(MakeComObject<CConnectionPoint<ILineEdDocEvents>>()),
      m_schemeListener(MakeComObject<CSchemeListener>(this))
{
    m_text.SetClient(this);
    m_text.SetInterface(this);
    m_text.SetColorizer(
        [this](int iLine, CEditLine& line, uint32_t dwPrevState) { return ColorLine(iLine, line, dwPrevState); });
    // Runs after the text is wired up, because its RecolorAll already calls ColorLine through the
    // lambda; it throws when no colorizer is found, so a finished document always holds a non-null
    // m_colorizer.
    SetColorizer(nullptr);
}

CLineEdDocument::~CLineEdDocument()
{
    // Unadvise first so the scheme drops its link, then Detach in case the listener object
    // outlives the document through another reference.
    StopListeningToScheme();
    m_schemeListener->Detach();
}

std::span<const DispatchMember<CLineEdDocument>> CLineEdDocument::DispatchTable()
{
    return kDispatch;
}

// ---------------------------------------------------------------- colour

bool CLineEdDocument::ColorLine(int iLine, CEditLine& line, uint32_t dwPrevState)
{
    // Without a colorizer the line's colours and state are left untouched.
    if (!m_colorizer)
        return false;
    // The override colour travels as a byte and is widened back after the call.
    uint8_t overrideColor = uint8_t(line.m_dwOverrideColor);
    const HRESULT hr = m_colorizer->ApplyColor(iLine, line.Text(), line.Colors(), line.Length(), dwPrevState,
                                               &line.m_dwStateFlags, &overrideColor);
    line.m_dwOverrideColor = overrideColor;
    // Only S_OK gives true, which the colorizer uses to ask for the next line too; S_FALSE and
    // failures both give false.
    return hr == S_OK;
}

void CLineEdDocument::StopListeningToScheme()
{
    // The cookie is only unadvised when a point is held, so a second call merely clears again.
    if (m_schemePoint)
        m_schemePoint->Unadvise(m_schemeCookie);
    m_schemePoint.Reset();
    m_schemeCookie = 0;
}

void CLineEdDocument::SetColorizer(IUnknown* colorizer)
{
    // Everything that can fail is gathered before the current colorizer is touched, so a rejected
    // object leaves the old one in place.
    ComPtr<ILineEdColorizer> chosen =
        colorizer ? ComPtr<IUnknown>(colorizer).As<ILineEdColorizer>() : StandardColorizer();
    if (!chosen)
        throw CComError(E_NOINTERFACE, "The object is not a colorizer.");
    ComPtr<ILineEdColorScheme> scheme;
    chosen->get_ColorScheme(scheme.ReleaseAndGetAddressOf());
    // A scheme that is not a connection point container leaves point null; the colorizer still
    // installs but its colour changes go unheard.
    ComPtr<IConnectionPoint> point;
    if (auto container = scheme.As<IConnectionPointContainer>())
        container->FindConnectionPoint(ILineEdColorEvents::kIid, point.ReleaseAndGetAddressOf());

    // The old link is cut before the members are replaced, while m_schemePoint still names the
    // point the cookie belongs to.
    StopListeningToScheme();
    m_colorizer = chosen;
    m_scheme = scheme;
    // m_schemePoint is kept only when Advise succeeds, so StopListeningToScheme never unadvises a
    // cookie that was not granted.
    if (point && SUCCEEDED(point->Advise(m_schemeListener.Get(), &m_schemeCookie)))
        m_schemePoint = point;
    // Every line is recoloured with the new colorizer before views are told to repaint.
    m_text.RecolorAll();
    FireInvalidate();
}

void CLineEdDocument::FireInvalidate()
{
    m_viewEvents->Fire([](ILineEdViewEvents* sink) { sink->OnInvalidate(); });
}

void CLineEdDocument::OnSchemeColorsChanged()
{
    // Only a repaint: the colour identifiers stored in the lines stay as they are, only what they
    // map to changed.
    FireInvalidate();
}

// ---------------------------------------------------------------- events from the text

bool CLineEdDocument::OnQueryEdit()
{
    // Starts as false, so without sinks the answer is false; sinks share this one variable, so a
    // later sink sees what an earlier one wrote.
    VARIANT_BOOL allow = VARIANT_FALSE;
    m_docEvents->Fire([&](ILineEdDocEvents* sink) { sink->OnQueryEdit(&allow); });
    return allow != VARIANT_FALSE;
}

void CLineEdDocument::OnModifiedChanged(bool modified)
{
    m_docEvents->Fire([&](ILineEdDocEvents* sink) { sink->OnModifiedChanged(ToVariantBool(modified)); });
}

void CLineEdDocument::OnReadOnlyChanged(bool readOnly)
{
    m_docEvents->Fire([&](ILineEdDocEvents* sink) { sink->OnReadOnlyChanged(ToVariantBool(readOnly)); });
}

void CLineEdDocument::OnTextChanged(LINEEDCHANGEINFO& change)
{
    // Bookmarks move before views hear of the change, so a view reading them sees the new
    // positions.
    m_bookmarks->MoveThrough(m_text, change);
    m_viewEvents->Fire([&](ILineEdViewEvents* sink) { sink->OnTextChanged(&change); });
}

void CLineEdDocument::OnEndTextChanged(LINEEDENDCHANGEINFO& change)
{
    m_viewEvents->Fire([&](ILineEdViewEvents* sink) { sink->OnEndTextChanged(&change); });
}

// ---------------------------------------------------------------- properties

HRESULT CLineEdDocument::get_ReadOnly(bool* value)
{
    if (!value)
        return E_POINTER;
    *value = m_text.IsReadOnly();
    return S_OK;
}

HRESULT CLineEdDocument::put_ReadOnly(bool value)
{
    m_text.SetReadOnly(value);
    return S_OK;
}

HRESULT CLineEdDocument::get_Modified(bool* value)
{
    if (!value)
        return E_POINTER;
    *value = m_text.IsModified();
    return S_OK;
}

HRESULT CLineEdDocument::put_Modified(bool value)
{
    m_text.SetModified(value);
    return S_OK;
}

HRESULT CLineEdDocument::get_Bookmarks(ILineEdBookmarks** bookmarks)
{
    // Each call hands out the same collection object.
    return ComPtr<ILineEdBookmarks>(m_bookmarks.Get()).CopyTo(bookmarks);
}

HRESULT CLineEdDocument::get_Colorizer(IUnknown** colorizer)
{
    return ComPtr<IUnknown>(m_colorizer.Get()).CopyTo(colorizer);
}

HRESULT CLineEdDocument::putref_Colorizer(IUnknown* colorizer)
{
    // SetColorizer throws on an object that is not a colorizer; CallGuarded turns that into a
    // failing HRESULT for this interface.
    return CallGuarded(ILineEdDocument::kIid, [&] {
        SetColorizer(colorizer);
        return S_OK;
    });
}

HRESULT CLineEdDocument::get_TotalLines(int32_t* count)
{
    if (!count)
        return E_POINTER;
    *count = m_text.LineCount();
    return S_OK;
}

HRESULT CLineEdDocument::get_LineLength(int32_t line, int32_t* length)
{
    if (!length)
        return E_POINTER;
    // An invalid line fails with E_INVALIDARG and leaves *length as it was.
    if (!m_text.IsValidLine(line))
        return E_INVALIDARG;
    *length = m_text.LineLength(line);
    return S_OK;
}

HRESULT CLineEdDocument::get_ColorScheme(ILineEdColorScheme** scheme)
{
    return m_scheme.CopyTo(scheme);
}

HRESULT CLineEdDocument::get_TabSize(int32_t* value)
{
    if (!value)
        return E_POINTER;
    *value = m_text.TabSize();
    return S_OK;
}

HRESULT CLineEdDocument::put_TabSize(int32_t value)
{
    // A rejected size returns before the event, so views only hear of sizes that took effect.
    if (!m_text.SetTabSize(value))
        return E_INVALIDARG;
    m_viewEvents->Fire([](ILineEdViewEvents* sink) { sink->OnTabSizeChanged(); });
    return S_OK;
}

// ---------------------------------------------------------------- whole text

HRESULT CLineEdDocument::Reset()
{
    m_text.Reset();
    // Views must not keep positions in the text that is gone.
    m_viewEvents->Fire([](ILineEdViewEvents* sink) { sink->OnReset(); });
    return S_OK;
}

HRESULT CLineEdDocument::Load(std::string_view fileName, IUnknown* colorizer)
{
    return CallGuarded(ILineEdDocument::kIid, [&] {
        // Refuse a wrong colorizer before the text is replaced.
        if (colorizer && !ComPtr<IUnknown>(colorizer).As<ILineEdColorizer>())
            return E_NOINTERFACE;
        // If loading throws, the colorizer is untouched; with a new colorizer SetColorizer does
        // the recolouring and also fires OnInvalidate before OnReset.
        m_text.Load(std::filesystem::path(fileName));
        if (colorizer)
            SetColorizer(colorizer);
        else
            m_text.RecolorAll();
        m_viewEvents->Fire([](ILineEdViewEvents* sink) { sink->OnReset(); });
        return S_OK;
    });
}

HRESULT CLineEdDocument::Save(std::string_view fileName, bool clearModified)
{
    return CallGuarded(ILineEdDocument::kIid, [&] {
        m_text.Save(std::filesystem::path(fileName), clearModified ? ClearModified::yes : ClearModified::no);
        return S_OK;
    });
}

void CLineEdDocument::SetWholeText(std::string_view text)
{
    // Not wrapped in CallGuarded: exceptions reach the internal caller directly.
    m_text.SetText(text);
    m_text.RecolorAll();
    m_viewEvents->Fire([](ILineEdViewEvents* sink) { sink->OnReset(); });
}

HRESULT CLineEdDocument::Reload(std::string_view fileName)
{
    return CallGuarded(ILineEdDocument::kIid, [&] {
        // Keeps the current colorizer and tells views OnReload rather than OnReset.
        m_text.Load(std::filesystem::path(fileName));
        m_text.RecolorAll();
        m_viewEvents->Fire([](ILineEdViewEvents* sink) { sink->OnReload(); });
        return S_OK;
    });
}

HRESULT CLineEdDocument::ReapplyColor()
{
    m_text.RecolorAll();
    FireInvalidate();
    return S_OK;
}

HRESULT CLineEdDocument::PositionToDisplayPosition(int32_t line, int32_t position, int32_t* display)
{
    if (!display)
        return E_POINTER;
    *display = m_text.IsValidLine(line) ? m_text.DisplayColumn(line, position) : position;
    return S_OK;
}

HRESULT CLineEdDocument::DisplayPositionToPosition(int32_t line, int32_t display, int32_t* position)
{
    if (!position)
        return E_POINTER;
    *position = m_text.IsValidLine(line) ? m_text.PositionFromDisplay(line, display) : display;
    return S_OK;
}

// ---------------------------------------------------------------- edits

template <class Body> HRESULT CLineEdDocument::RunEdit(Body&& edit)
{
    return CallGuarded(ILineEdDocument::kIid, [&] {
        // A false result from the edit becomes lederrReadOnly, thrown inside CallGuarded and
        // returned as its HRESULT.
        if (!edit())
            ThrowLineEdError(lederrReadOnly);
        return S_OK;
    });
}

HRESULT CLineEdDocument::StartCompositeOperation(std::string_view name)
{
    // The name is copied into a std::string for BeginChange, and the second argument is null.
    return RunEdit([&] { return m_text.BeginChange(std::string(name), nullptr); });
}

HRESULT CLineEdDocument::EndCompositeOperation()
{
    // Not routed through RunEdit, so ending a composite operation never fails as read-only.
    return CallGuarded(ILineEdDocument::kIid, [&] {
        m_text.EndChange();
        return S_OK;
    });
}

HRESULT CLineEdDocument::DeleteText(int32_t startLine, int32_t startPos, int32_t endLine, int32_t endPos)
{
    return RunEdit([&] { return m_text.DeleteText({{startLine, startPos}, {endLine, endPos}}); });
}

HRESULT CLineEdDocument::InsertText(int32_t line, int32_t position, std::string_view text)
{
    return RunEdit([&] { return m_text.InsertText({line, position}, text); });
}

HRESULT CLineEdDocument::ReplaceText(int32_t startLine, int32_t startPos, int32_t endLine, int32_t endPos,
                                     std::string_view text)
{
    return RunEdit([&] { return m_text.ReplaceText({{startLine, startPos}, {endLine, endPos}}, text); });
}

HRESULT CLineEdDocument::GetText(int32_t startLine, int32_t startPos, int32_t endLine, int32_t endPos,
                                 std::string* text)
{
    // The pointer is checked outside the guard; *text changes only when GetText returns.
    if (!text)
        return E_POINTER;
    return CallGuarded(ILineEdDocument::kIid, [&] {
        *text = m_text.GetText({{startLine, startPos}, {endLine, endPos}});
        return S_OK;
    });
}

// ---------------------------------------------------------------- connection points

HRESULT CLineEdDocument::FindConnectionPoint(const IID& iid, IConnectionPoint** point)
{
    if (!point)
        return E_POINTER;
    *point = nullptr;
    if (iid == ILineEdViewEvents::kIid)
        return ComPtr<IConnectionPoint>(m_viewEvents.Get()).CopyTo(point);
    if (iid == ILineEdDocEvents::kIid)
        return ComPtr<IConnectionPoint>(m_docEvents.Get()).CopyTo(point);
    // Only the view and document event sets are offered; any other IID gets
    // CONNECT_E_NOCONNECTION.
    return CONNECT_E_NOCONNECTION;
}

} // namespace orv
