// The JSON form of TokenSets that `tokenset export` prints and `tokenset import` reads.
#include "cli/TokenSetJson.h"

#include "cli/Command.h"
#include "platform/Text.h"

namespace orv::cli
{
namespace
{

// The order here sets the order of names in an exported "scanTypes" list and the order in which
// ScanTypeFromText tries them. "all" is not in it, so a token with every bit set exports the three
// names one by one.
constexpr uint32_t kScanTypeBits[] = {scantypeStrict, scantypeSmart, scantypeFast};

struct SFlagKey
{
    uint32_t bit;
    const char* key;
};
// Export and import both walk this one table, so a flag added here gets its JSON key both ways. On
// import, a missing or null key reads as false.
constexpr SFlagKey kFlagKeys[] = {
    {tokflagCaseSensitive, "caseSensitive"},
    {tokflagWholeWord, "wholeWord"},
    {tokflagPreventObstruction, "preventObstruction"},
};

// Members come out in insertion order because Json is ordered_json. The alert level is written as
// its name when AlertLevelText gives a non-empty one, and as the raw number otherwise.
// TokenFromJson accepts both forms. All three flag keys are always written, as booleans.
Json TokenToJson(const CToken& token)
{
    Json scanTypes = Json::array();
    for (uint32_t bit : kScanTypeBits)
        if (token.ScanTypes() & bit)
            scanTypes.push_back(CToken::ScanTypeText(bit));
    const char* level = CToken::AlertLevelText(token.AlertLevel());
    Json json{{"name", token.Name()},
              {"expression", token.Expression()},
              {"excludeExpression", token.ExcludeExpression()},
              {"alertLevel", *level ? Json(level) : Json(token.AlertLevel())},
              {"scanTypes", std::move(scanTypes)}};
    for (const auto& flag : kFlagKeys)
        json[flag.key] = (token.Flags() & flag.bit) != 0;
    json["comment"] = token.Comment();
    return json;
}

// Reads JSON members, naming the member in every complaint.
class CJsonReader
{
public:
    // A value that is not an object fails here with an empty key, so the message is, for example,
    // "tokens[2]: expected an object".
    CJsonReader(const Json& object, std::string where) : m_object(object), m_where(std::move(where))
    {
        if (!object.is_object())
            Fail("", "an object");
    }

    // A missing or null member gives the fallback. A member of the wrong type, such as
    // "wholeWord": "yes", turns the library's type error into "tokens[0].wholeWord: expected true
    // or false". Fail never returns, so no return is needed after the catch.
    template <class T> T Get(const char* key, T fallback) const
    {
        const auto found = m_object.find(key);
        if (found == m_object.end() || found->is_null())
            return fallback;
        try
        {
            return found->get<T>();
        }
        catch (const nlohmann::json::exception&)
        {
            Fail(key, TypeName<T>());
        }
    }
    // Null counts as absent here, so "alertLevel": null keeps the token's default just as a
    // missing key does.
    [[nodiscard]] const Json* Find(const char* key) const
    {
        const auto found = m_object.find(key);
        return found == m_object.end() || found->is_null() ? nullptr : &*found;
    }
    [[noreturn]] void Fail(const std::string& key, const std::string& expected) const
    {
        throw InputError(m_where + (key.empty() ? "" : "." + key) + ": expected " + expected);
    }

private:
    // Any T that is neither bool nor std::string is described as a list of strings.
    template <class T> static const char* TypeName()
    {
        if constexpr (std::is_same_v<T, bool>)
            return "true or false";
        else if constexpr (std::is_same_v<T, std::string>)
            return "a string";
        else
            return "a list of strings";
    }

