// The Application object: documents, file types, message boxes and the
// report nesting in front of the report engine.
#include "automation/AutoInternal.h"

#include "platform/Prompt.h"

namespace orv
{
namespace
{

// Set by ApplicationObject and cleared only by ForgetAutomationHost for the same host, so it holds
// the host most recently given to ApplicationObject.
IAutomationHost* g_currentHost = nullptr;

class CAutoApplication : public CAutoObject<CAutoApplication, IApplication>
{
public:
    static constexpr ObjectTypeConstants kObjectType = objtypeApplication;
    static constexpr const CLSID& kClsid = CLSID_Application;

    explicit CAutoApplication(IAutomationHost& host) : m_host(&host) {}

    // Every member goes through here, so a detached wrapper raises its error before any lambda
    // reads m_host.
    template <auto Call> static HRESULT Run(CAutoApplication& self, std::vector<Variant>& args, Variant& result)
    {
        self.CheckAttached();
        return Call(self, args, result);
    }

    static std::span<const DispatchMember<CAutoApplication>> Members()
    {
        using A = CAutoApplication&;
        using Args = std::vector<Variant>&;
        static const DispatchMember<CAutoApplication> members[] = {
            {"Name", 1, dispPropertyGet, 0, 0, &Run<[](A, Args, Variant& r) {
                 r = AutomationText(idsAutoAppName);
                 return S_OK;
             }>},
            {"Version", 2, dispPropertyGet, 0, 0, &Run<[](A, Args, Variant& r) {
                 r = AutomationText(idsAutoAppVersion);
                 return S_OK;
             }>},
            {"Documents", 3, dispPropertyGet, 0, 0, &Run<[](A self, Args, Variant& r) {
                 IAutomationHost* host = self.m_host;
                 SCollectionSource source;
                 // Both callbacks ask OpenDocuments again on each call, so a collection that was
                 // already handed out sees documents opened or closed later. If the list shrinks
                 // between Count and Item, at(i) throws.
                 source.count = [host] { return host->OpenDocuments().size(); };
                 source.item = [host](size_t i) { return ObjectVariant(WrapDocument(host->OpenDocuments().at(i))); };
                 // The host pointer is the cache key, and no alive pointer is given.
                 r = ObjectVariant(OwnedCollection<IDocuments>(host, {}, std::move(source)));
                 return S_OK;
             }>},
            {"FileTypes", 4, dispPropertyGet, 0, 0, &Run<[](A self, Args, Variant& r) {
                 r = ObjectVariant(HostFileTypes(*self.m_host));
                 return S_OK;
             }>},
            {"Report", 5, dispPropertyGet, 0, 0, &Run<[](A self, Args, Variant& r) {
                 // Valid only between a StartReport and its matching EndReport; outside that span
                 // it raises idsAutoReportNotStarted.
                 if (self.m_reportNesting == 0 || !self.m_writer)
                     RaiseAutomationError(idsAutoReportNotStarted);
                 r = ObjectVariant(self.m_writer);
                 return S_OK;
             }>},
            {"ActiveDocument", 6, dispPropertyGet, 0, 0, &Run<[](A self, Args, Variant& r) {
                 r = ObjectVariant(WrapDocument(self.m_host->ActiveDocumentForAutomation()));
                 return S_OK;
             }>},
            {"MessageBox", 100, dispMethod, 2, 2, &Run<[](A, Args args, Variant& r) {
                 // The second argument is passed as unsigned flags, and Prompt's result comes back
                 // as a 32-bit integer.
                 r = int32_t(Prompt(ArgString(args, 0), unsigned(ArgInt32(args, 1))));
                 return S_OK;
             }>},
            {"StartReport", 101, dispMethod, 1, 1, &Run<[](A self, Args args, Variant&) {
                 // Only the outermost StartReport begins a report. Nested calls just count, and
                 // their title argument is ignored: StartReport("A"), StartReport("B"), EndReport,
                 // EndReport gives one report titled "A", ended by the second EndReport.
                 if (self.m_reportNesting == 0)
                 {
                     IReportEngine* engine = self.m_host->ReportEngine();
                     if (!engine)
                         RaiseAutomationError(idsAutoReportCreateFailed);
                     const HRESULT hr = engine->BeginReport(ArgString(args, 0), self.m_writer);
                     // Returning here leaves the nesting at 0, so a later StartReport tries to
                     // begin the report again.
                     if (FAILED(hr))
                         return hr;
                 }
                 ++self.m_reportNesting;
                 return S_OK;
             }>},
            {"EndReport", 102, dispMethod, 0, 0, &Run<[](A self, Args, Variant&) {
                 // An EndReport with no open report changes nothing and returns S_FALSE.
                 if (self.m_reportNesting == 0)
                     return S_FALSE;
                 if (--self.m_reportNesting == 0)
                 {
                     // The writer is taken out of the member before EndReport, so the Report
                     // property already fails while the engine finishes. With no engine, the
                     // writer is simply released.
                     const ComPtr<IDispatch> writer = std::move(self.m_writer);
                     self.m_writer.Reset();
                     if (IReportEngine* engine = self.m_host->ReportEngine())
                         engine->EndReport(writer);
                 }
                 return S_OK;
             }>},
        };
        return members;
    }

private:
    IAutomationHost* m_host;
    // Number of StartReport calls that have not yet been matched by EndReport.
    int m_reportNesting = 0;
    // Set by the engine's BeginReport and held until the outermost EndReport.
    ComPtr<IDispatch> m_writer;
};

} // namespace

ComPtr<IDispatch> ApplicationObject(IAutomationHost& host)
{
    g_currentHost = &host;
    // Records the host as current, then returns the wrapper cached under the host and
    // objtypeApplication.
    return CachedWrapper(&host, objtypeApplication, {}, [&] { return MakeWrapper<CAutoApplication>(host); });
}

IAutomationHost* CurrentAutomationHost()
{
    return g_currentHost;
}

void ForgetAutomationHost(IAutomationHost& host)
{
    // The current host is cleared only when it is this host; forgetting some other host leaves it
    // in place.
    ForgetWrappersOf(&host);
    if (g_currentHost == &host)
        g_currentHost = nullptr;
}

void DescribeApplicationInterfaces(std::vector<InterfaceDesc>& interfaces)
{
    // The members come from DispatchTable, so the ObjectType row that CAutoObject appends is
    // included.
    interfaces.push_back({"IApplication", IApplication::kIid, MemberDescsOf<CAutoApplication>()});
}

} // namespace orv
