// Parser of mksetup's script: one statement per line, words with optional key=value options.
#include "setup/SetupScript.h"

#include "platform/Hive.h"
#include "platform/Text.h"
#include "setup/Archive.h"
#include "setup/ArchiveFormat.h"
#include "setup/FileHandle.h"
#include "setup/FileTime.h"
#include "setup/Variables.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <functional>
#include <map>
#include <sys/stat.h>

namespace orv::setup
{
namespace
{

// Options go into a map, so a repeated name=value keeps the last value.
struct Statement
{
    std::string keyword;
    std::vector<std::string> args;
    std::map<std::string, std::string> options;
};

// A word is a run of unquoted characters and "quoted" parts (with \" \\ \n \t \r escapes);
// one that starts with name= (before any quote) is an option.
Statement SplitLine(std::string_view line, const std::function<void(const std::string&)>& fail)
{
    Statement st;
    size_t i = 0;
    bool first = true;
    while (i < line.size())
    {
        if (std::isspace(static_cast<unsigned char>(line[i])))
        {
            ++i;
            continue;
        }
        // '#' starts a comment only where a word would begin. Inside a word, or inside quotes, it
        // is an ordinary character.
        if (line[i] == '#')
            break;
        std::string word;
        size_t equals = std::string::npos;
        bool quoted = false;
        // A word ends only at whitespace outside quotes. The inner loop uses up quoted spaces, so
        // "a b"c is one word, a bc.
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i])))
        {
            char c = line[i++];
            if (c == '"')
            {
                quoted = true;
                for (;;)
                {
                    // The fail callback must not return. The parser's Failer throws through Fail.
                    // Otherwise this would read past the line.
                    if (i >= line.size())
                        fail("unterminated quotation");
                    c = line[i++];
                    if (c == '"')
                        break;
                    // A backslash that is the last character is kept as it is. The next pass then
                    // finds the end of the line and reports an unterminated quotation.
                    if (c == '\\' && i < line.size())
                    {
                        static const std::map<char, char> escapes = {
                            {'n', '\n'}, {'t', '\t'}, {'r', '\r'}, {'"', '"'}, {'\\', '\\'}};
                        auto e = escapes.find(line[i]);
                        if (e == escapes.end())
                            fail(std::string("unknown escape \\") + line[i]);
                        c = e->second;
                        ++i;
                    }
                    word += c;
                }
                continue;
            }
            // The name must be non-empty and the '=' must come before any quote. So as="my file"
            // becomes option as with value my file, while "=x", "a"=b and a quoted a=b stay
            // positional arguments.
            if (c == '=' && !quoted && equals == std::string::npos && !word.empty())
                equals = word.size();
            word += c;
        }
        // The first word is always the keyword, even if it holds '=' or quotes.
        if (first)
            st.keyword = word;
        else if (equals != std::string::npos)
            st.options[word.substr(0, equals)] = word.substr(equals + 1);
        else
            st.args.push_back(word);
        first = false;
    }
    return st;
}

// Base 0 lets stoul accept 0x1F as hex and 017 as octal, with decimal otherwise.
uint32_t Number(const std::string& text, const std::function<void(const std::string&)>& fail)
{
    size_t used = 0;
    unsigned long value = 0;
    try
    {
        value = std::stoul(text, &used, 0);
    }
    catch (const std::exception&)
    {
        used = 0;
    }
    // The text fails if it is empty, has characters stoul did not use (12abc uses only 2 of 5),
    // causes a conversion exception, or is larger than 32 bits.
    if (used != text.size() || text.empty() || value > 0xFFFFFFFFul)
        fail("not a number: " + text);
    return static_cast<uint32_t>(value);
}

// Named values of an option, e.g. overwrite=version; numbers are accepted as well.
uint32_t Named(const std::map<std::string, uint32_t>& names, const std::string& text,
               const std::function<void(const std::string&)>& fail)
{
    // Exact names are tried first. Text starting with a digit falls back to Number, so overwrite=2
    // and overwrite=0x2 both work.
    auto it = names.find(text);
    if (it != names.end())
        return it->second;
    if (!text.empty() && std::isdigit(static_cast<unsigned char>(text.front())))
        return Number(text, fail);
    std::string known;
    for (const auto& [name, value] : names)
        known += (known.empty() ? "" : ", ") + name;
    // The list of expected names comes out alphabetical, in map order. The return after it is
    // reached only if fail returns.
    fail("unknown value " + text + " (expected " + known + ")");
    return 0;
}

