// The Token and FileType objects, and the token and file type collections.
#include "automation/AutoInternal.h"

#include "documents/SearchCriteria.h"
#include "documents/Token.h"
#include "filetypes/FileType.h"

namespace orv
{
namespace
{

// Holds a weak token pointer; Get dereferences the locked pointer, so every member reads the token
// itself.
class CAutoToken : public CAutoObject<CAutoToken, IToken>
{
public:
    static constexpr ObjectTypeConstants kObjectType = objtypeToken;
    static constexpr const CLSID& kClsid = CLSID_Token;

    explicit CAutoToken(std::weak_ptr<CToken> token) : m_token(std::move(token)) {}

    template <auto Read> static HRESULT Get(CAutoToken& self, std::vector<Variant>&, Variant& result)
    {
        result = Variant(Read(*self.Lock(self.m_token)));
        return S_OK;
    }

    static std::span<const DispatchMember<CAutoToken>> Members()
    {
        using T = CAutoToken;
        static const DispatchMember<T> members[] = {
            {"Name", 1, dispPropertyGet, 0, 0, &Get<[](const CToken& t) { return t.Name(); }>},
            {"Expression", 2, dispPropertyGet, 0, 0, &Get<[](const CToken& t) { return t.Expression(); }>},
            {"ExcludeExpression", 3, dispPropertyGet, 0, 0,
             &Get<[](const CToken& t) { return t.ExcludeExpression(); }>},
            {"AlertLevel", 4, dispPropertyGet, 0, 0, &Get<[](const CToken& t) { return int32_t(t.AlertLevel()); }>},
            {"ScanTypes", 5, dispPropertyGet, 0, 0, &Get<[](const CToken& t) { return int32_t(t.ScanTypes()); }>},
            {"Comment", 6, dispPropertyGet, 0, 0, &Get<[](const CToken& t) { return t.Comment(); }>},
            {"CaseSensitive", 7, dispPropertyGet, 0, 0, &Get<[](const CToken& t) { return t.CaseSensitive(); }>},
            {"WholeWord", 8, dispPropertyGet, 0, 0, &Get<[](const CToken& t) { return t.WholeWord(); }>},
            {"PreventObstruction", 9, dispPropertyGet, 0, 0,
             &Get<[](const CToken& t) { return t.PreventObstruction(); }>},
            {"AlertLevelAsString", 10, dispPropertyGet, 0, 0,
             &Get<[](const CToken& t) { return t.AlertLevelAsString(); }>},
            {"ScanTypesAsString", 11, dispPropertyGet, 0, 0,
             &Get<[](const CToken& t) { return t.ScanTypesAsString(); }>},
            {"FlagsAsString", 12, dispPropertyGet, 0, 0, &Get<[](const CToken& t) { return t.FlagsAsString(); }>},
            {"ExpandedExpression", 13, dispPropertyGet, 0, 0,
             &Get<[](const CToken& t) { return t.ExpandedExpression(); }>},
            {"ExpandedExcludeExpression", 14, dispPropertyGet, 0, 0,
             &Get<[](const CToken& t) { return t.ExpandedExcludeExpression(); }>},
            {"IsApplicableToAllFileTypes", 15, dispPropertyGet, 0, 0, &Get<[](const CToken& t) {
                 // Empty when the token is not part of any search criteria, as for a token taken
                 // from a token set.
                 const std::optional<bool> all = t.IsApplicableToAllFileTypes();
                 // The missing answer becomes a program error built from idsAutoTokenNotInCriteria
                 // and the token's own text, rather than a false that would read as "not all
                 // types".
                 if (!all)
                     throw CComError(MakeItfError(idsAutoTokenNotInCriteria), CToken::NotInCriteriaText());
                 return *all;
             }>},
        };
        return members;
    }

private:
    std::weak_ptr<CToken> m_token;
};

// A file type of the program's table (read by index on every call, no tokens)
// or of a search criteria object (with the tokens the scan used for it).
class CAutoFileType : public CAutoObject<CAutoFileType, IFileType>
{
public:
    static constexpr ObjectTypeConstants kObjectType = objtypeFileType;
    static constexpr const CLSID& kClsid = CLSID_FileType;

