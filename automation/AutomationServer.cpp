// The type library description and the registration of the automation classes.
#include "automation/AutomationServer.h"

#include "automation/AutoInternal.h"
#include "documents/Results.h"
#include "documents/ScanItem.h"
#include "documents/Token.h"
#include "platform/ComRuntime.h"
#include "platform/ErrorInfo.h"
#include "platform/Registry.h"

namespace orv
{
namespace
{

// Name and value pairs of ObjectTypeConstants as the type library publishes them; a value added to
// the enum in AutomationIds.h shows in the library only once it is listed here too.
constexpr EnumValueDesc kObjectTypes[] = {
    {"objtypeTokenSetDocument", objtypeTokenSetDocument},
    {"objtypeScanSetDocument", objtypeScanSetDocument},
    {"objtypeSourceFileDocument", objtypeSourceFileDocument},
    {"objtypeApplication", objtypeApplication},
    {"objtypeDocuments", objtypeDocuments},
    {"objtypeApplicableFileTypes", objtypeApplicableFileTypes},
    {"objtypeToken", objtypeToken},
    {"objtypeTokens", objtypeTokens},
    {"objtypeFileType", objtypeFileType},
    {"objtypeFileTypes", objtypeFileTypes},
    {"objtypeTokenSetReference", objtypeTokenSetReference},
    {"objtypeTokenSetReferences", objtypeTokenSetReferences},
    {"objtypeScanItem", objtypeScanItem},
    {"objtypeScanItems", objtypeScanItems},
    {"objtypeSearchCriteria", objtypeSearchCriteria},
    {"objtypeResult", objtypeResult},
    {"objtypeResults", objtypeResults},
};

constexpr EnumValueDesc kAlertLevels[] = {
    {"alertCritical", alertCritical}, {"alertWarning", alertWarning}, {"alertInformation", alertInformation},
    {"alertIgnore", alertIgnore},     {"alertCount", alertCount},
};

constexpr EnumValueDesc kScanTypes[] = {
    {"scantypeStrict", scantypeStrict},
    {"scantypeSmart", scantypeSmart},
    {"scantypeFast", scantypeFast},
    {"scantypeAll", scantypeAll},
};

// The tag codes are converted to int32_t explicitly; the other codes convert on their own.
constexpr EnumValueDesc kResultCodes[] = {
    {"rescodeFileOpenError", rescodeFileOpenError},
    {"rescodeUnknownFileType", rescodeUnknownFileType},
    {"rescodeTagError", rescodeTagError},
    {"rescodeTagContentChanged", rescodeTagContentChanged},
    {"rescodeRequiresReviewTag", rescodeRequiresReviewTag},
    {"rescodeCriticalMatch", rescodeCriticalMatch},
    {"rescodeWarningMatch", rescodeWarningMatch},
    {"rescodeInformationMatch", rescodeInformationMatch},
    {"rescodeAllMatches", rescodeAllMatches},
    {"rescodeTaggedCriticalMatch", rescodeTaggedCriticalMatch},
    {"rescodeTaggedWarningMatch", rescodeTaggedWarningMatch},
    {"rescodeTaggedInformationMatch", rescodeTaggedInformationMatch},
    {"rescodeAllTaggedMatches", rescodeAllTaggedMatches},
    {"rescodeCheckedTag", int32_t(rescodeCheckedTag)},
    {"rescodeTestedTag", int32_t(rescodeTestedTag)},
    {"rescodeNoIssuesTag", int32_t(rescodeNoIssuesTag)},
    {"rescodeAllIssuesTags", int32_t(rescodeAllIssuesTags)},
    {"rescodeAllTags", int32_t(rescodeAllTags)},
    {"rescodeDefaultFilter", rescodeDefaultFilter},
};

constexpr EnumValueDesc kConsistencyResults[] = {
    {"consistencyOK", consistencyOK},
    {"consistencyBadQuit", consistencyBadQuit},
    {"consistencyBadContinueAnyway", consistencyBadContinueAnyway},
};

// The five enums the type library publishes, each under its name with its table of values.
constexpr EnumDesc kEnums[] = {
    {"ObjectTypeConstants", kObjectTypes},
    {"AlertLevelConstants", kAlertLevels},
    {"ScanTypeConstants", kScanTypes},
    {"ResultCodeConstants", kResultCodes},
    {"ConsistencyCheckResultConstants", kConsistencyResults},
};

// IOrvObject's one described member, a read-only property at DISPID_OBJECTTYPE.
constexpr MemberDesc kObjectMembers[] = {{"ObjectType", DISPID_OBJECTTYPE, dispPropertyGet}};
// IDocument's two read-only properties, FileName at dispatch id 1 and Title at 2.
constexpr MemberDesc kDocumentMembers[] = {{"FileName", 1, dispPropertyGet}, {"Title", 2, dispPropertyGet}};
// Takes a collection interface's members from the member descriptions of CAutoCollection<I>, so
// every collection interface is described by that one class's list.
template <class I> InterfaceDesc CollectionDesc(const char* name)
{
    return {name, I::kIid, MemberDescsOf<CAutoCollection<I>>()};
}

// One registered class; description is null when the default text built by RegistrationOf is
// wanted.
struct SServerClass
{
    const char* name; // ProgID "Orvane.<name>", description "Orvane <name> Class" unless given
    CLSID clsid;
    const char* description;
};

// All 18 classes, registered and unregistered in this order.
constexpr SServerClass kClasses[] = {
    {"Application", CLSID_Application, nullptr},
    {"Documents", CLSID_Documents, nullptr},
    {"TokenSetDocument", CLSID_TokenSetDocument, "Orvane TokenSet Document Class"},
    {"ApplicableFileTypes", CLSID_ApplicableFileTypes, nullptr},
    {"Token", CLSID_Token, nullptr},
    {"Tokens", CLSID_Tokens, nullptr},
    {"FileType", CLSID_FileType, nullptr},
    {"FileTypes", CLSID_FileTypes, nullptr},
    {"ScanSetDocument", CLSID_ScanSetDocument, nullptr},
    {"TokenSetReference", CLSID_TokenSetReference, nullptr},
    {"TokenSetReferences", CLSID_TokenSetReferences, nullptr},
    {"ScanItem", CLSID_ScanItem, nullptr},
    {"ScanItems", CLSID_ScanItems, nullptr},
    {"SearchCriteria", CLSID_SearchCriteria, nullptr},
    {"Result", CLSID_Result, nullptr},
    {"Results", CLSID_Results, nullptr},
    {"SourceFileDocument", CLSID_SourceFileDocument, nullptr},
    {"SourceText", CLSID_SourceText, nullptr},
};

constexpr const char* kServerName = "Orvane";

// For name "Token" with no description: description "Orvane Token Class", version-independent
// ProgID "Orvane.Token", ProgID "Orvane.Token.1", served by a local server.
ClassRegistration RegistrationOf(const SServerClass& server)
{
    ClassRegistration registration;
    registration.clsid = server.clsid;
    registration.description =
        server.description ? server.description : std::string(kServerName) + " " + server.name + " Class";
    registration.versionIndependentProgId = std::string(kServerName) + "." + server.name;
    registration.progId = registration.versionIndependentProgId + ".1";
    registration.localServer = true;
    return registration;
}

std::string AppIdKey()
{
    return "AppID\\" + FormatGuid(APPID_Orvane);
}

} // namespace

// Built once, on the first call: the function-local statics are initialised a single time, and lib
// keeps a reference to interfaces, which lives as long as it does because both are static.
const TypeLibDesc& OrvaneTypeLib()
{
    static const std::vector<InterfaceDesc> interfaces = [] {
        std::vector<InterfaceDesc> all{
            {"IOrvObject", IOrvObject::kIid, kObjectMembers},
            {"IDocument", IDocument::kIid, kDocumentMembers},
            CollectionDesc<IDocuments>("IDocuments"),
            CollectionDesc<IApplicableFileTypes>("IApplicableFileTypes"),
            CollectionDesc<IFileTypes>("IFileTypes"),
            CollectionDesc<ITokens>("ITokens"),
            CollectionDesc<ITokenSetReferences>("ITokenSetReferences"),
            CollectionDesc<IScanItems>("IScanItems"),
            CollectionDesc<IResults>("IResults"),
        };
        // Each Describe call appends its own interfaces, so the library lists them after the base
        // and collection interfaces above, in this order.
        DescribeApplicationInterfaces(all);
        DescribeDocumentInterfaces(all);
        DescribeTokenInterfaces(all);
        DescribeScanItemInterfaces(all);
        DescribeResultInterfaces(all);
        return all;
    }();
    static const TypeLibDesc lib{"Orvane Automation Objects 1.0", LIBID_Orvane, 1, 0, kEnums, interfaces};
    return lib;
}

// Writes the AppID, the executable's mapping to it, each class and finally the type library; the
// first failure ends the run with SELFREG_E_CLASS and leaves the keys already written in place.
HRESULT RegisterAutomationServer(const std::filesystem::path& program)
{
    return CallGuarded(LIBID_Orvane, [&] {
        CRegKey appId;
        if (appId.Create(HKEY_CLASSES_ROOT, AppIdKey()) != ERROR_SUCCESS ||
            appId.SetString("", kServerName) != ERROR_SUCCESS)
            return SELFREG_E_CLASS;
        CRegKey executable;
        // Only the file name is used, so the mapping is the same whichever directory the
        // executable is started from.
        if (executable.Create(HKEY_CLASSES_ROOT, "AppID\\" + program.filename().string()) != ERROR_SUCCESS ||
            executable.SetString("AppID", FormatGuid(APPID_Orvane)) != ERROR_SUCCESS)
            return SELFREG_E_CLASS;
        for (const SServerClass& server : kClasses)
        {
            if (FAILED(RegisterServerClass(RegistrationOf(server))))
                return SELFREG_E_CLASS;
            // Opened, not created: the class key is expected from RegisterServerClass, and if it
            // is absent the run fails instead of making a bare key.
            CRegKey clsid;
            const std::string key = "CLSID\\" + FormatGuid(server.clsid);
            if (clsid.Open(HKEY_CLASSES_ROOT, key) != ERROR_SUCCESS ||
                clsid.SetString("AppID", FormatGuid(APPID_Orvane)) != ERROR_SUCCESS)
                return SELFREG_E_CLASS;
            CRegKey typeLib;
            // A TypeLib subkey under the class key, with the library's GUID as its default value.
            if (typeLib.Create(clsid, "TypeLib") != ERROR_SUCCESS ||
                typeLib.SetString("", FormatGuid(LIBID_Orvane)) != ERROR_SUCCESS)
                return SELFREG_E_CLASS;
        }
        // Reached only when every class registered; a failure here is reported as
        // SELFREG_E_TYPELIB.
        return FAILED(RegisterTypeLib(OrvaneTypeLib())) ? SELFREG_E_TYPELIB : S_OK;
    });
}

// Unlike registration, goes on past failures so as much as possible is removed; a type library
// failure, recorded last, outweighs a class failure in the result.
HRESULT UnregisterAutomationServer(const std::filesystem::path& program)
{
    return CallGuarded(LIBID_Orvane, [&] {
        HRESULT result = S_OK;
        for (const SServerClass& server : kClasses)
            if (FAILED(UnregisterServerClass(RegistrationOf(server))))
                result = SELFREG_E_CLASS;
        CRegKey root;
        // When the AppID root cannot be opened, both AppID subtrees stay; the results of the
        // deletions are not checked.
        if (root.Open(HKEY_CLASSES_ROOT, "AppID") == ERROR_SUCCESS)
        {
            root.DeleteSubKeyTree(FormatGuid(APPID_Orvane));
            root.DeleteSubKeyTree(program.filename().string());
        }
        if (FAILED(UnregisterTypeLib(OrvaneTypeLib())))
            result = SELFREG_E_TYPELIB;
        return result;
    });
}

} // namespace orv
