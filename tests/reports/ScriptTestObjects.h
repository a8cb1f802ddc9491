// Small late-bound objects for the report tests: a collection and an
// application-like object that records what scripts hand it.
#pragma once

#include "platform/DispatchImpl.h"
#include "platform/TypeLib.h"
#include "reports/ReportEngine.h"

#include <string>
#include <vector>

namespace orv::test
{

struct ITestApp : IDispatch
{
    static constexpr IID kIid = MakeGuid("{5E1A0001-0000-4000-8000-000000000001}");
    using base_interface = IDispatch;
};

// Items "a", "b", ... as strings; Item(i) is 1-based.
class CTestCollection : public CDispatchImpl<CTestCollection, IDispatch>
{
public:
    explicit CTestCollection(std::vector<std::string> items) : m_items(std::move(items)) {}
    static std::span<const DispatchMember<CTestCollection>> DispatchTable();
    std::vector<std::string> m_items;
};

// Name (property), Items (a collection), Record(text) (method, appends to
// Recorded()), Fail (property that fails with 0x80041388 and a description).
class CTestApp : public CDispatchImpl<CTestApp, ITestApp>
{
public:
    static std::span<const DispatchMember<CTestApp>> DispatchTable();
    std::vector<std::string> recorded;
};

// Report members in front of a CReportEngine, nesting as the program's
// application object does: StartReport(title), EndReport(), Report, Record(text),
// and FailExtraction() as a code extract that could not read its file.
class CTestReportApp : public CDispatchImpl<CTestReportApp, ITestApp>
{
public:
    explicit CTestReportApp(CReportEngine& reportEngine) : engine(reportEngine) {}
    static std::span<const DispatchMember<CTestReportApp>> DispatchTable();
    CReportEngine& engine;
    int nesting = 0;
    ComPtr<IDispatch> writer;
    std::vector<std::string> recorded;
};

// Describes ITestApp's members (those of both applications) and the enum TestConstants (testOne = 1, testBig = 0xF000).
[[nodiscard]] const TypeLibDesc& TestTypeLib();

} // namespace orv::test