    using Resolver = std::function<std::shared_ptr<const CFileType>()>;
    using TokenList = ListReader<std::shared_ptr<CToken>>;
    // The resolver finds the current target on each call; identity keys the Tokens collection;
    // tokens stays empty for entries of the host's table.
    CAutoFileType(Resolver resolve, const void* identity, TokenList tokens = {})
        : m_resolve(std::move(resolve)), m_identity(identity), m_tokens(std::move(tokens))
    {
    }

    // Each read resolves the target again, so a replaced table entry shows its new values.
    template <auto Read> static HRESULT Get(CAutoFileType& self, std::vector<Variant>&, Variant& result)
    {
        result = Variant(Read(*self.Target()));
        return S_OK;
    }
    // The reader yields an empty list when there is no token reader or when the type has expired,
    // so a table entry always has an empty Tokens collection.
    static HRESULT Tokens(CAutoFileType& self, std::vector<Variant>&, Variant& result)
    {
        // Target is called here, so a vanished type raises when Tokens is asked for, not later.
        std::weak_ptr<const CFileType> type = self.Target();
        result = ObjectVariant(TokensOf(self.m_identity, type, [type, tokens = self.m_tokens] {
            return tokens && !type.expired() ? tokens() : SListRef<std::shared_ptr<CToken>>{};
        }));
        return S_OK;
    }

    static std::span<const DispatchMember<CAutoFileType>> Members()
    {
        using T = CAutoFileType;
        static const DispatchMember<T> members[] = {
            {"Name", 1, dispPropertyGet, 0, 0, &Get<[](const CFileType& t) { return t.Name(); }>},
            {"Extensions", 2, dispPropertyGet, 0, 0, &Get<[](const CFileType& t) { return t.Extensions(); }>},
            {"StartComment", 3, dispPropertyGet, 0, 0, &Get<[](const CFileType& t) { return t.StartComment(); }>},
            {"EndComment", 4, dispPropertyGet, 0, 0, &Get<[](const CFileType& t) { return t.EndComment(); }>},
            {"TabSize", 5, dispPropertyGet, 0, 0, &Get<[](const CFileType& t) { return int32_t(t.TabSize()); }>},
            {"Tokens", 6, dispPropertyGet, 0, 0, &Tokens},
        };
        return members;
    }

private:
    // If the table shrinks from 5 to 3 entries, a wrapper for index 4 resolves to null and raises
    // object gone here.
    std::shared_ptr<const CFileType> Target() const
    {
        CheckAttached();
        auto type = m_resolve();
        if (!type)
            RaiseObjectGone();
        return type;
    }