const std::map<std::string, uint32_t> kPlatformNames = {{"i386", kPlatformI386},   {"armhf", kPlatformArmhf},
                                                        {"arm64", kPlatformArm64}, {"amd64", kPlatformAmd64},
                                                        {"linux", kThisPlatform},  {"all", kPlatformsAll}};
const std::map<std::string, uint32_t> kOverwriteNames = {
    {"always", overwriteAlways}, {"never", overwriteNever}, {"time", overwriteByTime}, {"version", overwriteByVersion}};
const std::map<std::string, uint32_t> kSharingNames = {
    {"none", sharingNone}, {"count", sharingCount}, {"owner", sharingOwner}, {"count-keep", sharingCountKeep}};
const std::map<std::string, uint32_t> kStorageNames = {
    {"deflate", storageDeflated}, {"raw", storageRaw}, {"beside", storageBeside}};
const std::map<std::string, uint32_t> kShortcutNames = {{"launcher", shortcutLauncher}, {"link", shortcutLink}};
const std::map<std::string, uint32_t> kRegTypeNames = {
    {"key", 0}, {"string", kRegString}, {"binary", kRegBinary}, {"dword", kRegDword}};
const std::map<std::string, uint32_t> kRegUninstallNames = {
    {"keep", 0}, {"value", kRegRemove}, {"key", kRegRemove}, {"tree", kRegRemoveTree}};
const std::map<std::string, uint32_t> kComponentFlagNames = {
    {"shown", kComponentShown}, {"selected", kComponentSelected}, {"always", kComponentAlways}};
// keep-same, ask and readonly are accepted here as zero bits only. File turns them into overwrite
// bits and the read-only attribute by looking at the words themselves.
const std::map<std::string, uint32_t> kFileFlagNames = {{"register", kInstallSelfRegister},
                                                        {"readonly-silent", kInstallReadOnlySilent},
                                                        {"permanent", kInstallPermanent},
                                                        {"keep-same", 0},
                                                        {"ask", 0},
                                                        {"readonly", 0}};
const std::map<std::string, uint32_t> kCommandKindNames = {{"run", commandRun}, {"call", commandCall}};

// The parser collects state line by line. m_section decides which statements are allowed,
// components stay in a flat list in the order they are declared until Parse links them, and packed
// file contents wait in m_entries under their component's address.
class CScriptParser
{
public:
    CScriptParser(std::string_view name, std::filesystem::path baseDir) : m_name(name), m_base(std::move(baseDir)) {}

    // Each call reads all the text. Lines split at '\n' and a trailing '\r' is dropped, so CRLF
    // scripts work.
    CSetupScript Parse(std::string_view text)
    {
        size_t start = 0;
        // Using <= with a break at the last newline handles a final line with no newline. Text
        // ending in '\n' produces one more empty line, which is counted and ignored.
        while (start <= text.size())
        {
            size_t end = text.find('\n', start);
            std::string_view line = text.substr(start, end == std::string_view::npos ? end : end - start);
            if (!line.empty() && line.back() == '\r')
                line.remove_suffix(1);
            ++m_line;
            Line(line);
            if (end == std::string_view::npos)
                break;
            start = end + 1;
        }
        CSetupScript script;
        script.support = std::move(m_support);
        script.config = std::move(m_script);
        // Parents are declared before their children, so each child finds its parent alive.
        for (auto& c : m_components)
        {
            // parent is a const pointer, so the cast gives a writable node. The address stays
            // valid after the owning unique_ptr is moved into the tree, because only the pointer
            // moves, not the object.
            auto* parent = const_cast<CComponent*>(c->parent);
            (parent ? parent->children : script.config.components).push_back(std::move(c));
        }
        // Entries are gathered in the same parents-first, depth-first order in which the
        // components' files are visited. This keeps the n-th entry matched with the n-th file in
        // that walk, whatever order the components were declared in.
        ForEachComponent(script.config.components, [&](const CComponent& c) {
            for (auto& entry : m_entries[&c])
                script.entries.push_back(std::move(entry));
        });
        return script;
    }

private:
    // Messages have the form name:line: what, using the number of the line being read.
    [[noreturn]] void Fail(const std::string& what) const
    {
        throw CException(m_name + ":" + std::to_string(m_line) + ": " + what);
    }
    // The lambda captures this, so it must not be used after the parser is gone.
    std::function<void(const std::string&)> Failer() const
    {
        return [this](const std::string& what) { Fail(what); };
    }

