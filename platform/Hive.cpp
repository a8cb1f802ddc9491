// The hive tree and the REGEDIT4 text format: parsing is strict about what it
// cannot understand (so a bad hand edit is reported, never half-read) and
// lenient about layout (blank lines, comments, CRLF, spacing).
#include "platform/Hive.h"
#include "platform/Text.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace orv
{
namespace
{

constexpr char kSeparator = '\\';

unsigned char Upper(char c)
{
    // std::toupper takes its argument as an unsigned char value; a negative char from bytes above
    // 0x7F would be outside its domain, hence the cast.
    return static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(c)));
}

// Splits "a\b\c" into its non-empty names.
std::vector<std::string_view> SplitPath(std::string_view path)
{
    return SplitTextViews(path, {.separators = std::string_view(&kSeparator, 1)});
}

struct RootNameEntry
{
    const char* name;
    RegRoot root;
};

// The long names come first, so RootName, which returns the first match, gives the long form.
// Parsing accepts all six names, ignoring case.
constexpr RootNameEntry kRootNames[] = {
    {"HKEY_LOCAL_MACHINE", RegRoot::LocalMachine},
    {"HKEY_CURRENT_USER", RegRoot::CurrentUser},
    {"HKEY_CLASSES_ROOT", RegRoot::ClassesRoot},
    {"HKLM", RegRoot::LocalMachine},
    {"HKCU", RegRoot::CurrentUser},
    {"HKCR", RegRoot::ClassesRoot},
};

// HKEY_CLASSES_ROOT keys are kept under this path, and ParseHiveText counts them as part of the
// LocalMachine hive.
constexpr std::string_view kClassesPath = "Software\\Classes";

std::string_view TrimLeft(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    return s;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix)
{
    return s.size() >= prefix.size() && KeyNamesEqual(s.substr(0, prefix.size()), prefix);
}

// Parse moves m_operations out, so each parser object serves one Parse call. m_text must outlive
// the parser, and the returned operations own copies of every string they hold.
class CRegTextParser
{
public:
    CRegTextParser(std::string_view text, std::string_view sourceName) : m_text(text), m_source(sourceName) {}

    std::vector<RegOperation> Parse()
    {
        if (m_text.substr(0, 3) == "\xEF\xBB\xBF")
            m_text.remove_prefix(3);
        std::string_view line;
        bool sawHeader = false;
        // The header must be the first line that is neither blank nor a ';' comment. Comments are
        // only recognised as whole lines.
        while (NextLine(line))
        {
            line = Trim(line);
            if (line.empty() || line.front() == ';')
                continue;
            if (!sawHeader)
            {
                // The comparison is exact and case-sensitive after trimming, and either of the two
                // header forms is accepted.
                if (line != "REGEDIT4" && line != "Windows Registry Editor Version 5.00")
                    Fail("not a registry file: the first line must be REGEDIT4");
                sawHeader = true;
            }
            else if (line.front() == '[')
                ParseKeyLine(line);
            else if (line.front() == '"' || line.front() == '@')
                ParseValueLine(line);
            else
                Fail("unrecognised line");
        }
        return std::move(m_operations);
    }

private:
    bool NextLine(std::string_view& line)
    {
        // A text ending in '\n' yields no extra empty line, because m_pos then equals the size. A
        // last line without '\n' still sets m_pos past the end, which stops the loop.
        if (m_pos >= m_text.size())
            return false;
        size_t end = m_text.find('\n', m_pos);
        if (end == std::string_view::npos)
            end = m_text.size();
        line = m_text.substr(m_pos, end - m_pos);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        m_pos = end + 1;
        // m_line also counts blank, comment and hex-continuation lines, so error messages point at
        // the real line in the file.
        ++m_line;
        return true;
    }

    [[noreturn]] void Fail(const std::string& what) const
    {
        // Messages read "source:line: what". Being [[noreturn]] lets the callers go on after a
        // failed check without an else branch.
        throw CRegistryException(std::string(m_source) + ":" + std::to_string(m_line) + ": " + what);
    }

