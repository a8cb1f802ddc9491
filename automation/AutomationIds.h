// The automation object model's identities: type library, AppID, the
// interfaces (late-bound only: their members are the dispatch tables), the
// classes and ObjectTypeConstants.
#pragma once

#include "platform/Dispatch.h"
#include "platform/Guid.h"

#include <cstdint>

namespace orv
{

// The type library's identity: OrvaneTypeLib describes the library under it as version 1.0, and
// RegisterAutomationServer writes it as the default value of each class's TypeLib key.
inline constexpr GUID LIBID_Orvane = MakeGuid("{442462B6-3FFC-11D2-8E1E-D27798000000}");
// RegisterAutomationServer makes "AppID\<this GUID>" with the default value "Orvane", maps the
// executable's file name to it, and sets it as the AppID value of every class in kClasses.
inline constexpr GUID APPID_Orvane = MakeGuid("{442462B1-3FFC-11D2-8E1E-D27798000000}");

// Published in the type library as the enum ObjectTypeConstants through kObjectTypes in
// AutomationServer.cpp, which must list the same names and values; the values run 1 to 17 without
// gaps, and renumbering one changes what an already issued value means to callers.
enum ObjectTypeConstants : int32_t
{
    objtypeTokenSetDocument = 1,
    objtypeScanSetDocument = 2,
    objtypeSourceFileDocument = 3,
    objtypeApplication = 4,
    objtypeDocuments = 5,
    objtypeApplicableFileTypes = 6,
    objtypeToken = 7,
    objtypeTokens = 8,
    objtypeFileType = 9,
    objtypeFileTypes = 10,
    objtypeTokenSetReference = 11,
    objtypeTokenSetReferences = 12,
    objtypeScanItem = 13,
    objtypeScanItems = 14,
    objtypeSearchCriteria = 15,
    objtypeResult = 16,
    objtypeResults = 17,
};

// The dispatch id of ObjectType, the read-only property kObjectMembers gives IOrvObject; it is far
// from the ids 1 and 2 that IDocument's FileName and Title use.
inline constexpr DISPID DISPID_OBJECTTYPE = 3000;

// Declared like the other interfaces here, with its IID as kIid; InterfaceSupportsErrorInfo is its
// only member.
struct ISupportErrorInfo : IUnknown
{
    static constexpr IID kIid = MakeGuid("{DF0B3D60-548F-101B-8E65-08002B2BD119}");
    // S_OK when errors of that interface carry error information.
    virtual HRESULT InterfaceSupportsErrorInfo(const IID& iid) = 0;
};

// The root of the model's automation interfaces, directly or through IDocument; base_interface
// names the parent in the same way the macro below does for the others.
struct IOrvObject : IDispatch
{
    static constexpr IID kIid = MakeGuid("{BD178132-53FE-11D2-8E63-FEBB48000000}");
    using base_interface = IDispatch;
};

// Declares an interface with no virtual members of its own, only its IID and its parent as
// base_interface; callers reach its members late-bound, through the dispatch tables the type
// library describes.
#define ORV_AUTOMATION_INTERFACE(Name, Base, Iid)                                                                      \
    struct Name : Base                                                                                                 \
    {                                                                                                                  \
        static constexpr IID kIid = MakeGuid(Iid);                                                                     \
        using base_interface = Base;                                                                                   \
    }

// Only ITokenSetDocument, IScanSetDocument and ISourceFileDocument derive from IDocument; each of
// the others derives from IOrvObject directly.
ORV_AUTOMATION_INTERFACE(IApplication, IOrvObject, "{FB0C1691-3FFF-11D2-8E1E-D27798000000}");
ORV_AUTOMATION_INTERFACE(IDocuments, IOrvObject, "{FB0C1694-3FFF-11D2-8E1E-D27798000000}");
ORV_AUTOMATION_INTERFACE(IDocument, IOrvObject, "{FB0C1698-3FFF-11D2-8E1E-D27798000000}");
ORV_AUTOMATION_INTERFACE(ITokenSetDocument, IDocument, "{FB0C1696-3FFF-11D2-8E1E-D27798000000}");
ORV_AUTOMATION_INTERFACE(IScanSetDocument, IDocument, "{C87E0402-43B1-11D2-8E2A-FE75D8000000}");
ORV_AUTOMATION_INTERFACE(ISourceFileDocument, IDocument, "{9D4AE6F6-5275-11D2-8E5E-06A463000000}");
ORV_AUTOMATION_INTERFACE(IApplicableFileTypes, IOrvObject, "{FB0C1699-3FFF-11D2-8E1E-D27798000000}");
ORV_AUTOMATION_INTERFACE(IFileTypes, IOrvObject, "{006B81F4-4267-11D2-8E25-340F0A000000}");
ORV_AUTOMATION_INTERFACE(IFileType, IOrvObject, "{006B81F2-4267-11D2-8E25-340F0A000000}");
ORV_AUTOMATION_INTERFACE(ITokens, IOrvObject, "{B460C222-4196-11D2-8E24-3EA2B3000000}");
ORV_AUTOMATION_INTERFACE(IToken, IOrvObject, "{A56E86A4-40CC-11D2-8E20-324300000000}");
ORV_AUTOMATION_INTERFACE(ITokenSetReferences, IOrvObject, "{C87E0406-43B1-11D2-8E2A-FE75D8000000}");
ORV_AUTOMATION_INTERFACE(ITokenSetReference, IOrvObject, "{C87E0404-43B1-11D2-8E2A-FE75D8000000}");
ORV_AUTOMATION_INTERFACE(IScanItems, IOrvObject, "{90855364-43EC-11D2-8E2A-FE75D8000000}");
ORV_AUTOMATION_INTERFACE(IScanItem, IOrvObject, "{90855362-43EC-11D2-8E2A-FE75D8000000}");
ORV_AUTOMATION_INTERFACE(ISearchCriteria, IOrvObject, "{827C98F2-4560-11D2-8E30-D49D84000000}");
ORV_AUTOMATION_INTERFACE(IResults, IOrvObject, "{C281AB24-4713-11D2-8E35-701237000000}");
ORV_AUTOMATION_INTERFACE(IResult, IOrvObject, "{C281AB22-4713-11D2-8E35-701237000000}");

#undef ORV_AUTOMATION_INTERFACE

// Each class identity below appears once in kClasses in AutomationServer.cpp, which registers it
// as a local server with ProgID "Orvane.<name>.1".
inline constexpr CLSID CLSID_Application = MakeGuid("{FB0C1692-3FFF-11D2-8E1E-D27798000000}");
inline constexpr CLSID CLSID_Documents = MakeGuid("{FB0C1695-3FFF-11D2-8E1E-D27798000000}");
// The only class in kClasses with its own description; the others get "Orvane <name> Class".
inline constexpr CLSID CLSID_TokenSetDocument = MakeGuid("{FB0C1697-3FFF-11D2-8E1E-D27798000000}");
inline constexpr CLSID CLSID_ApplicableFileTypes = MakeGuid("{FB0C169A-3FFF-11D2-8E1E-D27798000000}");
inline constexpr CLSID CLSID_Token = MakeGuid("{A56E86A5-40CC-11D2-8E20-324300000000}");
inline constexpr CLSID CLSID_Tokens = MakeGuid("{B460C223-4196-11D2-8E24-3EA2B3000000}");
inline constexpr CLSID CLSID_FileType = MakeGuid("{006B81F3-4267-11D2-8E25-340F0A000000}");
inline constexpr CLSID CLSID_FileTypes = MakeGuid("{006B81F5-4267-11D2-8E25-340F0A000000}");
inline constexpr CLSID CLSID_ScanSetDocument = MakeGuid("{C87E0403-43B1-11D2-8E2A-FE75D8000000}");
inline constexpr CLSID CLSID_TokenSetReference = MakeGuid("{C87E0405-43B1-11D2-8E2A-FE75D8000000}");
inline constexpr CLSID CLSID_TokenSetReferences = MakeGuid("{C87E0407-43B1-11D2-8E2A-FE75D8000000}");
inline constexpr CLSID CLSID_ScanItem = MakeGuid("{90855363-43EC-11D2-8E2A-FE75D8000000}");
inline constexpr CLSID CLSID_ScanItems = MakeGuid("{90855365-43EC-11D2-8E2A-FE75D8000000}");
inline constexpr CLSID CLSID_SearchCriteria = MakeGuid("{827C98F3-4560-11D2-8E30-D49D84000000}");
inline constexpr CLSID CLSID_Result = MakeGuid("{C281AB23-4713-11D2-8E35-701237000000}");
inline constexpr CLSID CLSID_Results = MakeGuid("{C281AB25-4713-11D2-8E35-701237000000}");
// Also has an interface (ISourceFileDocument) and an object type (objtypeSourceFileDocument); the
// class below has neither.
inline constexpr CLSID CLSID_SourceFileDocument = MakeGuid("{9D4AE6F7-5275-11D2-8E5E-06A463000000}");
// Registered by its own script; the type library does not describe it.
inline constexpr CLSID CLSID_SourceText = MakeGuid("{9D4AE6F3-5275-11D2-8E5E-06A463000000}");

} // namespace orv
