// The automation server's registration in the hive and its type library description.
#include "automation/AutomationIds.h"
#include "automation/AutomationServer.h"

#include "app/Application.h"
#include "platform/ComRuntime.h"
#include "platform/Registry.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace orv
{
namespace
{

// Reads a string value under HKEY_CLASSES_ROOT, where an empty name reads the key's default value.
// The "<missing>" marker is returned when the key cannot be opened.
std::string ClassesValue(const std::string& key, std::string_view name = "")
{
    CRegKey k;
    std::string value = "<missing>";
    if (k.Open(HKEY_CLASSES_ROOT, key) == ERROR_SUCCESS)
        (void)k.QueryString(name, value);
    return value;
}

TEST(RegistrationTest, ClassesProgIdsAndAppIdAreRegistered)
{
    // The path is only written into the registration; it is never run.
    ASSERT_EQ(RegisterAutomationServer("/opt/orvane/bin/orvane"), S_OK);
    const struct
    {
        const char* progId;
        CLSID clsid;
        const char* description;
    } cases[] = {
        {"Orvane.Application", CLSID_Application, "Orvane Application Class"},
        {"Orvane.TokenSetDocument", CLSID_TokenSetDocument, "Orvane TokenSet Document Class"},
        {"Orvane.ScanSetDocument", CLSID_ScanSetDocument, "Orvane ScanSetDocument Class"},
        {"Orvane.Result", CLSID_Result, "Orvane Result Class"},
        {"Orvane.SourceText", CLSID_SourceText, "Orvane SourceText Class"},
    };
    for (const auto& c : cases)
    {
        CLSID clsid;
        EXPECT_EQ(CLSIDFromProgID(c.progId, clsid), S_OK) << c.progId;
        EXPECT_EQ(clsid, c.clsid) << c.progId;
        // The versioned ProgID with ".1" also resolves, and CurVer names it.
        EXPECT_EQ(CLSIDFromProgID(std::string(c.progId) + ".1", clsid), S_OK) << c.progId;
        EXPECT_EQ(ClassesValue(std::string(c.progId), ""), c.description);
        EXPECT_EQ(ClassesValue(std::string(c.progId) + "\\CurVer"), std::string(c.progId) + ".1");
        const std::string key = "CLSID\\" + FormatGuid(c.clsid);
        EXPECT_EQ(ClassesValue(key), c.description);
        EXPECT_EQ(ClassesValue(key, "AppID"), FormatGuid(APPID_Orvane));
        EXPECT_EQ(ClassesValue(key + "\\TypeLib"), FormatGuid(LIBID_Orvane));
        // For LocalServer32 the test only requires that the key exists; its value is not compared.
        EXPECT_NE(ClassesValue(key + "\\LocalServer32"), "<missing>");
    }
    EXPECT_EQ(ClassesValue("AppID\\" + FormatGuid(APPID_Orvane)), "Orvane");
    EXPECT_EQ(ClassesValue("AppID\\orvane", "AppID"), FormatGuid(APPID_Orvane));
    EXPECT_EQ(ClassesValue("TypeLib\\" + FormatGuid(LIBID_Orvane) + "\\1.0"), "Orvane Automation Objects 1.0");

    // After unregistering, CLSID_Token, which is not in the table above, is gone too, along with
    // the AppID and the type library entries.
    ASSERT_EQ(UnregisterAutomationServer("/opt/orvane/bin/orvane"), S_OK);
    CLSID clsid;
    EXPECT_NE(CLSIDFromProgID("Orvane.Application", clsid), S_OK);
    EXPECT_EQ(ClassesValue("CLSID\\" + FormatGuid(CLSID_Token)), "<missing>");
    EXPECT_EQ(ClassesValue("AppID\\" + FormatGuid(APPID_Orvane)), "<missing>");
    EXPECT_EQ(ClassesValue("TypeLib\\" + FormatGuid(LIBID_Orvane) + "\\1.0"), "<missing>");
}

TEST(RegistrationTest, ProgramSwitchesRegisterAndUnregisterAndEnd)
{
    test::TempDir dir;
    // Each run uses a fresh application with the given switches and returns how InitInstance
    // ended.
    const auto run = [&](std::vector<std::string> arguments) {
        CApplication app;
        SAppStartup startup;
        startup.programPath = dir / "orvane";
        startup.arguments = std::move(arguments);
        return app.InitInstance(startup);
    };
    CLSID clsid;
    // "/RegServer" and "-unregserver" are both recognised, so either prefix and either letter case
    // work.
    EXPECT_EQ(run({"/RegServer"}), StartOutcome::endedOk);
    EXPECT_EQ(CLSIDFromProgID("Orvane.Token", clsid), S_OK);
    EXPECT_EQ(run({"-unregserver"}), StartOutcome::endedOk);
    EXPECT_NE(CLSIDFromProgID("Orvane.Token", clsid), S_OK);
    // An ordinary start registers before it fails for want of the line editor.
    EXPECT_EQ(run({}), StartOutcome::failed);
    EXPECT_EQ(CLSIDFromProgID("Orvane.Token", clsid), S_OK);
}

TEST(TypeLibraryTest, EnumerationsAndInterfacesAreDescribed)
{
    const TypeLibDesc& lib = OrvaneTypeLib();
    const struct
    {
        const char* name;
        int32_t value;
    } values[] = {
        {"objtypeResults", 17},
        {"alertInformation", 2},
        {"alertCount", 4},
        {"scantypeAll", 7},
        {"rescodeRequiresReviewTag", 0x100},
        {"rescodeAllTags", 0xE000100},
        {"rescodeDefaultFilter", 0xFFFF},
        {"consistencyBadContinueAnyway", 2},
    };
    for (const auto& v : values)
        EXPECT_EQ(FindEnumValue(lib, v.name), v.value) << v.name;

    // Every listed interface must be described; ASSERT stops at the first one missing, since
    // dispids below dereferences the lookup.
    const IID all[] = {IOrvObject::kIid,
                       IApplication::kIid,
                       IDocuments::kIid,
                       IDocument::kIid,
                       ITokenSetDocument::kIid,
                       IScanSetDocument::kIid,
                       ISourceFileDocument::kIid,
                       IApplicableFileTypes::kIid,
                       IFileTypes::kIid,
                       IFileType::kIid,
                       ITokens::kIid,
                       IToken::kIid,
                       ITokenSetReferences::kIid,
                       ITokenSetReference::kIid,
                       IScanItems::kIid,
                       IScanItem::kIid,
                       ISearchCriteria::kIid,
                       IResults::kIid,
                       IResult::kIid};
    for (const IID& iid : all)
        ASSERT_NE(FindInterface(lib, iid), nullptr) << FormatGuid(iid);

    // Collects the name and dispatch id of each member of one interface, in library order.
    const auto dispids = [&](const IID& iid) {
        std::vector<std::pair<std::string, DISPID>> members;
        for (const auto& m : FindInterface(lib, iid)->members)
            members.emplace_back(m.name, m.id);
        return members;
    };
    const auto item = dispids(IScanItem::kIid);
    // Id 10 must stay unused in IScanItem while AnyErrors holds 11.
    EXPECT_TRUE(std::none_of(item.begin(), item.end(), [](const auto& m) { return m.second == 10; }));
    const auto has = [](const auto& members, const std::string& name, DISPID id) {
        return std::find(members.begin(), members.end(), std::make_pair(name, id)) != members.end();
    };
    EXPECT_TRUE(has(item, "AnyErrors", 11));
    EXPECT_TRUE(has(item, "ObjectType", 3000));
    // -4 is the standard dispatch id for _NewEnum, which late-bound callers use to enumerate a
    // collection.
    EXPECT_TRUE(has(dispids(IResults::kIid), "_NewEnum", -4));
    EXPECT_TRUE(has(dispids(IResults::kIid), "ItemName", 5));
    EXPECT_TRUE(has(dispids(IApplicableFileTypes::kIid), "Item", 3));
    EXPECT_TRUE(has(dispids(IScanSetDocument::kIid), "Items", 0));
    EXPECT_TRUE(has(dispids(IApplication::kIid), "EndReport", 102));
    EXPECT_TRUE(has(dispids(IToken::kIid), "IsApplicableToAllFileTypes", 15));
    EXPECT_TRUE(has(dispids(IResult::kIid), "GetCodeExtract", 100));
}

} // namespace
} // namespace orv