    void ParseKeyLine(std::string_view line)
    {
        // The last ']' is used, so a key name that contains ']' survives; any text after it is
        // ignored.
        const size_t close = line.rfind(']');
        if (close == std::string_view::npos)
            Fail("key line without a closing ']'");
        std::string_view path = line.substr(1, close - 1);
        // CurrentUser is only a placeholder until the root name is looked up below.
        RegOperation op{RegOperation::opKey, RegRoot::CurrentUser, {}, {}, m_line};
        if (!path.empty() && path.front() == '-')
        {
            op.kind = RegOperation::opDeleteKey;
            path.remove_prefix(1);
        }
        const auto names = SplitPath(path);
        if (names.empty())
            Fail("key line without a key name");
        // The root name counts toward kMaxKeyDepth.
        if (names.size() > kMaxKeyDepth)
            Fail("key nested too deeply");
        const auto root = std::find_if(std::begin(kRootNames), std::end(kRootNames),
                                       [&](const RootNameEntry& e) { return KeyNamesEqual(e.name, names[0]); });
        if (root == std::end(kRootNames))
            Fail("unknown root key '" + std::string(names[0]) + "'");
        op.root = root->root;
        // Example: "[HKEY_CLASSES_ROOT\.txt]" gives root ClassesRoot and path
        // "Software\Classes\.txt", while "[HKCU]" gives an empty path.
        std::string full = op.root == RegRoot::ClassesRoot ? std::string(kClassesPath) : std::string();
        for (size_t i = 1; i < names.size(); ++i)
        {
            if (!full.empty())
                full += kSeparator;
            full += names[i];
        }
        op.path = std::move(full);
        // After a delete-key line, m_haveKey is false, so value lines are rejected until the next
        // key line.
        m_haveKey = op.kind == RegOperation::opKey;
        m_keyRoot = op.root;
        m_keyPath = op.path;
        m_operations.push_back(std::move(op));
    }

    // Reads a quoted string starting at s[0] == '"', undoing \\ and \" escapes.
    std::string ReadQuoted(std::string_view& s)
    {
        std::string out;
        size_t i = 1;
        for (; i < s.size() && s[i] != '"'; ++i)
        {
            if (s[i] == '\\' && i + 1 < s.size() && (s[i + 1] == '\\' || s[i + 1] == '"'))
                ++i;
            out += s[i];
        }
        if (i >= s.size())
            Fail("string without a closing quote");
        s.remove_prefix(i + 1);
        return out;
    }

    void ParseValueLine(std::string_view line)
    {
        if (!m_haveKey)
            Fail("value outside a key");
        RegOperation op{RegOperation::opValue, m_keyRoot, m_keyPath, {}, m_line};
        // '@' is the default value, whose name stays empty.
        if (line.front() == '@')
            line.remove_prefix(1);
        else
            op.value.name = ReadQuoted(line);
        line = TrimLeft(line);
        if (line.empty() || line.front() != '=')
            Fail("expected '=' after the value name");
        line = TrimLeft(line.substr(1));
        // A deleted value keeps the default type and empty data.
        if (line == "-")
            op.kind = RegOperation::opDeleteValue;
        else if (!line.empty() && line.front() == '"')
            ParseStringData(line, op.value);
        else if (StartsWithNoCase(line, "dword:"))
            ParseDwordData(line.substr(6), op.value);
        else if (StartsWithNoCase(line, "hex"))
            ParseHexData(line.substr(3), op.value);
        else
            Fail("unrecognised value data");
        m_operations.push_back(std::move(op));
    }

    void ParseStringData(std::string_view line, HiveValue& value)
    {
        const std::string text = ReadQuoted(line);
        // Even a trailing ';' comment fails here, e.g. "a"="b" ;x, because comments are recognised
        // only as whole lines.
        if (!Trim(line).empty())
            Fail("unexpected text after the string");
        value.type = REG_SZ;
        value.data.assign(text.begin(), text.end());
    }

    void ParseDwordData(std::string_view digits, HiveValue& value)
    {
        digits = Trim(digits);
        // At most 8 digits, so the accumulation below cannot overflow uint32_t.
        if (digits.empty() || digits.size() > 8)
            Fail("dword value needs 1 to 8 hex digits");
        uint32_t number = 0;
        for (char c : digits)
        {
            const int v = HexDigitValue(c);
            if (v < 0)
                Fail("dword value needs 1 to 8 hex digits");
            number = number * 16 + static_cast<uint32_t>(v);
        }
        value.type = REG_DWORD;
        // Stored low byte first, as AppendValue reads it back.
        value.data = {uint8_t(number), uint8_t(number >> 8), uint8_t(number >> 16), uint8_t(number >> 24)};
    }

