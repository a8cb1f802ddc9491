// The test objects' dispatch tables.
#include "tests/reports/ScriptTestObjects.h"

#include "platform/ErrorInfo.h"

namespace orv::test
{

// Each entry gives a name, a DISPID, the kind of call, the minimum and maximum argument counts,
// and a handler working on the object.
std::span<const DispatchMember<CTestCollection>> CTestCollection::DispatchTable()
{
    using C = CTestCollection;
    static const DispatchMember<C> members[] = {
        {"Item", 0, dispPropertyGet, 1, 1,
         [](C& self, std::vector<Variant>& args, Variant& result) {
             // Indexes start at 1; 0, negatives and anything past the count give E_INVALIDARG, so
             // Item(9) on three items fails.
             const int32_t index = ArgInt32(args, 0);
             if (index < 1 || size_t(index) > self.m_items.size())
                 return E_INVALIDARG;
             result = self.m_items[size_t(index - 1)];
             return S_OK;
         }},
        {"Count", 1, dispPropertyGet, 0, 0,
         [](C& self, std::vector<Variant>&, Variant& result) {
             result = int32_t(self.m_items.size());
             return S_OK;
         }},
    };
    return members;
}

std::span<const DispatchMember<CTestApp>> CTestApp::DispatchTable()
{
    using A = CTestApp;
    static const DispatchMember<A> members[] = {
        {"Name", 1, dispPropertyGet, 0, 0,
         [](A&, std::vector<Variant>&, Variant& result) {
             result = "Tester";
             return S_OK;
         }},
        {"Items", 2, dispPropertyGet, 0, 0,
         [](A&, std::vector<Variant>&, Variant& result) {
             // Each read builds a new three-item collection.
             result = ComPtr<IDispatch>(MakeComObject<CTestCollection>(std::vector<std::string>{"a", "b", "c"}));
             return S_OK;
         }},
        {"Record", 100, dispMethod, 1, 1,
         [](A& self, std::vector<Variant>& args, Variant&) {
             self.recorded.push_back(ArgString(args, 0));
             return S_OK;
         }},
        {"Fail", 3, dispPropertyGet, 0, 0,
         [](A&, std::vector<Variant>&, Variant&) -> HRESULT {
             // Throws a CComError instead of returning an HRESULT, so that its text reaches the
             // script as the error's description.
             throw CComError(MakeItfError(5000), "Report has not been started");
         }},
    };
    return members;
}

std::span<const DispatchMember<CTestReportApp>> CTestReportApp::DispatchTable()
{
    using A = CTestReportApp;
    static const DispatchMember<A> members[] = {
        {"StartReport", 101, dispMethod, 1, 1,
         [](A& self, std::vector<Variant>& args, Variant&) {
             // Only the outermost StartReport begins a report; if BeginReport fails, the nesting
             // stays unchanged.
             if (self.nesting == 0)
                 if (const HRESULT hr = self.engine.BeginReport(ArgString(args, 0), self.writer); FAILED(hr))
                     return hr;
             ++self.nesting;
             return S_OK;
         }},
        {"EndReport", 102, dispMethod, 0, 0,
         [](A& self, std::vector<Variant>&, Variant&) {
             // An EndReport without a matching StartReport does nothing and returns S_FALSE.
             if (self.nesting == 0)
                 return S_FALSE;
             // Only the last matching EndReport ends the report, and resetting the writer makes a
             // later Report read throw.
             if (--self.nesting == 0)
             {
                 self.engine.EndReport(self.writer);
                 self.writer.Reset();
             }
             return S_OK;
         }},
        {"Report", 5, dispPropertyGet, 0, 0,
         [](A& self, std::vector<Variant>&, Variant& result) {
             // The writer is null outside a report, which is the error ReportOutsideAReportFails
             // expects.
             if (!self.writer)
                 throw CComError(MakeItfError(5000), "Report has not been started");
             result = self.writer;
             return S_OK;
         }},
        {"Record", 100, dispMethod, 1, 1,
         [](A& self, std::vector<Variant>& args, Variant&) {
             self.recorded.push_back(ArgString(args, 0));
             return S_OK;
         }},
        {"FailExtraction", 103, dispMethod, 0, 0,
         [](A& self, std::vector<Variant>&, Variant&) {
             // Only sets the engine's mark; the notice is given after the report has been shown.
             self.engine.ExtractionFailed();
             return S_OK;
         }},
    };
    return members;
}

const TypeLibDesc& TestTypeLib()
{
    // The enum values become script globals: testOne is 1 and testBig is 0xF000.
    static const EnumValueDesc values[] = {{"testOne", 1}, {"testBig", 0xF000}};
    static const EnumDesc enums[] = {{"TestConstants", values}};
    // These DISPIDs are the same as those in CTestApp's and CTestReportApp's dispatch tables,
    // since names are resolved through this description.
    static const MemberDesc appMembers[] = {{"Name", 1, dispPropertyGet},       {"Items", 2, dispPropertyGet},
                                            {"Record", 100, dispMethod},        {"StartReport", 101, dispMethod},
                                            {"EndReport", 102, dispMethod},     {"Report", 5, dispPropertyGet},
                                            {"FailExtraction", 103, dispMethod}};
    static const InterfaceDesc interfaces[] = {{"ITestApp", ITestApp::kIid, appMembers}};
    // The library is named "Test", has version 1.0, and has one enum and one interface.
    static const TypeLibDesc lib{"Test", MakeGuid("{5E1A0000-0000-4000-8000-000000000000}"), 1, 0, enums, interfaces};
    return lib;
}

} // namespace orv::test