    // This is a reference, so a reader must not outlive the Json it reads; each reader here lives
    // only inside one function.
    const Json& m_object;
    std::string m_where;
};

// The token starts from a default CToken, so an absent alertLevel or scanTypes keeps CToken's own
// default. The flags are always replaced as a whole, with each absent key giving a cleared bit.
std::shared_ptr<CToken> TokenFromJson(const Json& json, const std::string& where)
{
    const CJsonReader reader(json, where);
    auto token = std::make_shared<CToken>();
    token->SetName(reader.Get<std::string>("name", ""));
    token->SetExpression(reader.Get<std::string>("expression", ""));
    token->SetExcludeExpression(reader.Get<std::string>("excludeExpression", ""));
    token->SetComment(reader.Get<std::string>("comment", ""));
    if (const Json* level = reader.Find("alertLevel"))
    {
        // The value stays empty for unknown text and for negative, fractional or boolean values,
        // so every such case reaches Fail.
        std::optional<uint32_t> value;
        if (level->is_string())
            value = CToken::AlertLevelFromText(level->get<std::string>());
        else if (level->is_number_unsigned())
            value = level->get<uint32_t>();
        if (!value)
            reader.Fail("alertLevel", "\"Critical\", \"Warning\", \"Informational\" or \"Ignore\"");
        token->SetAlertLevel(*value);
    }
    if (const Json* types = reader.Find("scanTypes"))
    {
        uint32_t bits = 0;
        // A scanTypes that is not an array is swapped for a one-element array holding null. That
        // fails on its first pass with the same message as a bad element. An empty array sets no
        // bits, and "all" sets scantypeAll.
        for (const Json& type : types->is_array() ? *types : Json::array({nullptr}))
        {
            const auto bit = type.is_string() ? ScanTypeFromText(type.get<std::string>()) : std::nullopt;
            if (!bit)
                reader.Fail("scanTypes", "a list of \"Strict\", \"Smart\" and \"Fast\"");
            bits |= *bit;
        }
        token->SetScanTypes(bits);
    }
    uint32_t flags = 0;
    for (const auto& flag : kFlagKeys)
        if (reader.Get<bool>(flag.key, false))
            flags |= flag.bit;
    token->SetFlags(flags);
    return token;
}

} // namespace

// Each name is compared without regard to case against that type's own text, and "all" is tried
// last; any other text gives nullopt.
std::optional<uint32_t> ScanTypeFromText(const std::string& text)
{
    for (uint32_t bit : kScanTypeBits)
        if (EqualsNoCase(text, CToken::ScanTypeText(bit)))
            return bit;
    if (EqualsNoCase(text, "all"))
        return scantypeAll;
    return std::nullopt;
}

Json DocToJson(const CTokenDoc& doc)
{
    Json tokens = Json::array();
    for (const auto& token : doc.Tokens())
        tokens.push_back(TokenToJson(*token));
    return Json{{"author", doc.Author()},
                {"comment", doc.Comment()},
                {"allFileTypes", doc.AllFileTypes()},
                {"fileTypes", doc.FileTypes()},
                {"tokens", std::move(tokens)}};
}

// Absent properties fall back to DefaultAuthor, an empty comment, allFileTypes true and no file
// types. Token i is inserted at index i, which assumes an empty document. When token i throws,
// tokens 0 to i-1 are already in the document.
void DocFromJson(const Json& json, CTokenDoc& doc)
{
    const CJsonReader reader(json, "TokenSet");
    doc.SetProperties(reader.Get<std::string>("author", CTokenDoc::DefaultAuthor()),
                      reader.Get<std::string>("comment", ""), reader.Get<bool>("allFileTypes", true),
                      reader.Get<std::vector<std::string>>("fileTypes", {}));
    const Json* tokens = reader.Find("tokens");
    if (!tokens)
        return;
    if (!tokens->is_array())
        reader.Fail("tokens", "a list of tokens");
    for (size_t i = 0; i < tokens->size(); ++i)
        doc.InsertToken(i, TokenFromJson((*tokens)[i], "tokens[" + std::to_string(i) + "]"));
}

Json ParseTokenSetJson(std::istream& in)
{
    try
    {
        return Json::parse(in);
    }
    // A number beyond double's range is an out_of_range error, not a parse_error.
    catch (const nlohmann::json::exception& e)
    {
        throw InputError(std::string("not valid JSON: ") + e.what());
    }
}

} // namespace orv::cli