    // After "hex": "(N):" or ":" then comma-separated bytes, continued on the
    // next line after a trailing backslash.
    void ParseHexData(std::string_view rest, HiveValue& value)
    {
        value.type = REG_BINARY;
        if (!rest.empty() && rest.front() == '(')
        {
            const size_t close = rest.find(')');
            // close == 1 means empty parentheses; close > 9 means more than 8 digits, which would
            // overflow uint32_t.
            if (close == std::string_view::npos || close == 1 || close > 9)
                Fail("malformed hex(type)");
            uint32_t type = 0;
            for (char c : rest.substr(1, close - 1))
            {
                const int v = HexDigitValue(c);
                if (v < 0)
                    Fail("malformed hex(type)");
                type = type * 16 + static_cast<uint32_t>(v);
            }
            value.type = type;
            rest.remove_prefix(close + 1);
        }
        if (rest.empty() || rest.front() != ':')
            Fail("expected ':' after hex");
        rest.remove_prefix(1);
        std::string joined;
        for (;;)
        {
            rest = Trim(rest);
            // Spacing is trimmed before the backslash is looked for, and NextLine advances m_line
            // for each continuation. A backslash on the file's last line simply ends the data.
            const bool continued = !rest.empty() && rest.back() == '\\';
            if (continued)
                rest.remove_suffix(1);
            joined += rest;
            std::string_view next;
            if (!continued || !NextLine(next))
                break;
            rest = next;
        }
        for (const std::string_view item : SplitTextViews(joined, {.separators = ",", .trim = true}))
        {
            // Each item must be one or two hex digits; the message quotes at most 8 characters of
            // a bad item.
            if (item.size() > 2 || HexDigitValue(item[0]) < 0 || (item.size() == 2 && HexDigitValue(item[1]) < 0))
                Fail("malformed hex byte '" + std::string(item.substr(0, 8)) + "'");
            int byte = HexDigitValue(item[0]);
            if (item.size() == 2)
                byte = byte * 16 + HexDigitValue(item[1]);
            value.data.push_back(static_cast<uint8_t>(byte));
        }
    }

    std::string_view m_text;
    std::string_view m_source;
    size_t m_pos = 0;
    // The line number is 1-based once NextLine has run.
    int m_line = 0;
    bool m_haveKey = false;
    RegRoot m_keyRoot = RegRoot::CurrentUser;
    std::string m_keyPath;
    std::vector<RegOperation> m_operations;
};

// This is the inverse of ReadQuoted: only '\' and '"' are escaped.
void AppendEscaped(std::string& out, std::string_view text)
{
    out += '"';
    for (char c : text)
    {
        if (c == '\\' || c == '"')
            out += '\\';
        out += c;
    }
    out += '"';
}

bool NeedsHexForm(const HiveValue& value)
{
    // REGEDIT4 strings cannot hold line breaks or NULs; such strings are kept
    // as hex(1) so they read back unchanged.
    return std::any_of(value.data.begin(), value.data.end(),
                       [](uint8_t b) { return b == 0 || b == '\n' || b == '\r'; });
}

// REG_BINARY is written as "hex:", any other type as "hex(N):" with N in lowercase hex, which
// ParseHexData reads back as the same type.
void AppendHex(std::string& out, const HiveValue& value, size_t lineStart)
{
    char prefix[16];
    if (value.type == REG_BINARY)
        std::snprintf(prefix, sizeof prefix, "hex:");
    else
        std::snprintf(prefix, sizeof prefix, "hex(%x):", value.type);
    out += prefix;
    for (size_t i = 0; i < value.data.size(); ++i)
    {
        char byte[3];
        std::snprintf(byte, sizeof byte, "%02x", value.data[i]);
        out += byte;
        if (i + 1 < value.data.size())
        {
            out += ',';
            // Lines are broken only after a comma, never after the last byte, once the current
            // line exceeds 76 characters.
            if (out.size() - lineStart > 76)
            {
                out += "\\\n  ";
                // lineStart is set to the two-space indent, so the indent counts toward the next
                // line's width.
                lineStart = out.size() - 2;
            }
        }
    }
}

