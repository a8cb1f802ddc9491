// The component runtime: identity and counting, error information, Variant
// coercion, table-driven late binding, factories, ProgIDs, categories and
// modules loaded by CLSID.
#include "platform/ComRuntime.h"
#include "platform/ComPtr.h"
#include "platform/ComponentCategories.h"
#include "platform/DispatchImpl.h"
#include "platform/ErrorInfo.h"
#include "platform/Registry.h"
#include "platform/TypeLib.h"
#include "platform/Variant.h"
#include "tests/platform/module/TestModule.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <thread>

namespace orv
{
namespace
{

TEST(Guid, ParsesAndFormatsTheRegistryForm)
{
    // MakeGuid is constexpr, so the braced lowercase text becomes a GUID at compile time.
    // FormatGuid gives it back with braces and upper-case hex.
    constexpr GUID g = MakeGuid("{fb0c1692-3fff-11d2-8e1e-d27798000000}");
    EXPECT_EQ(g.Data1, 0xFB0C1692u);
    EXPECT_EQ(g.Data4[7], 0x00);
    EXPECT_EQ(FormatGuid(g), "{FB0C1692-3FFF-11D2-8E1E-D27798000000}");
    // ParseGuid also accepts the text without braces.
    EXPECT_EQ(ParseGuid("FB0C1692-3FFF-11D2-8E1E-D27798000000"), g);
    // Rejected forms: empty text, a missing closing brace, a wrong separator, a non-hex digit, and
    // a hyphen in the wrong place. The failure shows as a false result, not an exception.
    for (const char* bad : {"", "{FB0C1692-3FFF-11D2-8E1E-D27798000000", "{FB0C1692+3FFF-11D2-8E1E-D27798000000}",
                            "{FB0C1692-3FFF-11D2-8E1E-D2779800000G}", "{FB0C16923-FFF-11D2-8E1E-D27798000000}"})
        EXPECT_FALSE(ParseGuid(bad)) << bad;
}

TEST(HResult, ProgramErrorsAndNames)
{
    // 5005 is 0x138D, which sits in the low word under 0x8004. HResultName falls back to that hex
    // form for codes it has no name for.
    EXPECT_EQ(static_cast<uint32_t>(MakeItfError(5005)), 0x8004138Du);
    // Win32 error 5 is access denied, so its HRESULT equals E_ACCESSDENIED.
    EXPECT_EQ(HRESULT_FROM_WIN32(5), E_ACCESSDENIED);
    EXPECT_STREQ(HResultName(E_POINTER), "E_POINTER");
    EXPECT_STREQ(HResultName(MakeItfError(5005)), "0x8004138D");
    EXPECT_TRUE(FAILED(E_FAIL));
    // S_FALSE is a success code even though it is not S_OK.
    EXPECT_TRUE(SUCCEEDED(S_FALSE));
}

struct IAlpha : IUnknown
{
    static constexpr IID kIid = MakeGuid("{A0000000-0000-0000-0000-000000000001}");
    virtual int Alpha() = 0;
};

struct IBeta : IAlpha
{
    static constexpr IID kIid = MakeGuid("{A0000000-0000-0000-0000-000000000002}");
    using base_interface = IAlpha;
    virtual int Beta() = 0;
};

struct IGamma : IUnknown
{
    static constexpr IID kIid = MakeGuid("{A0000000-0000-0000-0000-000000000003}");
};

// Implements IBeta (and so IAlpha) and IGamma. Reference counting comes from CComObjectImpl.
class CBoth final : public CComObjectImpl<IBeta, IGamma>
{
public:
    explicit CBoth(int* destroyed) : m_destroyed(destroyed) {}
    // Counts its destruction through the caller's int, so the test can see when the last reference
    // goes.
    ~CBoth() override { ++*m_destroyed; }
    int Alpha() override { return 1; }
    int Beta() override { return 2; }

private:
    // Not owned; points at the test's counter.
    int* m_destroyed;
};

TEST(ComObject, AnswersItsInterfacesAndTheirBasesWithOneIdentity)
{
    int destroyed = 0;
    {
        ComPtr<IBeta> beta = MakeComObject<CBoth>(&destroyed);
        ComPtr<IAlpha> alpha = beta.As<IAlpha>();
        ComPtr<IGamma> gamma = beta.As<IGamma>();
        ASSERT_TRUE(alpha && gamma);
        EXPECT_EQ(alpha->Alpha(), 1);
        // Interfaces reached through different bases must compare as one object.
        EXPECT_TRUE(IsSameObject(alpha.Get(), gamma.Get()));
        EXPECT_FALSE(beta.As<IDispatch>());
        // Seeded non-null, so the test can see that a failing QueryInterface clears the out
        // pointer.
        void* out = reinterpret_cast<void*>(1);
        EXPECT_EQ(beta->QueryInterface(IDispatch::kIid, &out), E_NOINTERFACE);
        EXPECT_EQ(out, nullptr);
        // A null out pointer is rejected with E_POINTER, not written through.
        EXPECT_EQ(beta->QueryInterface(IUnknown::kIid, nullptr), E_POINTER);
        EXPECT_EQ(destroyed, 0);
    }
    // The three ComPtrs leave scope together, and only the last release destroys the object.
    EXPECT_EQ(destroyed, 1);
}

TEST(ErrorInfo, IsPerThreadAndTakenOnce)
{
    constexpr GUID source = MakeGuid("{B0000000-0000-0000-0000-000000000001}");
    EXPECT_EQ(ReportError(E_FAIL, "broken", source), E_FAIL);
    // Error information is per thread: a fresh thread sees none of what this thread reported.
    std::thread([] { EXPECT_FALSE(GetErrorInfo()); }).join();
    auto info = GetErrorInfo();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->description, "broken");
    EXPECT_EQ(info->source, source);
    // GetErrorInfo hands the record over once; a second call finds nothing.
    EXPECT_FALSE(GetErrorInfo());
}

TEST(ErrorInfo, ExceptionsBecomeHResultsAtTheBoundary)
{
    constexpr GUID source = MakeGuid("{B0000000-0000-0000-0000-000000000002}");
    const struct
    {
        // Body run inside CallGuarded; it either throws or returns a code.
        std::function<HRESULT()> body;
        HRESULT expected;
        const char* description; // null: no error information
    } cases[] = {
        {[]() -> HRESULT { throw CComError(MakeItfError(1003), "Document is read only - can't modify"); },
         MakeItfError(1003), "Document is read only - can't modify"},
        {[]() -> HRESULT { throw std::bad_alloc(); }, E_OUTOFMEMORY, nullptr},
        {[]() -> HRESULT { throw CFileException("/x", "cannot open"); }, STG_E_ACCESSDENIED, "/x: cannot open"},
        {[]() -> HRESULT { throw 42; }, E_UNEXPECTED, nullptr},
        {[] { return S_FALSE; }, S_FALSE, nullptr},
    };
    for (const auto& c : cases)
    {
        // Cleared first, so each case's check sees only what that body left.
        ClearErrorInfo();
        // Each exception becomes an HRESULT. CComError keeps its code and text. bad_alloc becomes
        // E_OUTOFMEMORY with no text. CFileException becomes STG_E_ACCESSDENIED, with path and
        // message joined. Anything else becomes E_UNEXPECTED. A plain return passes through with
        // no error information.
        EXPECT_EQ(CallGuarded(source, c.body), c.expected);
        auto info = GetErrorInfo();
        EXPECT_EQ(bool(info), c.description != nullptr);
        if (info && c.description)
        {
            EXPECT_EQ(info->description, c.description);
        }
    }
}

TEST(Variant, CoercesLikeAutomation)
{
    struct Case
    {
        Variant value;
        // Expected result of ToInt32.
        HRESULT intResult;
        // Checked only when the conversion succeeds.
        int32_t asInt;
        const char* asString; // null: conversion fails
    };
    // true converts to -1, the automation form of True. String conversion keeps the original text,
    // so " 12 " stays padded while its integer form is 12. 3e10 is above the int32 maximum of
    // 2147483647, so it gives DISP_E_OVERFLOW.
    const Case cases[] = {
        {Variant(), S_OK, 0, ""},
        {Variant(true), S_OK, -1, "True"},
        {Variant(int32_t(-7)), S_OK, -7, "-7"},
        {Variant(2.5), S_OK, 2, "2.5"}, // half to even
        {Variant(3.5), S_OK, 4, "3.5"},
        {Variant(" 12 "), S_OK, 12, " 12 "},
        {Variant("1e3"), S_OK, 1000, "1e3"},
        {Variant("twelve"), DISP_E_TYPEMISMATCH, 0, "twelve"},
        {Variant(""), DISP_E_TYPEMISMATCH, 0, ""},
        {Variant(3e10), DISP_E_OVERFLOW, 0, "30000000000"},
        {Variant::Null(), DISP_E_TYPEMISMATCH, 0, nullptr},
    };
    for (const auto& c : cases)
    {
        int32_t i = 0;
        std::string s;
        EXPECT_EQ(c.value.ToInt32(i), c.intResult) << c.asString;
        if (SUCCEEDED(c.intResult))
        {
            EXPECT_EQ(i, c.asInt);
        }
        EXPECT_EQ(SUCCEEDED(c.value.ToString(s)), c.asString != nullptr);
        if (c.asString)
        {
            EXPECT_EQ(s, c.asString);
        }
    }
    bool b = false;
    // ToBool accepts "false" and "TRUE" in any case, and numeric text, where "0.0" is false.
    EXPECT_EQ(Variant("false").ToBool(b), S_OK);
    EXPECT_FALSE(b);
    EXPECT_EQ(Variant("TRUE").ToBool(b), S_OK);
    EXPECT_TRUE(b);
    EXPECT_EQ(Variant("0.0").ToBool(b), S_OK);
    EXPECT_FALSE(b);
    Variant changed;
    // ChangeType parses the text "7" into a double equal to 7.0.
    EXPECT_EQ(Variant("7").ChangeType(vtDouble, changed), S_OK);
    EXPECT_EQ(changed, Variant(7.0));
}

// An automation class written the table way.
struct ISample : IDispatch
{
    static constexpr IID kIid = MakeGuid("{C0000000-0000-0000-0000-000000000001}");
    using base_interface = IDispatch;
};

// Late binding comes from CDispatchImpl reading the static DispatchTable, so adding a member means
// adding a table row.
class CSample final : public CDispatchImpl<CSample, ISample>
{
public:
    static std::span<const DispatchMember<CSample>> DispatchTable();
    // Backing value for the Name property; the get and put rows read and write it.
    std::string name = "start";
};

constexpr GUID kSampleSource = MakeGuid("{C0000000-0000-0000-0000-000000000002}");

// Rows give name, DISPID, member kind, two argument counts and a handler. Add takes one or two
// arguments: CallErrors shows zero and three are refused. Two rows can share a name and DISPID
// when their kinds differ, as Name's get and put do.
const DispatchMember<CSample> kSampleTable[] = {
    {"Name", 1, dispPropertyGet, 0, 0,
     [](CSample& self, std::vector<Variant>&, Variant& result) {
         result = self.name;
         return S_OK;
     }},
    {"Name", 1, dispPropertyPut, 1, 1,
     [](CSample& self, std::vector<Variant>& args, Variant&) {
         self.name = ArgString(args, 0);
         return S_OK;
     }},
    {"Add", 100, dispMethod, 1, 2,
     [](CSample&, std::vector<Variant>& args, Variant& result) {
         // Arguments are coerced, so the text "40" plus 2 gives 42. With one argument the second
         // defaults to 1, so 1 gives 2.
         result = ArgInt32(args, 0) + (HasArg(args, 1) ? ArgInt32(args, 1) : 1);
         return S_OK;
     }},
    {"Fail", 101, dispMethod, 0, 0,
     [](CSample&, std::vector<Variant>&, Variant&) {
         // ReportError leaves error information and returns the code, which Invoke then turns into
         // exception details.
         return ReportError(MakeItfError(1004), "Invalid bookmark index", kSampleSource);
     }},
};

std::span<const DispatchMember<CSample>> CSample::DispatchTable()
{
    return kSampleTable;
}

TEST(Dispatch, TableDrivenMembersBindByNameAndKind)
{
    ComPtr<IDispatch> object = MakeComObject<CSample>().As<IDispatch>();
    ASSERT_TRUE(object);
    DISPID id = 0;
    // Name lookup ignores case, and an unknown name gives DISP_E_UNKNOWNNAME.
    EXPECT_EQ(object->GetIDsOfNames("nAmE", id), S_OK);
    EXPECT_EQ(id, 1);
    EXPECT_EQ(object->GetIDsOfNames("Nope", id), DISP_E_UNKNOWNNAME);

    std::vector<Variant> args{Variant("changed")};
    Variant result;
    EXPECT_EQ(object->Invoke(1, DISPATCH_PROPERTYPUT, args, nullptr, nullptr), S_OK);
    std::vector<Variant> none;
    // A get may be asked for as method-or-get together; the property-get row answers it.
    EXPECT_EQ(object->Invoke(1, DISPATCH_METHOD | DISPATCH_PROPERTYGET, none, &result, nullptr), S_OK);
    EXPECT_EQ(result, Variant("changed"));

    std::vector<Variant> sum{Variant("40"), Variant(int32_t(2))};
    EXPECT_EQ(object->Invoke(100, DISPATCH_METHOD, sum, &result, nullptr), S_OK);
    EXPECT_EQ(result, Variant(int32_t(42)));
    std::vector<Variant> one{Variant(int32_t(1))};
    EXPECT_EQ(object->Invoke(100, DISPATCH_METHOD, one, &result, nullptr), S_OK);
    EXPECT_EQ(result, Variant(int32_t(2)));
}

TEST(Dispatch, CallErrors)
{
    ComPtr<IDispatch> object = MakeComObject<CSample>().As<IDispatch>();
    std::vector<Variant> none, three{Variant(1), Variant(2), Variant(3)}, word{Variant("x")};
    Variant result;
    // An unknown DISPID and a known DISPID asked as the wrong kind both give
    // DISP_E_MEMBERNOTFOUND. An argument count outside the row's range gives DISP_E_BADPARAMCOUNT.
    EXPECT_EQ(object->Invoke(7, DISPATCH_METHOD, none, &result, nullptr), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(object->Invoke(100, DISPATCH_PROPERTYPUT, word, &result, nullptr), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(object->Invoke(100, DISPATCH_METHOD, none, &result, nullptr), DISP_E_BADPARAMCOUNT);
    EXPECT_EQ(object->Invoke(100, DISPATCH_METHOD, three, &result, nullptr), DISP_E_BADPARAMCOUNT);
    ExcepInfo excep;
    // "x" cannot coerce to an integer. With an ExcepInfo supplied, Invoke returns DISP_E_EXCEPTION
    // and puts the real code in scode. The source is the interface IID, since no other source was
    // reported.
    EXPECT_EQ(object->Invoke(100, DISPATCH_METHOD, word, &result, &excep), DISP_E_EXCEPTION);
    EXPECT_EQ(excep.scode, DISP_E_TYPEMISMATCH);
    EXPECT_EQ(excep.source, ISample::kIid);

    EXPECT_EQ(object->Invoke(101, DISPATCH_METHOD, none, &result, &excep), DISP_E_EXCEPTION);
    EXPECT_EQ(excep.scode, MakeItfError(1004));
    EXPECT_EQ(excep.description, "Invalid bookmark index");
    EXPECT_EQ(excep.source, kSampleSource);
    // Without an ExcepInfo, Invoke returns the handler's own code directly.
    EXPECT_EQ(object->Invoke(101, DISPATCH_METHOD, none, &result, nullptr), MakeItfError(1004));
}

// Module lock shared by the factory below; its count decides CanUnloadNow.
CModuleLock g_localModule;

TEST(ClassFactory, LocalRegistrationCreatesAndLocksTheModule)
{
    constexpr CLSID clsid = MakeGuid("{D0000000-0000-0000-0000-000000000001}");
    ComPtr<IUnknown> object;
    // Before registration the CLSID is unknown.
    EXPECT_EQ(CoCreateInstance(clsid, nullptr, IUnknown::kIid, object.ReleaseAndGetVoidAddress()), REGDB_E_CLASSNOTREG);

    auto factory = MakeComObject<CClassFactory>(&CreateComInstance<CSample>, g_localModule);
    uint32_t cookie = 0;
    ASSERT_EQ(CoRegisterClassObject(clsid, factory.Get(), cookie), S_OK);
    ComPtr<ISample> sample;
    EXPECT_EQ(CoCreateInstance(clsid, sample), S_OK);
    EXPECT_TRUE(sample);
    // Passing an outer object asks for aggregation, which this factory refuses.
    EXPECT_EQ(CoCreateInstance(clsid, sample.Get(), IUnknown::kIid, object.ReleaseAndGetVoidAddress()),
              CLASS_E_NOAGGREGATION);
    // The factory creates CSample but fails the call because the object lacks the asked interface.
    EXPECT_EQ(CoCreateInstance(clsid, nullptr, IGamma::kIid, object.ReleaseAndGetVoidAddress()), E_NOINTERFACE);

    EXPECT_EQ(factory->LockServer(true), S_OK);
    // LockServer(true) holds the module loaded until a matching LockServer(false).
    EXPECT_EQ(g_localModule.CanUnloadNow(), S_FALSE);
    EXPECT_EQ(factory->LockServer(false), S_OK);
    EXPECT_EQ(g_localModule.CanUnloadNow(), S_OK);

    EXPECT_EQ(CoRevokeClassObject(cookie), S_OK);
    // A cookie can be revoked only once; after that the class is gone again.
    EXPECT_EQ(CoRevokeClassObject(cookie), E_INVALIDARG);
    EXPECT_EQ(CoCreateInstance(clsid, sample), REGDB_E_CLASSNOTREG);
}

TEST(ProgId, ResolvesVersionedIndependentAndGuidTexts)
{
    ClassRegistration r;
    r.clsid = MakeGuid("{D0000000-0000-0000-0000-000000000002}");
    r.description = "Orvane Token Class";
    r.progId = "Orvane.Token.1";
    r.versionIndependentProgId = "Orvane.Token";
    ASSERT_EQ(RegisterServerClass(r), S_OK);
    CLSID clsid;
    // A ProgID resolves three ways: the version-independent name through its CurVer key, the
    // versioned name in any case, and the braced CLSID text itself.
    for (const char* text : {"Orvane.Token", "orvane.token.1", "{D0000000-0000-0000-0000-000000000002}"})
    {
        EXPECT_EQ(CLSIDFromProgID(text, clsid), S_OK) << text;
        EXPECT_EQ(clsid, r.clsid);
    }
    CRegKey key;
    std::string value;
    ASSERT_EQ(key.Open(HKEY_CLASSES_ROOT, "Orvane.Token\\CurVer"), ERROR_SUCCESS);
    EXPECT_EQ(key.QueryString("", value), ERROR_SUCCESS);
    EXPECT_EQ(value, "Orvane.Token.1");
    EXPECT_EQ(key.Open(HKEY_CLASSES_ROOT, "CLSID\\{D0000000-0000-0000-0000-000000000002}\\Programmable"),
              ERROR_SUCCESS);

    EXPECT_EQ(UnregisterServerClass(r), S_OK);
    EXPECT_EQ(CLSIDFromProgID("Orvane.Token", clsid), CO_E_CLASSSTRING);
    // Unregistering removes the whole CLSID key, not just the ProgID entries.
    EXPECT_EQ(key.Open(HKEY_CLASSES_ROOT, "CLSID\\{D0000000-0000-0000-0000-000000000002}"), ERROR_FILE_NOT_FOUND);
}

TEST(ProgId, ACurVerCycleEnds)
{
    // A and B name each other as current version. The lookup must give up with CO_E_CLASSSTRING,
    // not follow the loop forever.
    ImportRegText("REGEDIT4\n[HKEY_CLASSES_ROOT\\A\\CurVer]\n@=\"B\"\n[HKEY_CLASSES_ROOT\\B\\CurVer]\n@=\"A\"\n",
                  "cycle");
    CLSID clsid;
    EXPECT_EQ(CLSIDFromProgID("A", clsid), CO_E_CLASSSTRING);
}

TEST(ComponentCategories, ClassesAreFoundByCategory)
{
    constexpr CATID scanItems = MakeGuid("{E0000000-0000-0000-0000-000000000001}");
    constexpr CATID other = MakeGuid("{E0000000-0000-0000-0000-000000000002}");
    constexpr CLSID file = MakeGuid("{E1000000-0000-0000-0000-000000000002}");
    constexpr CLSID folder = MakeGuid("{E1000000-0000-0000-0000-000000000001}");
    ASSERT_EQ(RegisterCategory(scanItems, "Orvane Scan Items"), S_OK);
    EXPECT_EQ(CategoryDescription(scanItems), "Orvane Scan Items");
    ASSERT_EQ(RegisterClassImplCategories(file, {scanItems}), S_OK);
    ASSERT_EQ(RegisterClassImplCategories(folder, {scanItems, other}), S_OK);
    // Folder comes first though file was registered first; folder's CLSID is the smaller one.
    EXPECT_EQ(EnumClassesOfCategory(scanItems), (std::vector<CLSID>{folder, file}));
    EXPECT_EQ(EnumClassesOfCategory(other), std::vector<CLSID>{folder});
    // Removing one category leaves the class's other category in place.
    ASSERT_EQ(UnregisterClassImplCategories(folder, {scanItems}), S_OK);
    EXPECT_EQ(EnumClassesOfCategory(scanItems), std::vector<CLSID>{file});
    EXPECT_EQ(UnregisterCategory(scanItems), S_OK);
    // An unregistered category has an empty description.
    EXPECT_EQ(CategoryDescription(scanItems), "");
}

constexpr EnumValueDesc kAlertValues[] = {{"alertCritical", 0}, {"alertWarning", 1}};
constexpr EnumDesc kEnums[] = {{"AlertLevelConstants", kAlertValues}};
constexpr MemberDesc kTokenMembers[] = {{"Name", 1, dispPropertyGet}};
constexpr InterfaceDesc kInterfaces[] = {{"IToken", MakeGuid("{A56E86A4-40CC-11D2-8E20-324300000000}"), kTokenMembers}};
// Version 1.0 from the major and minor numbers becomes the "1.0" key written by RegisterTypeLib.
constexpr TypeLibDesc kLib{"Sample Objects 1.0", MakeGuid("{F0000000-0000-0000-0000-000000000001}"), 1, 0, kEnums,
                           kInterfaces};

TEST(TypeLib, StaticTablesAnswerLookupsAndRegister)
{
    // Enum names are matched without regard to case, and a missing name gives an empty result.
    EXPECT_EQ(FindEnumValue(kLib, "ALERTWARNING"), 1);
    EXPECT_FALSE(FindEnumValue(kLib, "alertNone"));
    ASSERT_NE(FindInterface(kLib, kInterfaces[0].iid), nullptr);
    EXPECT_EQ(FindInterface(kLib, GUID_NULL), nullptr);
    ASSERT_EQ(RegisterTypeLib(kLib), S_OK);
    CRegKey key;
    std::string name;
    ASSERT_EQ(key.Open(HKEY_CLASSES_ROOT, "TypeLib\\{F0000000-0000-0000-0000-000000000001}\\1.0"), ERROR_SUCCESS);
    EXPECT_EQ(key.QueryString("", name), ERROR_SUCCESS);
    EXPECT_EQ(name, "Sample Objects 1.0");
    EXPECT_EQ(UnregisterTypeLib(kLib), S_OK);
    EXPECT_EQ(key.Open(HKEY_CLASSES_ROOT, "TypeLib\\{F0000000-0000-0000-0000-000000000001}"), ERROR_FILE_NOT_FOUND);
}

TEST(Module, RegistersItselfAndIsCreatedByClsid)
{
    using test::CLSID_TestCounter;
    // Registering the module also publishes its ProgID and its category membership, which the next
    // checks read back.
    ASSERT_EQ(RegisterModule(ORVANE_TEST_MODULE), S_OK);
    CLSID clsid;
    ASSERT_EQ(CLSIDFromProgID(test::kTestCounterProgId, clsid), S_OK);
    EXPECT_EQ(clsid, CLSID_TestCounter);
    EXPECT_EQ(EnumClassesOfCategory(test::CATID_TestCounters), std::vector<CLSID>{CLSID_TestCounter});

    ComPtr<test::ICounter> counter;
    ASSERT_EQ(CoCreateInstance(CLSID_TestCounter, counter), S_OK);
    EXPECT_EQ(counter->Next(), 1);
    EXPECT_EQ(counter->Next(), 2);

    // A live object keeps the module loaded; after release it may unload.
    CoFreeUnusedLibraries();
    // The counter still gives 3 after CoFreeUnusedLibraries, so a live object survives the sweep.
    EXPECT_EQ(counter->Next(), 3);
    counter.Reset();
    CoFreeUnusedLibraries();
    ASSERT_EQ(CoCreateInstance(CLSID_TestCounter, counter), S_OK);
    // A new object created after the release starts counting from 1 again.
    EXPECT_EQ(counter->Next(), 1);
    counter.Reset();

    ASSERT_EQ(UnregisterModule(ORVANE_TEST_MODULE), S_OK);
    // After unregistering, the CLSID no longer resolves.
    EXPECT_EQ(CoCreateInstance(CLSID_TestCounter, counter), REGDB_E_CLASSNOTREG);
}

TEST(Module, BadModulesFailWithErrorInformation)
{
    test::TempDir dir;
    // A missing file and a file that is not a library both give CO_E_DLLNOTFOUND. For the second,
    // the error information names the file.
    EXPECT_EQ(RegisterModule(dir / "missing.so"), CO_E_DLLNOTFOUND);
    const auto notALibrary = dir.Write("fake.so", "not an ELF file");
    ClearErrorInfo();
    EXPECT_EQ(RegisterModule(notALibrary), CO_E_DLLNOTFOUND);
    auto info = GetErrorInfo();
    ASSERT_TRUE(info);
    EXPECT_NE(info->description.find("fake.so"), std::string::npos);

    constexpr CLSID clsid = MakeGuid("{D0000000-0000-0000-0000-000000000003}");
    ImportRegText("REGEDIT4\n[HKEY_CLASSES_ROOT\\CLSID\\" + FormatGuid(clsid) + "\\InprocServer32]\n@=\"" +
                      notALibrary.string() + "\"\n",
                  "test");
    ComPtr<IUnknown> object;
    // Creation through a registry entry whose InprocServer32 points at a non-library fails the
    // same way as RegisterModule.
    EXPECT_EQ(CoCreateInstance(clsid, object), CO_E_DLLNOTFOUND);
    // A library without the entry points (this very test library's dependency).
    const auto platform = ModulePathOf(reinterpret_cast<const void*>(&FormatGuid));
    EXPECT_EQ(RegisterModule(platform), CO_E_ERRORINDLL);
}

} // namespace
} // namespace orv