    void Line(std::string_view line)
    {
        std::string_view trimmed = line;
        while (!trimmed.empty() && std::isspace(static_cast<unsigned char>(trimmed.front())))
            trimmed.remove_prefix(1);
        if (trimmed.empty() || trimmed.front() == '#')
            return;
        if (trimmed.front() == '[')
            return Section(trimmed);
        Statement st = SplitLine(trimmed, Failer());
        using Handler = void (CScriptParser::*)(Statement&);
        // Each keyword maps to the section it must appear in and its handler. The table is built
        // once, and handlers can change the statement because Option removes the options it uses.
        static const std::map<std::string, std::pair<std::string, Handler>> handlers = {
            {"product", {"setup", &CScriptParser::HeaderString}},
            {"company", {"setup", &CScriptParser::HeaderString}},
            {"installdir", {"setup", &CScriptParser::HeaderString}},
            {"appname", {"setup", &CScriptParser::HeaderString}},
            {"title", {"setup", &CScriptParser::HeaderString}},
            {"licence", {"setup", &CScriptParser::HeaderString}},
            {"appexe", {"setup", &CScriptParser::HeaderString}},
            {"uninstalldir", {"setup", &CScriptParser::HeaderString}},
            {"string7", {"setup", &CScriptParser::HeaderString}},
            {"string19", {"setup", &CScriptParser::HeaderString}},
            {"string20", {"setup", &CScriptParser::HeaderString}},
            {"licence-file", {"setup", &CScriptParser::LicenceFile}},
            {"admin", {"setup", &CScriptParser::Admin}},
            {"platforms", {"setup", &CScriptParser::Platforms}},
            {"colors", {"setup", &CScriptParser::Colors}},
            {"support", {"support", &CScriptParser::Support}},
            {"parent", {"component", &CScriptParser::Parent}},
            {"name", {"component", &CScriptParser::ComponentString}},
            {"description", {"component", &CScriptParser::ComponentString}},
            {"needs", {"component", &CScriptParser::ComponentString}},
            {"owner", {"component", &CScriptParser::ComponentString}},
            {"flags", {"component", &CScriptParser::ComponentFlags}},
            {"file", {"component", &CScriptParser::File}},
            {"shortcut", {"component", &CScriptParser::Shortcut}},
            {"registry", {"component", &CScriptParser::Registry}},
            {"import-reg", {"component", &CScriptParser::ImportReg}},
            {"command", {"component", &CScriptParser::Command}},
        };
        auto it = handlers.find(st.keyword);
        if (it == handlers.end())
            Fail("unknown statement " + st.keyword);
        // A statement before any section header fails here, because m_section is still empty.
        // Component statements pass only after a component header has pushed a component, which is
        // what Current() depends on.
        if (it->second.first != m_section)
            Fail(st.keyword + " belongs in a [" + it->second.first + "] section");
        (this->*it->second.second)(st);
    }