void AppendValue(std::string& out, const HiveValue& value)
{
    // Taken before the name, so the name and '=' count toward the first line's width.
    const size_t lineStart = out.size();
    if (value.name.empty())
        out += '@';
    else
        AppendEscaped(out, value.name);
    out += '=';
    // A string type holding NUL, CR or LF, and a DWORD whose data is not 4 bytes, fall through to
    // the hex form with their own type number.
    if (value.type == REG_SZ && !NeedsHexForm(value))
        AppendEscaped(out, std::string_view(reinterpret_cast<const char*>(value.data.data()), value.data.size()));
    else if (value.type == REG_DWORD && value.data.size() == 4)
    {
        char text[16];
        const uint32_t number = value.data[0] | (uint32_t(value.data[1]) << 8) | (uint32_t(value.data[2]) << 16) |
                                (uint32_t(value.data[3]) << 24);
        // "%08x" writes lowercase, zero-padded digits, which ParseDwordData accepts.
        std::snprintf(text, sizeof text, "dword:%08x", number);
        out += text;
    }
    else
        AppendHex(out, value, lineStart);
    out += '\n';
}

void AppendKey(std::string& out, const CHiveKey& key, const std::string& path, bool isRoot)
{
    // The root gets a header only when it has values of its own. Every other key gets one even
    // when empty, so empty keys are written out too.
    if (!isRoot || !key.Values().empty())
    {
        out += "\n[" + path + "]\n";
        for (const auto& value : key.Values())
            AppendValue(out, value);
    }
    for (const auto& [name, child] : key.SubKeys())
        AppendKey(out, *child, path + kSeparator + child->Name(), false);
}

} // namespace

bool KeyNameLess::operator()(std::string_view a, std::string_view b) const
{
    // A case-blind order, so "Abc" and "ABC" compare equivalent and name one sub-key.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return Upper(x) < Upper(y); });
}

bool KeyNamesEqual(std::string_view a, std::string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Upper(x) == Upper(y); });
}

size_t KeyPathDepth(std::string_view path)
{
    // Empty components are dropped, so "a\\b" has depth 2.
    return SplitPath(path).size();
}

const char* RootName(RegRoot root)
{
    for (const auto& entry : kRootNames)
        if (entry.root == root)
            return entry.name;
    // An empty string comes back for a root that is not in the table.
    return "";
}

// An empty path returns this key itself; the walk gives up at the first missing name.
CHiveKey* CHiveKey::Find(std::string_view path)
{
    CHiveKey* key = this;
    for (auto name : SplitPath(path))
    {
        const auto it = key->m_subKeys.find(name);
        if (it == key->m_subKeys.end())
            return nullptr;
        key = it->second.get();
    }
    return key;
}

// Missing keys are created with the spelling given, while an existing key keeps the spelling it
// was created with.
CHiveKey& CHiveKey::FindOrCreate(std::string_view path)
{
    CHiveKey* key = this;
    for (auto name : SplitPath(path))
    {
        auto it = key->m_subKeys.find(name);
        if (it == key->m_subKeys.end())
            it = key->m_subKeys.emplace(std::string(name), std::make_unique<CHiveKey>(std::string(name))).first;
        key = it->second.get();
    }
    return *key;
}

bool CHiveKey::DeleteTree(std::string_view path)
{
    auto names = SplitPath(path);
    // An empty path returns false, so a key never deletes itself.
    if (names.empty())
        return false;
    const std::string_view last = names.back();
    names.pop_back();
    CHiveKey* parent = this;
    for (auto name : names)
    {
        const auto it = parent->m_subKeys.find(name);
        if (it == parent->m_subKeys.end())
            return false;
        parent = it->second.get();
    }
    const auto it = parent->m_subKeys.find(last);
    if (it == parent->m_subKeys.end())
        return false;
    // Erasing the owning pointer destroys the whole subtree beneath it.
    parent->m_subKeys.erase(it);
    return true;
}