    Resolver m_resolve;
    const void* m_identity;
    TokenList m_tokens;
};

} // namespace

ComPtr<IDispatch> WrapToken(const std::shared_ptr<CToken>& token)
{
    if (!token)
        return {};
    return CachedWrapper(token.get(), objtypeToken, token, [&] { return MakeWrapper<CAutoToken>(token); });
}

namespace
{

// A file type of the criteria, with the tokens that apply to it.
ComPtr<IDispatch> WrapCriteriaFileType(const std::weak_ptr<const CSearchCriteria>& criteria,
                                       const std::shared_ptr<CFileType>& fileType)
{
    if (!fileType)
        return {};
    // The resolver holds only a weak pointer, while the raw pointer serves as the cache key and
    // the TokensFor argument; Tokens calls the reader only after checking that the weak type has
    // not expired.
    std::weak_ptr<const CFileType> weak = fileType;
    const CFileType* type = fileType.get();
    return CachedWrapper(type, objtypeFileType, fileType, [&] {
        return MakeWrapper<CAutoFileType>(
            [weak] { return weak.lock(); }, type,
            [criteria, type] {
                return ListOfWeak(
                    criteria, [type](const CSearchCriteria& all) -> const auto& { return all.TokensFor(*type); });
            });
    });
}

} // namespace

ComPtr<IDispatch> TokensOf(const void* owner, std::weak_ptr<const void> alive, ListReader<std::shared_ptr<CToken>> list)
{
    return OwnedCollection<ITokens>(owner, std::move(alive), ListSource(std::move(list), &WrapToken));
}

// The reader shares ownership of the copied list, so the selection keeps its tokens even after
// they leave their set.
ComPtr<IDispatch> WrapTokenSelection(std::vector<std::shared_ptr<CToken>> chosen)
{
    const auto list = std::make_shared<const std::vector<std::shared_ptr<CToken>>>(std::move(chosen));
    // Not cached: the selection lives only as long as its wrapper.
    return MakeWrapper<CAutoCollection<ITokens>>(ListSource([list] { return ListOf(*list, list); }, &WrapToken));
}

// Without a host, this is an empty string.
std::string TypesToExcludeText()
{
    IAutomationHost* host = CurrentAutomationHost();
    return host ? host->TypesToExclude() : std::string();
}

// Each type is wrapped with the criteria's weak pointer, so its Tokens lists what TokensFor gives
// for this criteria; the extra member gives the host's exclude text, not anything stored in the
// criteria.
ComPtr<IDispatch> CriteriaFileTypes(const std::shared_ptr<const CSearchCriteria>& criteria)
{
    std::weak_ptr<const CSearchCriteria> weak = criteria;
    auto source = ListSource(
        [weak] {
            return ListOfWeak(
                weak, [](const CSearchCriteria& all) -> const auto& { return all.FileTypes(); });
        },
        [weak](const std::shared_ptr<CFileType>& type) { return WrapCriteriaFileType(weak, type); });
    source.extra = [](DISPID, std::vector<Variant>&) { return Variant(TypesToExcludeText()); };
    return OwnedCollection<IFileTypes>(criteria.get(), criteria, std::move(source));
}

// Captures the host by raw pointer and passes no lifetime token, so the collection relies on the
// host outliving it.
ComPtr<IDispatch> HostFileTypes(IAutomationHost& host)
{
    IAutomationHost* target = &host;
    SCollectionSource source;
    source.count = [target] { return target->FileTypeDefinitions().size(); };
    source.item = [target](size_t index) {
        // One wrapper per position of the table, reading the entry that is there now.
        const CFileType* identity = &target->FileTypeDefinitions().at(index);
        // The key is the host plus 1000 + index, so index 2 uses 1002; one wrapper exists per
        // table position, whatever type is there.
        return ObjectVariant(CachedWrapper(target, int(1000 + index), {}, [&] {
            return MakeWrapper<CAutoFileType>(
                [target, index]() -> std::shared_ptr<const CFileType> {
                    const auto& types = target->FileTypeDefinitions();
                    if (index >= types.size())
                        return nullptr;
                    // An aliasing pointer with an empty owner: it points into the table without
                    // owning the entry or keeping it alive.
                    return std::shared_ptr<const CFileType>(std::shared_ptr<const void>(), &types[index]);
                },
                identity);
        }));
    };
    // Read from the host at call time, so a changed setting shows at once.
    source.extra = [target](DISPID, std::vector<Variant>&) { return Variant(target->TypesToExclude()); };
    return OwnedCollection<IFileTypes>(target, {}, std::move(source));
}

void DescribeTokenInterfaces(std::vector<InterfaceDesc>& interfaces)
{
    interfaces.push_back({"IToken", IToken::kIid, MemberDescsOf<CAutoToken>()});
    interfaces.push_back({"IFileType", IFileType::kIid, MemberDescsOf<CAutoFileType>()});
}

} // namespace orv
