// The member tables of the model's collections.
#pragma once

#include "automation/AutoCollection.h"

namespace orv
{

// Each use specializes SCollectionTraits with an object type and CLSID, and declares Rows; every
// interface named below needs its own Rows definition further down.
#define ORV_COLLECTION_TRAITS(I, Type, Clsid)                                                                          \
    template <> struct SCollectionTraits<I>                                                                            \
    {                                                                                                                  \
        static constexpr ObjectTypeConstants kObjectType = Type;                                                       \
        static constexpr const CLSID& kClsid = Clsid;                                                                  \
        template <class Self> static std::vector<DispatchMember<Self>> Rows();                                         \
    }

// Seven collection kinds. CAutoCollection takes its ObjectType and error source from these
// specializations.
ORV_COLLECTION_TRAITS(IDocuments, objtypeDocuments, CLSID_Documents);
ORV_COLLECTION_TRAITS(IFileTypes, objtypeFileTypes, CLSID_FileTypes);
ORV_COLLECTION_TRAITS(ITokens, objtypeTokens, CLSID_Tokens);
ORV_COLLECTION_TRAITS(ITokenSetReferences, objtypeTokenSetReferences, CLSID_TokenSetReferences);
ORV_COLLECTION_TRAITS(IScanItems, objtypeScanItems, CLSID_ScanItems);
ORV_COLLECTION_TRAITS(IResults, objtypeResults, CLSID_Results);
ORV_COLLECTION_TRAITS(IApplicableFileTypes, objtypeApplicableFileTypes, CLSID_ApplicableFileTypes);

#undef ORV_COLLECTION_TRAITS

// Documents, Tokens and TokenSetReferences have only the standard Item, Count and _NewEnum rows.
template <class Self> std::vector<DispatchMember<Self>> SCollectionTraits<IDocuments>::Rows()
{
    return StandardCollectionRows<Self>();
}

template <class Self> std::vector<DispatchMember<Self>> SCollectionTraits<ITokens>::Rows()
{
    return StandardCollectionRows<Self>();
}

template <class Self> std::vector<DispatchMember<Self>> SCollectionTraits<ITokenSetReferences>::Rows()
{
    return StandardCollectionRows<Self>();
}

template <class Self> std::vector<DispatchMember<Self>> SCollectionTraits<IFileTypes>::Rows()
{
    auto rows = StandardCollectionRows<Self>();
    // TypesToExclude has DISPID 2 and is answered by the source's extra callback with Id 2.
    rows.push_back({"TypesToExclude", 2, dispPropertyGet, 0, 0, &Self::template ExtraCall<2>});
    return rows;
}

template <class Self> std::vector<DispatchMember<Self>> SCollectionTraits<IScanItems>::Rows()
{
    auto rows = StandardCollectionRows<Self>();
    // A method rather than a property; it is also served by extra, with Id 100.
    rows.push_back({"CheckScanStateConsistency", 100, dispMethod, 0, 0, &Self::template ExtraCall<100>});
    return rows;
}

template <class Self> std::vector<DispatchMember<Self>> SCollectionTraits<IResults>::Rows()
{
    auto rows = StandardCollectionRows<Self>();
    // All four extra properties go through the single extra callback, which receives 2, 3, 4 or 5
    // and must answer each one.
    rows.push_back({"SearchCriteria", 2, dispPropertyGet, 0, 0, &Self::template ExtraCall<2>});
    rows.push_back({"ScanItem", 3, dispPropertyGet, 0, 0, &Self::template ExtraCall<3>});
    rows.push_back({"FileName", 4, dispPropertyGet, 0, 0, &Self::template ExtraCall<4>});
    rows.push_back({"ItemName", 5, dispPropertyGet, 0, 0, &Self::template ExtraCall<5>});
    return rows;
}

// Its own numbering: AllFileTypes 1, Count 2, Item 3, and no _NewEnum.
template <class Self> std::vector<DispatchMember<Self>> SCollectionTraits<IApplicableFileTypes>::Rows()
{
    // Here Count is 2 and Item is 3, so Item is not the default member, and no enumerator is
    // offered. CountCall and ItemCall still apply the same one-based checks. AllFileTypes reaches
    // extra with Id 1.
    return {
        {"AllFileTypes", 1, dispPropertyGet, 0, 0, &Self::template ExtraCall<1>},
        {"Count", 2, dispPropertyGet, 0, 0, &Self::CountCall},
        {"Item", 3, dispPropertyGet, 1, 1, &Self::ItemCall},
    };
}

} // namespace orv