    // Only the text between '[' and the first ']' is read, and anything after the ']' is ignored.
    // For example, [component core] opens component core.
    void Section(std::string_view line)
    {
        size_t close = line.find(']');
        if (close == std::string_view::npos)
            Fail("unterminated section header");
        Statement st = SplitLine(line.substr(1, close - 1), Failer());
        m_section = st.keyword;
        if (m_section == "component")
        {
            if (st.args.size() != 1)
                Fail("a component section names one identifier: [component ID]");
            // A component id can be declared only once, so a component section cannot be reopened
            // later. [setup] and [support] may appear more than once.
            for (const auto& c : m_components)
                if (c->id == st.args[0])
                    Fail("component " + st.args[0] + " is defined twice");
            m_components.push_back(std::make_unique<CComponent>());
            m_components.back()->id = st.args[0];
        }
        else if (m_section != "setup" && m_section != "support")
            Fail("unknown section [" + m_section + "]");
    }

    const std::string& Arg(const Statement& st, size_t i) const
    {
        if (st.args.size() <= i)
            Fail(st.keyword + " needs " + std::to_string(i + 1) + " argument(s)");
        return st.args[i];
    }
    // Option removes what it returns, so Done can report any option that no handler asked for.
    std::string Option(Statement& st, const std::string& key, std::string fallback = {}) const
    {
        auto it = st.options.find(key);
        if (it == st.options.end())
            return fallback;
        std::string value = it->second;
        st.options.erase(it);
        return value;
    }
    // Only the first extra argument, or the alphabetically first unused option, is reported.
    void Done(const Statement& st, size_t args) const
    {
        if (st.args.size() > args)
            Fail("unexpected argument " + st.args[args] + " to " + st.keyword);
        if (!st.options.empty())
            Fail("unknown option " + st.options.begin()->first + " to " + st.keyword);
    }
    // std::filesystem's operator/ lets an absolute path replace the base, so /x stays /x, while a
    // relative path resolves against the script's folder.
    std::filesystem::path Source(const std::string& path) const { return m_base / path; }
    // Arguments from position from onward are ORed together, so later words add bits and never
    // remove them.
    uint32_t Flags(const Statement& st, size_t from, const std::map<std::string, uint32_t>& names) const
    {
        uint32_t flags = 0;
        for (size_t i = from; i < st.args.size(); ++i)
            flags |= Named(names, st.args[i], Failer());
        return flags;
    }
    // This is always the most recently declared component, because a component's statements cannot
    // appear once another header has started.
    CComponent& Current() { return *m_components.back(); }

    // Only the keywords routed here reach this method, so at() always finds its field. A repeated
    // statement overwrites the earlier value.
    void HeaderString(Statement& st)
    {
        CSetupHeader& h = m_script.header;
        const std::map<std::string, std::string*> fields = {
            {"product", &h.productName}, {"company", &h.companyName},       {"installdir", &h.defaultInstallDir},
            {"appname", &h.appName},     {"title", &h.windowTitle},         {"licence", &h.licence},
            {"appexe", &h.appExe},       {"uninstalldir", &h.uninstallDir}, {"string7", &h.string7},
            {"string19", &h.string19},   {"string20", &h.string20}};
        *fields.at(st.keyword) = Arg(st, 0);
        // The check runs after the assignment, so the failing text is the one quoted in the
        // message.
        if (st.keyword == "uninstalldir" && !IsWritableFolderText(h.uninstallDir))
            Fail("uninstalldir " + h.uninstallDir + " is not below a folder such as <installdir>");
        Done(st, 1);
    }
    void LicenceFile(Statement& st)
    {
        // licence and licence-file write the same field, so whichever comes later wins.
        m_script.header.licence = ReadWholeFile(Source(Arg(st, 0)));
        Done(st, 1);
    }
    void Admin(Statement& st)
    {
        const std::string& v = Arg(st, 0);
        if (v != "yes" && v != "no")
            Fail("admin takes yes or no");
        // The bit is cleared and then set again, so the last admin statement decides.
        m_script.header.flags = (m_script.header.flags & ~kSetupAdminRequired) | (v == "yes" ? kSetupAdminRequired : 0);
        Done(st, 1);
    }
    void Platforms(Statement& st)
    {
        (void)Arg(st, 0);
        // Arg(st, 0) requires at least one platform, and every name given is ORed in. Done then
        // allows any number of words but no options.
        m_script.header.platforms = Flags(st, 0, kPlatformNames);
        Done(st, st.args.size());
    }
    void Colors(Statement& st)
    {
        for (size_t i = 0; i < 4; ++i)
            m_script.header.colors[i] = Number(Arg(st, i), Failer());
        Done(st, 4);
    }
    // With reference= the file is not read. An entry with the source text, an empty string and the
    // reference is stored. Otherwise the contents are read and stored under the as name, which
    // defaults to the source's file name. Done runs before any reading, so bad options fail first.
    void Support(Statement& st)
    {
        std::string ref = Option(st, "reference");
        std::string source = Arg(st, 0);
        std::string as = Option(st, "as", std::filesystem::path(source).filename().string());
        Done(st, 1);
        if (!ref.empty())
            m_support.push_back({source, "", ref});
        else
            m_support.push_back({as, ReadWholeFile(Source(source)), ""});
    }
    // Only earlier components can be found, because later ones are not yet in m_components. As
    // sections cannot be reopened, a parent link can only point backwards and never forms a cycle.
    // A second parent statement replaces the first.
    void Parent(Statement& st)
    {
        const std::string& id = Arg(st, 0);
        Done(st, 1);
        CComponent& self = Current();
        for (auto& c : m_components)
            if (c->id == id && c.get() != &self)
            {
                self.parent = c.get();
                return;
            }
        Fail("parent " + id + " is not a component defined earlier");
    }
    void ComponentString(Statement& st)
    {
        CComponent& c = Current();
        const std::map<std::string, std::string*> fields = {
            {"name", &c.name}, {"description", &c.description}, {"needs", &c.needs}, {"owner", &c.owner}};
        *fields.at(st.keyword) = Arg(st, 0);
        Done(st, 1);
    }
    void ComponentFlags(Statement& st)
    {
        std::string bits = Option(st, "bits", "0");
        // bits= adds raw bits to the named flags. The result replaces any earlier flags statement.
        Current().flags = Flags(st, 0, kComponentFlagNames) | Number(bits, Failer());
        Done(st, st.args.size());
    }