void NormalizeValueData(DWORD type, std::vector<uint8_t>& data)
{
    // For REG_SZ and REG_EXPAND_SZ, trailing zeros are dropped, so "abc\0\0" is kept as "abc" and
    // stored strings carry no terminator.
    if (type == REG_SZ || type == REG_EXPAND_SZ)
        while (!data.empty() && data.back() == 0)
            data.pop_back();
}

const HiveValue* CHiveKey::FindValue(std::string_view name) const
{
    // A linear search, with names compared ignoring case.
    const auto it =
        std::find_if(m_values.begin(), m_values.end(), [&](const HiveValue& v) { return KeyNamesEqual(v.name, name); });
    return it == m_values.end() ? nullptr : &*it;
}

void CHiveKey::SetValue(std::string_view name, DWORD type, std::vector<uint8_t> data)
{
    NormalizeValueData(type, data);
    // An existing value keeps its original name spelling and its position; new names are appended,
    // so values stay in the order they were first set.
    if (auto* existing = const_cast<HiveValue*>(FindValue(name)))
    {
        existing->type = type;
        existing->data = std::move(data);
    }
    else
        m_values.push_back({std::string(name), type, std::move(data)});
}

bool CHiveKey::DeleteValue(std::string_view name)
{
    const auto it =
        std::find_if(m_values.begin(), m_values.end(), [&](const HiveValue& v) { return KeyNamesEqual(v.name, name); });
    if (it == m_values.end())
        return false;
    m_values.erase(it);
    return true;
}

std::vector<RegOperation> ParseRegText(std::string_view text, std::string_view sourceName)
{
    return CRegTextParser(text, sourceName).Parse();
}

void ApplyRegOperations(CHiveKey& root, const std::vector<RegOperation>& operations)
{
    // op.root is not consulted; callers pass the tree of the right root. Deleting a missing key or
    // value is silently skipped.
    for (const auto& op : operations)
    {
        switch (op.kind)
        {
        case RegOperation::opKey:
            root.FindOrCreate(op.path);
            break;
        case RegOperation::opDeleteKey:
            root.DeleteTree(op.path);
            break;
        case RegOperation::opValue:
            root.FindOrCreate(op.path).SetValue(op.value.name, op.value.type, op.value.data);
            break;
        case RegOperation::opDeleteValue:
            if (auto* key = root.Find(op.path))
                key->DeleteValue(op.value.name);
            break;
        }
    }
}

RegOperation ClassesKey(std::string_view path)
{
    return {
        RegOperation::opKey, RegRoot::ClassesRoot, std::string(kClassesPath) + kSeparator + std::string(path), {}, 0};
}

RegOperation ClassesString(std::string_view path, std::string_view name, std::string_view value)
{
    RegOperation op = ClassesKey(path);
    op.kind = RegOperation::opValue;
    op.value = {std::string(name), REG_SZ, std::vector<uint8_t>(value.begin(), value.end())};
    return op;
}

RegOperation ClassesDeleteKey(std::string_view path)
{
    RegOperation op = ClassesKey(path);
    op.kind = RegOperation::opDeleteKey;
    return op;
}

std::string FormatHiveText(const CHiveKey& root, RegRoot fileRoot)
{
    std::string out = "REGEDIT4\n";
    // The root's own values go under the bare root name, and each key header is preceded by a
    // blank line.
    AppendKey(out, root, RootName(fileRoot), true);
    out += '\n';
    return out;
}

std::unique_ptr<CHiveKey> ParseHiveText(std::string_view text, RegRoot fileRoot, std::string_view sourceName)
{
    auto operations = ParseRegText(text, sourceName);
    for (const auto& op : operations)
    {
        // Classes keys belong to the LocalMachine hive. Every operation is checked before any is
        // applied, so a mismatch throws without a half-built tree.
        const RegRoot file = op.root == RegRoot::ClassesRoot ? RegRoot::LocalMachine : op.root;
        if (file != fileRoot)
            throw CRegistryException(std::string(sourceName) + ":" + std::to_string(op.line) + ": key of " +
                                     RootName(op.root) + " in the " + RootName(fileRoot) + " hive");
    }
    auto root = std::make_unique<CHiveKey>();
    ApplyRegOperations(*root, operations);
    return root;
}

} // namespace orv
