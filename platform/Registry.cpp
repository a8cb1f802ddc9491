// Hive files and CRegKey. Readers use a parsed copy cached per file and
// refreshed when the file changes. Every change is one transaction: take the
// hive's lock file (flock), re-read the file, apply just this change, write a
// temp file and rename it over the hive. Two processes saving at once thus
// never lose each other's keys, and a crash leaves the old or the new file.
#include "platform/Registry.h"

#include "platform/AtomicFile.h"
#include "platform/Files.h"
#include "platform/Hive.h"

#include <cstdlib>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace orv
{
namespace
{

// Stores the registry as REGEDIT4 text, one file per file root, and gives CRegKey its reads and
// writes on top of the hive tree. HiveFile hands out one CHiveFile per path. Reads go through
// Read, which re-parses only when the file's stat identity changed, and writes go through Modify,
// which takes the lock file, re-parses, applies the change and replaces the file. CRegKey keeps
// only a file root and a backslash path, so each call looks its key up again. Failures return a
// code and leave their text in a per-thread string that RegLastErrorText returns.
thread_local std::string t_lastError;

// Records text as this thread's last error and returns code unchanged, so callers can write return
// Fail(...).
LONG Fail(LONG code, std::string text)
{
    t_lastError = std::move(text);
    return code;
}

// The stat fields that together tell whether the file changed since it was parsed: a rename over
// the hive gives a new inode, and other writes change the size or times.
struct FileIdentity
{
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = -1;
    timespec modified{};
    timespec changed{};

    // Every field must agree, nanoseconds included, so two writes within one second still count as
    // a change where the file system keeps finer times.
    bool operator==(const FileIdentity& o) const
    {
        return device == o.device && inode == o.inode && size == o.size && modified.tv_sec == o.modified.tv_sec &&
               modified.tv_nsec == o.modified.tv_nsec && changed.tv_sec == o.changed.tv_sec &&
               changed.tv_nsec == o.changed.tv_nsec;
    }
};

FileIdentity IdentityOf(const struct stat& info)
{
    return {info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim};
}

class CHiveFile
{
public:
    // m_tree stays null until the first Refresh, so the first Read always parses the file.
    CHiveFile(std::filesystem::path path, RegRoot root) : m_path(std::move(path)), m_root(root) {}

    // Runs read(tree) on an up-to-date tree.
    LONG Read(const std::function<LONG(CHiveKey&)>& read)
    {
        // m_mutex serialises the threads of this process; the flock taken in Modify serialises
        // processes.
        std::lock_guard lock(m_mutex);
        if (const LONG rc = Refresh(false); rc != ERROR_SUCCESS)
            return rc;
        return read(*m_tree);
    }

    // Runs change(tree) under the file lock on the current file content and
    // saves when change reports ERROR_SUCCESS and changed something.
    LONG Modify(const std::function<LONG(CHiveKey&, bool& changed)>& change)
    {
        std::lock_guard lock(m_mutex);
        const auto folder = m_path.parent_path();
        std::error_code ec;
        // Creating the folder first lets the lock file and the hive be created where no folder
        // exists yet; a failure here is reported as the lock failure below.
        std::filesystem::create_directories(folder, ec);
        CFileLock fileLock;
        // The lock is taken on a separate "<hive>.lock" file, because the hive itself is replaced
        // by rename and a flock belongs to the old inode.
        if (ec || !fileLock.Acquire(m_path.string() + ".lock", lockExclusive, true))
            return Fail(ERROR_ACCESS_DENIED, m_path.string() + ": cannot lock the hive for writing");
        // Forced, so the change is applied to exactly what is on disk while the lock is held, not
        // to a cached tree that another process may have overtaken.
        if (const LONG rc = Refresh(true); rc != ERROR_SUCCESS)
            return rc;
        bool changed = false;
        const LONG rc = change(*m_tree, changed);
        if (rc != ERROR_SUCCESS || !changed)
            return rc;
        try
        {
            WriteFileAtomically(m_path, FormatHiveText(*m_tree, m_root));
        }
        catch (const CException& e)
        {
            m_tree.reset(); // the tree holds a change the file does not
            // ERROR_ACCESS_DENIED when the folder is not writable, ERROR_WRITE_FAULT for other
            // write failures; the exception text becomes the last error.
            return Fail(::access(folder.c_str(), W_OK) == 0 ? ERROR_WRITE_FAULT : ERROR_ACCESS_DENIED, e.what());
        }
        struct stat info
        {
        };
        // Recording the written file's identity lets the next Read reuse this tree without
        // parsing; if stat fails, the empty identity matches no existing file and forces a parse.
        m_identity = ::stat(m_path.c_str(), &info) == 0 ? IdentityOf(info) : FileIdentity{};
        return ERROR_SUCCESS;
    }

private:
    // A missing file gives an empty tree; an unchanged identity keeps the cached tree unless force
    // is set; anything else reads and parses the file again.
    LONG Refresh(bool force)
    {
        struct stat info
        {
        };
        if (::stat(m_path.c_str(), &info) != 0)
        {
            m_tree = std::make_unique<CHiveKey>(); // a missing file is an empty hive
            m_identity = FileIdentity{};
            return ERROR_SUCCESS;
        }
        const FileIdentity identity = IdentityOf(info);
        if (m_tree && !force && identity == m_identity)
            return ERROR_SUCCESS;
        // Cleared before reading so that after a failed read or parse m_tree stays null and the
        // next call retries instead of serving the old tree.
        m_tree.reset();
        std::ifstream in(m_path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        // Catches a file that exists but cannot be opened, such as one without read permission.
        if (!in)
            return Fail(ERROR_ACCESS_DENIED, m_path.string() + ": cannot read the hive");
        try
        {
            m_tree = ParseHiveText(text.str(), m_root, m_path.string());
        }
        catch (const CRegistryException& e)
        {
            // A malformed hive gives ERROR_BADDB with the parser's "<source>:<line>: <what>" text.
            return Fail(ERROR_BADDB, e.what());
        }
        m_identity = identity;
        return ERROR_SUCCESS;
    }

    const std::filesystem::path m_path;
    const RegRoot m_root;
    std::mutex m_mutex;
    std::unique_ptr<CHiveKey> m_tree;
    FileIdentity m_identity;
};

// Classes-root keys live in the LocalMachine file, so the result is a root that has a file of its
// own.
RegRoot FileRoot(RegRoot root)
{
    return root == RegRoot::ClassesRoot ? RegRoot::LocalMachine : root;
}

// One CHiveFile per resolved path, created on demand and kept for the process's lifetime, so every
// CRegKey shares its cache and mutex. ClassesRoot and LocalMachine resolve to the same path and so
// share an entry; references stay valid as the map grows, because unique_ptr keeps each object in
// place.
CHiveFile& HiveFile(RegRoot root)
{
    static std::mutex mutex;
    static std::map<std::filesystem::path, std::unique_ptr<CHiveFile>> files;
    const auto path = HiveFilePath(root);
    std::lock_guard lock(mutex);
    auto& file = files[path];
    if (!file)
        file = std::make_unique<CHiveFile>(path, FileRoot(root));
    return *file;
}

// Adds one backslash only when both parts are non-empty: ("Software\\Classes", "") gives
// "Software\\Classes", and ("", "A\\B") gives "A\\B".
std::string JoinPath(std::string_view base, std::string_view sub)
{
    std::string path(base);
    if (!path.empty() && !sub.empty())
        path += '\\';
    path += sub;
    return path;
}

// The three-byte view makes the NUL one of the characters searched for; a plain "\r\n\0" literal
// would end before it. These are refused in names because the hive is stored as line-based text.
bool HasLineBreakOrNul(std::string_view text)
{
    return text.find_first_of(std::string_view("\r\n\0", 3)) != text.npos;
}

const std::string_view kClassesPrefix = "Software\\Classes";

// "@" names the default value, as in .reg text, and maps to the empty name the tree uses.
std::string_view ValueName(std::string_view name)
{
    return name == "@" ? std::string_view() : name;
}

} // namespace

// Checks ORVANE_REGISTRY_DIR for both files, then /etc/orvane for LocalMachine, then
// $XDG_CONFIG_HOME/orvane, then $HOME/.config/orvane, and falls back to ./.config/orvane when HOME
// is unset or empty.
std::filesystem::path HiveFilePath(RegRoot root)
{
    const std::string file = std::string(RootName(FileRoot(root))) + ".reg";
    if (const char* dir = std::getenv("ORVANE_REGISTRY_DIR"); dir && *dir)
        return std::filesystem::path(dir) / file;
    if (FileRoot(root) == RegRoot::LocalMachine)
        return std::filesystem::path("/etc/orvane") / file;
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
        return std::filesystem::path(config) / "orvane" / file;
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / ".config" / "orvane" / file;
}

std::string RegLastErrorText()
{
    return t_lastError;
}

// Only checks that the key exists and then stores root and path; no content is held, so later
// calls see the file as it is then. An empty subKey always succeeds, even for a classes root not
// yet in the file.
LONG CRegKey::Open(RegRoot root, std::string_view subKey)
{
    Close();
    const std::string path = JoinPath(root == RegRoot::ClassesRoot ? kClassesPrefix : "", subKey);
    const LONG rc = HiveFile(root).Read(
        [&](CHiveKey& tree) { return subKey.empty() || tree.Find(path) ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND; });
    if (rc == ERROR_SUCCESS)
    {
        m_open = true;
        m_root = FileRoot(root);
        m_path = path;
    }
    return rc;
}

// Shares the parent's file root; here the joined path must exist even for an empty subKey, so a
// parent deleted since it was opened gives ERROR_FILE_NOT_FOUND.
LONG CRegKey::Open(const CRegKey& parent, std::string_view subKey)
{
    if (!parent.m_open)
        return ERROR_INVALID_PARAMETER;
    CRegKey opened;
    const std::string path = JoinPath(parent.m_path, subKey);
    const LONG rc = HiveFile(parent.m_root).Read([&](CHiveKey& tree) {
        return tree.Find(path) ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
    });
    if (rc == ERROR_SUCCESS)
        *this = CRegKey(parent.m_root, path);
    return rc;
}

LONG CRegKey::Create(RegRoot root, std::string_view subKey)
{
    return CreatePath(FileRoot(root), JoinPath(root == RegRoot::ClassesRoot ? kClassesPrefix : "", subKey));
}

LONG CRegKey::Create(const CRegKey& parent, std::string_view subKey)
{
    if (!parent.m_open)
        return ERROR_INVALID_PARAMETER;
    return CreatePath(parent.m_root, JoinPath(parent.m_path, subKey));
}

LONG CRegKey::CreatePath(RegRoot fileRoot, const std::string& path)
{
    Close();
    // Checked before locking, so invalid paths never touch the file.
    if (HasLineBreakOrNul(path) || KeyPathDepth(path) > kMaxKeyDepth)
        return ERROR_INVALID_PARAMETER;
    const LONG rc = HiveFile(fileRoot).Modify([&](CHiveKey& tree, bool& changed) {
        // changed only when the key was absent, so creating an existing key does not rewrite the
        // file.
        changed = !tree.Find(path);
        tree.FindOrCreate(path);
        return ERROR_SUCCESS;
    });
    if (rc == ERROR_SUCCESS)
        *this = CRegKey(fileRoot, path);
    return rc;
}

void CRegKey::Close()
{
    m_open = false;
    m_path.clear();
}

LONG CRegKey::ReadKey(const std::function<LONG(const CHiveKey&)>& read) const
{
    if (!m_open)
        return ERROR_INVALID_PARAMETER;
    return HiveFile(m_root).Read([&](CHiveKey& tree) {
        // Software\Classes counts as present even when absent from the file, so an opened
        // HKEY_CLASSES_ROOT reads as an empty key.
        static const CHiveKey noClasses; // the classes root exists implicitly
        const CHiveKey* key = tree.Find(m_path);
        if (!key && m_path == kClassesPrefix)
            key = &noClasses;
        return key ? read(*key) : ERROR_KEY_DELETED;
    });
}

LONG CRegKey::ModifyKey(const std::function<LONG(CHiveKey&, bool&)>& change)
{
    if (!m_open)
        return ERROR_INVALID_PARAMETER;
    return HiveFile(m_root).Modify([&](CHiveKey& tree, bool& changed) {
        // The classes root is materialised on first write so writes under an opened
        // HKEY_CLASSES_ROOT work; any other missing key gives ERROR_KEY_DELETED.
        if (m_path == kClassesPrefix)
            tree.FindOrCreate(m_path);
        CHiveKey* key = tree.Find(m_path);
        return key ? change(*key, changed) : ERROR_KEY_DELETED;
    });
}

LONG CRegKey::QueryValue(std::string_view name, DWORD& type, std::vector<uint8_t>& data) const
{
    return ReadKey([&](const CHiveKey& key) {
        const HiveValue* value = key.FindValue(ValueName(name));
        if (!value)
            return ERROR_FILE_NOT_FOUND;
        type = value->type;
        data = value->data;
        return ERROR_SUCCESS;
    });
}

LONG CRegKey::QueryString(std::string_view name, std::string& value) const
{
    DWORD type = REG_NONE;
    std::vector<uint8_t> data;
    if (const LONG rc = QueryValue(name, type, data); rc != ERROR_SUCCESS)
        return rc;
    if (type != REG_SZ && type != REG_EXPAND_SZ)
        return ERROR_UNSUPPORTED_TYPE;
    value.assign(data.begin(), data.end());
    return ERROR_SUCCESS;
}

LONG CRegKey::QueryString(std::string_view name, char* buffer, DWORD& size) const
{
    std::string value;
    if (const LONG rc = QueryString(name, value); rc != ERROR_SUCCESS)
        return rc;
    // needed counts the terminating NUL: for "abc", size becomes 4. size is set even on failure,
    // so a call with a null buffer reports the size to allocate.
    const DWORD needed = static_cast<DWORD>(value.size() + 1);
    const DWORD capacity = size;
    size = needed;
    if (!buffer || capacity < needed)
        return ERROR_MORE_DATA;
    std::copy(value.begin(), value.end(), buffer);
    buffer[value.size()] = '\0';
    return ERROR_SUCCESS;
}

LONG CRegKey::QueryDword(std::string_view name, DWORD& value) const
{
    DWORD type = REG_NONE;
    std::vector<uint8_t> data;
    if (const LONG rc = QueryValue(name, type, data); rc != ERROR_SUCCESS)
        return rc;
    // A DWORD is four little-endian bytes; data of another length is refused, not padded.
    if (type != REG_DWORD || data.size() != 4)
        return ERROR_UNSUPPORTED_TYPE;
    value = data[0] | (DWORD(data[1]) << 8) | (DWORD(data[2]) << 16) | (DWORD(data[3]) << 24);
    return ERROR_SUCCESS;
}

LONG CRegKey::QueryBinary(std::string_view name, std::vector<uint8_t>& value) const
{
    DWORD type = REG_NONE;
    std::vector<uint8_t> data;
    if (const LONG rc = QueryValue(name, type, data); rc != ERROR_SUCCESS)
        return rc;
    if (type != REG_BINARY)
        return ERROR_UNSUPPORTED_TYPE;
    value = std::move(data);
    return ERROR_SUCCESS;
}

LONG CRegKey::SetValue(std::string_view name, DWORD type, std::span<const uint8_t> data)
{
    name = ValueName(name);
    if (HasLineBreakOrNul(name) || (type == REG_DWORD && data.size() != 4))
        return ERROR_INVALID_PARAMETER;
    std::vector<uint8_t> bytes(data.begin(), data.end());
    // Normalising before the comparison below makes "abc" with or without a trailing NUL compare
    // equal, so writing an unchanged value does not rewrite the file.
    NormalizeValueData(type, bytes);
    return ModifyKey([&](CHiveKey& key, bool& changed) {
        const HiveValue* old = key.FindValue(name);
        changed = !old || old->type != type || old->data != bytes;
        if (changed)
            key.SetValue(name, type, bytes);
        return ERROR_SUCCESS;
    });
}

LONG CRegKey::SetString(std::string_view name, std::string_view value)
{
    return SetValue(name, REG_SZ, {reinterpret_cast<const uint8_t*>(value.data()), value.size()});
}

LONG CRegKey::SetDword(std::string_view name, DWORD value)
{
    // Stored little-endian to match QueryDword: 0x12345678 becomes 78 56 34 12.
    const uint8_t bytes[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
    return SetValue(name, REG_DWORD, bytes);
}

LONG CRegKey::SetBinary(std::string_view name, std::span<const uint8_t> value)
{
    return SetValue(name, REG_BINARY, value);
}

// index follows KeyNameLess order (upper-cased bytes); each call re-reads the file, so the order
// can shift if another process changes the key between calls.
LONG CRegKey::EnumKey(DWORD index, std::string& name) const
{
    return ReadKey([&](const CHiveKey& key) {
        if (index >= key.SubKeys().size())
            return ERROR_NO_MORE_ITEMS;
        name = std::next(key.SubKeys().begin(), index)->second->Name();
        return ERROR_SUCCESS;
    });
}

// Values come in the order they were first set, since SetValue replaces a value in place.
LONG CRegKey::EnumValue(DWORD index, std::string& name, DWORD* type) const
{
    return ReadKey([&](const CHiveKey& key) {
        if (index >= key.Values().size())
            return ERROR_NO_MORE_ITEMS;
        name = key.Values()[index].name;
        if (type)
            *type = key.Values()[index].type;
        return ERROR_SUCCESS;
    });
}

// A read failure is ignored, so an unopened or deleted key yields an empty list, just like a key
// without subkeys.
std::vector<std::string> CRegKey::SubKeyNames() const
{
    std::vector<std::string> names;
    (void)ReadKey([&](const CHiveKey& key) {
        for (const auto& [name, child] : key.SubKeys())
            names.push_back(child->Name());
        return ERROR_SUCCESS;
    });
    return names;
}

std::vector<std::string> CRegKey::ValueNames() const
{
    std::vector<std::string> names;
    (void)ReadKey([&](const CHiveKey& key) {
        for (const auto& value : key.Values())
            names.push_back(value.name);
        return ERROR_SUCCESS;
    });
    return names;
}

// A path with no names, such as "" or "\\", is refused instead of being passed to DeleteTree.
LONG CRegKey::DeleteSubKeyTree(std::string_view subKey)
{
    if (KeyPathDepth(subKey) == 0)
        return ERROR_INVALID_PARAMETER;
    return ModifyKey([&](CHiveKey& key, bool& changed) {
        changed = key.DeleteTree(subKey);
        return changed ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
    });
}

LONG CRegKey::DeleteValue(std::string_view name)
{
    return ModifyKey([&](CHiveKey& key, bool& changed) {
        changed = key.DeleteValue(ValueName(name));
        return changed ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
    });
}

namespace
{

// Patterns apply in map order, so later patterns also see text produced by earlier ones. The
// search resumes after the inserted text, so a replacement containing its own pattern does not
// loop: {"%A%" to "x%A%"} on "%A%" gives "x%A%".
void ReplaceAll(std::string& text, const std::map<std::string, std::string>& replacements)
{
    for (const auto& [from, to] : replacements)
    {
        if (from.empty())
            continue;
        for (size_t pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size()))
            text.replace(pos, from.size(), to);
    }
}

} // namespace

// Splits the operations between the LocalMachine file (HKCR included) and the CurrentUser file,
// one Modify transaction each. changed is always set, so each non-empty group rewrites its file;
// if the CurrentUser file fails, the LocalMachine changes already written stay.
void ImportRegOperations(std::vector<RegOperation> operations, std::string_view sourceName)
{
    std::vector<RegOperation> perFile[2];
    for (auto& op : operations)
        perFile[FileRoot(op.root) == RegRoot::LocalMachine ? 0 : 1].push_back(std::move(op));
    const RegRoot roots[2] = {RegRoot::LocalMachine, RegRoot::CurrentUser};
    for (int i = 0; i < 2; ++i)
    {
        if (perFile[i].empty())
            continue;
        const LONG rc = HiveFile(roots[i]).Modify([&](CHiveKey& tree, bool& changed) {
            ApplyRegOperations(tree, perFile[i]);
            changed = true;
            return ERROR_SUCCESS;
        });
        if (rc != ERROR_SUCCESS)
            throw CRegistryException(std::string(sourceName) + ": cannot import: " + RegLastErrorText());
    }
}

// Substitutes after parsing, so replacement text is never read as .reg syntax; key paths, value
// names and string data are changed, while DWORD and binary data are left alone.
void ImportRegText(std::string_view text, std::string_view sourceName,
                   const std::map<std::string, std::string>& replacements)
{
    auto operations = ParseRegText(text, sourceName);
    for (auto& op : operations)
    {
        ReplaceAll(op.path, replacements);
        ReplaceAll(op.value.name, replacements);
        if (op.value.type == REG_SZ || op.value.type == REG_EXPAND_SZ)
        {
            std::string data(op.value.data.begin(), op.value.data.end());
            ReplaceAll(data, replacements);
            op.value.data.assign(data.begin(), data.end());
        }
    }
    ImportRegOperations(std::move(operations), sourceName);
}

void ImportRegFile(const std::filesystem::path& path, const std::map<std::string, std::string>& replacements)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw CFileException(path.string(), "cannot open the file");
    std::ostringstream text;
    text << in.rdbuf();
    // A read error after a successful open gets its own message, separate from a failure to open.
    if (!in)
        throw CFileException(path.string(), "cannot read the file");
    ImportRegText(text.str(), path.string(), replacements);
}

} // namespace orv