    void File(Statement& st)
    {
        std::filesystem::path source = Source(Arg(st, 0));
        CFileRecord f;
        f.folder = Arg(st, 1);
        f.name = Option(st, "as", source.filename().string());
        CheckDestination("file", f.folder, f.name);
        f.overwrite = Named(kOverwriteNames, Option(st, "overwrite", "always"), Failer());
        // The platforms option is split at commas or semicolons into a throwaway Statement so
        // Flags can reuse it. Empty parts are kept, so platforms=i386,,amd64 fails on the empty
        // name, while platforms=i386,amd64 ORs two bits.
        f.platforms =
            Flags({"", SplitText(Option(st, "platforms", "all"), {.separators = ",;", .skipEmpty = false}), {}}, 0,
                  kPlatformNames);
        f.sharing = Named(kSharingNames, Option(st, "shared", "none"), Failer());
        auto storage = static_cast<EEntryStorage>(Named(kStorageNames, Option(st, "store", "deflate"), Failer()));
        std::string mode = Option(st, "mode");
        std::string time = Option(st, "time", "source");
        f.installFlags = Flags(st, 2, kFileFlagNames);
        for (size_t i = 2; i < st.args.size(); ++i)
        {
            if (st.args[i] == "keep-same")
                f.overwrite |= kOverwriteKeepSame;
            else if (st.args[i] == "ask")
                f.overwrite |= kOverwriteAsk;
        }
        bool readOnly = std::find(st.args.begin() + 2, st.args.end(), "readonly") != st.args.end();
        // Positions 2 onward are all flag words, so any number is accepted, but an option that
        // nothing read fails.
        Done(st, st.args.size());

        struct stat info
        {
        };
        // Only an existing regular file is accepted, so directories and broken links fail.
        if (::stat(source.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
            Fail("cannot read " + source.string());
        CEntrySource entry;
        entry.storage = storage;
        if (storage == storageBeside)
            entry.besideName = f.name;
        entry.data = ReadWholeFile(source);
        // This limit keeps the size within the 32-bit size field.
        if (entry.data.size() > 0xFFFFFFF0u)
            Fail(source.string() + " is too large");
        f.size = static_cast<uint32_t>(entry.data.size());
        // mode= goes through Number, so mode=0644 is octal (420), but mode=644 is read as decimal
        // 644. Without mode=, the source file's permission bits are used.
        uint32_t permissions = mode.empty() ? (info.st_mode & 0777) : Number(mode, Failer());
        f.attributes = kAttributeArchive | (readOnly ? kAttributeReadOnly : 0) |
                       ((permissions & kAttributeModeMask) << kAttributeModeShift);
        // time=source takes the file's modification time. Any other value must match ParseTime's
        // format.
        f.time = time == "source" ? TimespecToFileTime(info.st_mtim) : ParseTime(time);
        Current().files.push_back(std::move(f));
        // Entries are added in the same order as this component's files, which keeps file n
        // matched with entry n.
        m_entries[&Current()].push_back(std::move(entry));
    }

    // setup installs a file only below the folders it may write into, by a plain name;
    // what it would refuse is refused here, before anything is packed.
    void CheckDestination(const std::string& what, const std::string& folder, const std::string& name) const
    {
        if (!IsWritableFolderText(folder))
            Fail(what + " folder " + folder + " is not below a folder such as <installdir>");
        if (!IsPlainFileName(name))
            Fail(what + " name " + name + " is not a plain file name");
    }

    uint64_t ParseTime(const std::string& text) const
    {
        std::tm tm{};
        // The text must match the format exactly. A null result, or characters left over after the
        // Z, is rejected.
        const char* end = strptime(text.c_str(), "%Y-%m-%dT%H:%M:%SZ", &tm);
        if (!end || *end)
            Fail("time takes source or YYYY-MM-DDTHH:MM:SSZ, not " + text);
        // timegm reads the fields as UTC, which matches the trailing Z. The fraction of a second
        // is zero.
        return TimespecToFileTime({timegm(&tm), 0});
    }

    void Shortcut(Statement& st)
    {
        CShortcutRecord s;
        s.kind = Named(kShortcutNames, Arg(st, 0), Failer());
        s.target = Arg(st, 1);
        s.path = Arg(st, 2);
        // A path with no slash has an empty folder. npos + 1 wraps to 0, so the whole path becomes
        // the name.
        const size_t slash = s.path.rfind('/');
        CheckDestination("shortcut", slash == std::string::npos ? "" : s.path.substr(0, slash),
                         s.path.substr(slash + 1));
        s.string4 = Option(st, "name");
        s.arguments = Option(st, "args");
        s.string6 = Option(st, "icon");
        s.string8 = Option(st, "comment");
        std::string terminal = Option(st, "terminal", "no");
        if (terminal != "yes" && terminal != "no")
            Fail("terminal takes yes or no");
        // Only yes or no reach this point, and they are stored as 1 or 0.
        s.number7 = terminal == "yes" ? 1 : 0;
        Done(st, 3);
        Current().shortcuts.push_back(std::move(s));
    }
    void Registry(Statement& st)
    {
        CRegistryRecord r;
        // The key text is stored as given. This method does not check its root prefix.
        r.key = Arg(st, 0);
        r.name = Option(st, "name");
        r.type = Named(kRegTypeNames, Option(st, "type", "string"), Failer());
        r.data = Option(st, "data");
        r.uninstallFlags = Named(kRegUninstallNames, Option(st, "uninstall", "value"), Failer());
        Done(st, 1);
        Current().registry.push_back(std::move(r));
    }
    // A REGEDIT4 file becomes registry records: one key record per [key], then its values.
    void ImportReg(Statement& st)
    {
        std::filesystem::path source = Source(Arg(st, 0));
        uint32_t uninstall = Named(kRegUninstallNames, Option(st, "uninstall", "value"), Failer());
        std::string replace = Option(st, "replace");
        Done(st, 1);
        // TEXT is everything before the first '='. An empty TEXT (=X) or a missing '=' fails, but
        // an empty REPLACEMENT (A=) deletes every match.
        size_t equals = replace.find('=');
        if (!replace.empty() && (equals == 0 || equals == std::string::npos))
            Fail("replace takes TEXT=REPLACEMENT");
        std::vector<RegOperation> ops;
        try
        {
            std::string text = ReadWholeFile(source);
            // After each replacement the search jumps past the inserted text, so a replacement
            // that contains TEXT is not scanned again. For example, replace=A=BA turns AA into
            // BABA and then stops.
            for (size_t at = 0;
                 !replace.empty() && (at = text.find(replace.substr(0, equals), at)) != std::string::npos;
                 at += replace.size() - equals - 1)
                text.replace(at, equals, replace.substr(equals + 1));
            ops = ParseRegText(text, source.string());
        }
        catch (const CException& e)
        {
            // Read and parse errors are raised again with the script's name and line in front.
            Fail(e.what());
        }
        std::string key;
        for (const RegOperation& op : ops)
        {
            std::string root = op.root == RegRoot::CurrentUser ? "HKCU\\" : "HKLM\\";
            switch (op.kind)
            {
            case RegOperation::opKey:
                key = root + op.path;
                // Type 0 marks a key record with no value.
                Current().registry.push_back({key, "", 0, 0, "", uninstall});
                break;
            case RegOperation::opValue:
                // Each value goes under the most recent key line. A value before any key gets an
                // empty key string.
                Current().registry.push_back({key, op.value.name, op.value.type, 0, ValueText(op.value), uninstall});
                break;
            // Any operation other than a key or a value, such as a deletion, stops the import.
            default:
                Fail(source.string() + ": deletions cannot be imported by setup");
            }
        }
    }
    std::string ValueText(const HiveValue& value) const
    {
        const auto& d = value.data;
        switch (value.type)
        {
        case REG_SZ:
            return std::string(d.begin(), d.end());
        case REG_DWORD:
            if (d.size() != 4)
                Fail("malformed dword value " + value.name);
            // Bytes are read little-endian. For example, 10 00 00 00 becomes "16". The last byte
            // is widened to 32 bits before the shift.
            return std::to_string(d[0] | (d[1] << 8) | (d[2] << 16) | (uint32_t{d[3]} << 24));
        case REG_BINARY:
        {
            std::string text;
            // Each byte becomes two hex digits, so the text is twice the data's length.
            for (uint8_t b : d)
                text += std::string{HexDigit(b >> 4, false), HexDigit(b, false)};
            return text;
        }
        default:
            // Fail does not return, so no value is needed after this call.
            Fail("value " + value.name + " has a type setup cannot write");
        }
    }
    void Command(Statement& st)
    {
        CCommandRecord m;
        m.phase = Number(Arg(st, 0), Failer());
        // Phases are numbered from 0 and must be below kCommandPhases.
        if (m.phase >= kCommandPhases)
            Fail("command phases are 0 to 5");
        m.kind = Named(kCommandKindNames, Arg(st, 1), Failer());
        m.module = Arg(st, 2);
        size_t args = 3;
        // Only call commands take a function word, as argument 4. That moves the expected argument
        // count from 3 to 4 for Done.
        if (m.kind == commandCall)
            m.function = Arg(st, args++);
        // The option is named arg for calls and args for runs. Passing the other name leaves it
        // unused, and Done fails.
        m.arguments = Option(st, m.kind == commandCall ? "arg" : "args");
        m.status = Option(st, "status");
        Done(st, args);
        Current().commands.push_back(std::move(m));
    }

    std::string m_name;
    std::filesystem::path m_base;
    // m_line is increased before each line is handled, so the first line is 1.
    int m_line = 0;
    std::string m_section;
    CSetupConfig m_script;
    std::vector<CSupportFile> m_support;
    std::vector<std::unique_ptr<CComponent>> m_components;
    // Keys are component addresses. These stay valid while the unique_ptrs are moved, because the
    // objects themselves never move.
    std::map<const CComponent*, std::vector<CEntrySource>> m_entries;
};

} // namespace

CSetupScript ParseSetupScript(std::string_view text, std::string_view name, const std::filesystem::path& baseDir)
{
    // A new parser is made for each call, so no section, component or line count carries over from
    // one script to the next.
    return CScriptParser(name, baseDir).Parse(text);
}

} // namespace orv::setup
