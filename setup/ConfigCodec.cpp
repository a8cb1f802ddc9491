// The configuration stream: records are read raw first, then resolved against the string pool.
#include "setup/ConfigCodec.h"

#include "setup/ArchiveFormat.h"
#include "setup/InflateReader.h"

#include <array>
#include <map>

namespace orv::setup
{
namespace
{

// Depth counts from 0 for top-level components, so at most 33 nested levels are accepted. This
// bounds the recursion of ReadComponent and Resolve.
constexpr unsigned kMaxDepth = 32;

template <size_t N> using Words = std::array<uint32_t, N>;

// Holds records exactly as read, because the string pool follows all records in the stream and
// references can only be resolved afterwards.
struct RawComponent
{
    Words<kComponentWords> words{};
    std::vector<Words<kFileWords>> files;
    std::vector<Words<kShortcutWords>> shortcuts;
    std::vector<Words<kRegistryWords>> registry;
    std::vector<Words<kCommandWords>> commands;
    std::vector<RawComponent> children;
};

template <size_t N> Words<N> ReadRecord(CInflateReader& in, uint32_t magic)
{
    // All N words are read before word 0 is compared with the magic.
    Words<N> words{};
    for (auto& w : words)
        w = in.ReadU32();
    if (words[0] != magic)
        throw CSetupError(msgConfigCorrupt);
    return words;
}

template <size_t N> std::vector<Words<N>> ReadRecords(CInflateReader& in, uint32_t count, uint32_t magic)
{
    std::vector<Words<N>> records;
    // Records are appended one at a time rather than reserving count, so a false count fails when
    // the stream runs out instead of in one large allocation.
    for (uint32_t i = 0; i < count; ++i)
        records.push_back(ReadRecord<N>(in, magic));
    return records;
}

RawComponent ReadComponent(CInflateReader& in, unsigned depth, uint32_t& fileCount)
{
    if (depth > kMaxDepth)
        throw CSetupError(msgConfigCorrupt);
    RawComponent c;
    // The stream order is: the component record, its files (word 11), shortcuts (word 8), registry
    // values (word 9), commands (word 10), then its children (word 7). This order is the same as
    // in WriteComponent.
    c.words = ReadRecord<kComponentWords>(in, kComponentMagic);
    c.files = ReadRecords<kFileWords>(in, c.words[11], kFileMagic);
    c.shortcuts = ReadRecords<kShortcutWords>(in, c.words[8], kShortcutMagic);
    c.registry = ReadRecords<kRegistryWords>(in, c.words[9], kRegistryMagic);
    c.commands = ReadRecords<kCommandWords>(in, c.words[10], kCommandMagic);
    // The running total covers the whole tree, so ReadConfiguration can compare it with the
    // header's file count.
    fileCount += c.words[11];
    for (uint32_t i = 0; i < c.words[7]; ++i)
        c.children.push_back(ReadComponent(in, depth + 1, fileCount));
    return c;
}

class CPoolResolver
{
public:
    explicit CPoolResolver(std::string pool) : m_pool(std::move(pool)) {}

    [[nodiscard]] std::string operator()(uint32_t ref) const
    {
        // 0 means no string. Otherwise start is ref - 1, and the string must end with a NUL inside
        // the pool. With pool "ab\0cd\0", ref 4 gives "cd", ref 3 gives "" and ref 7 throws.
        if (ref == 0)
            return {};
        size_t start = ref - 1;
        size_t end = start < m_pool.size() ? m_pool.find('\0', start) : std::string::npos;
        if (end == std::string::npos)
            throw CSetupError(msgConfigCorrupt);
        return m_pool.substr(start, end - start);
    }

private:
    std::string m_pool;
};

std::unique_ptr<CComponent> Resolve(const RawComponent& raw, const CPoolResolver& str, const CComponent* parent,
                                    uint32_t& nextEntry)
{
    auto c = std::make_unique<CComponent>();
    const auto& w = raw.words;
    c->id = str(w[1]);
    c->name = str(w[2]);
    c->description = str(w[3]);
    c->needs = str(w[4]);
    c->owner = str(w[5]);
    c->flags = w[6];
    c->parent = parent;
    for (const auto& f : raw.files)
        c->files.push_back({str(f[1]), str(f[2]), f[3], f[4], f[5], f[6], f[7],
                            f[8] | (static_cast<uint64_t>(f[9]) << 32), f[10], nextEntry++});
    for (const auto& s : raw.shortcuts)
        c->shortcuts.push_back({s[1], str(s[2]), str(s[3]), str(s[4]), str(s[5]), str(s[6]), s[7], str(s[8])});
    for (const auto& r : raw.registry)
        c->registry.push_back({str(r[1]), str(r[2]), r[3], r[4], str(r[5]), r[6]});
    for (const auto& m : raw.commands)
        c->commands.push_back({m[1], m[2], str(m[3]), str(m[4]), str(m[5]), str(m[6]), str(m[7])});
    for (const auto& child : raw.children)
        c->children.push_back(Resolve(child, str, c.get(), nextEntry));
    return c;
}

// Collects strings into the pool once each; references are offset + 1, 0 for none.
class CPoolBuilder
{
public:
    // Equal strings share one pool position, and an empty string is 0. Adding "a", "bc", then "a"
    // again gives references 1, 3 and 1, with pool "a\0bc\0".
    uint32_t operator()(const std::string& text)
    {
        if (text.empty())
            return 0;
        auto [it, added] = m_offsets.try_emplace(text, static_cast<uint32_t>(m_pool.size()));
        if (added)
        {
            m_pool += text;
            m_pool += '\0';
        }
        return it->second + 1;
    }
    [[nodiscard]] const std::string& Pool() const { return m_pool; }

private:
    std::map<std::string, uint32_t> m_offsets;
    std::string m_pool;
};

class CStreamWriter
{
public:
    void Word(uint32_t w)
    {
        for (int i = 0; i < 4; ++i)
            m_bytes += static_cast<char>((w >> (8 * i)) & 0xFF);
    }
    // Each argument is cast to 32 bits, so a size_t count keeps only its low word. The words are
    // written in argument order.
    template <class... W> void Words(W... words) { (Word(static_cast<uint32_t>(words)), ...); }
    void Bytes(const std::string& bytes) { m_bytes += bytes; }
    [[nodiscard]] std::string& Result() { return m_bytes; }

private:
    std::string m_bytes;
};

uint32_t CountFiles(const std::vector<std::unique_ptr<CComponent>>& list)
{
    uint32_t n = 0;
    ForEachComponent(list, [&](const CComponent& c) { n += static_cast<uint32_t>(c.files.size()); });
    return n;
}

void WriteComponent(const CComponent& c, CStreamWriter& out, CPoolBuilder& str)
{
    auto count = [](const auto& v) { return static_cast<uint32_t>(v.size()); };
    // The counts are written in the positions ReadComponent reads them from, and the records
    // follow in the same order.
    out.Words(kComponentMagic, str(c.id), str(c.name), str(c.description), str(c.needs), str(c.owner), c.flags,
              count(c.children), count(c.shortcuts), count(c.registry), count(c.commands), count(c.files));
    for (const auto& f : c.files)
        out.Words(kFileMagic, str(f.name), str(f.folder), f.overwrite, f.platforms, f.installFlags, f.attributes,
                  f.size, f.time & 0xFFFFFFFF, f.time >> 32, f.sharing);
    for (const auto& s : c.shortcuts)
        out.Words(kShortcutMagic, s.kind, str(s.target), str(s.path), str(s.string4), str(s.arguments), str(s.string6),
                  s.number7, str(s.string8));
    for (const auto& r : c.registry)
        out.Words(kRegistryMagic, str(r.key), str(r.name), r.type, r.number, str(r.data), r.uninstallFlags);
    for (const auto& m : c.commands)
        out.Words(kCommandMagic, m.kind, m.phase, str(m.module), str(m.function), str(m.arguments), str(m.status),
                  str(m.string7));
    for (const auto& child : c.children)
        WriteComponent(*child, out, str);
}

} // namespace

CSetupConfig ReadConfiguration(CInflateReader& in)
{
    Words<kHeaderWords> h{};
    for (auto& w : h)
        w = in.ReadU32();
    if (h[0] != kConfigMagic)
        throw CSetupError(msgConfigCorrupt);

    std::vector<RawComponent> raw;
    uint32_t fileCount = 0;
    for (uint32_t i = 0; i < h[15]; ++i)
        raw.push_back(ReadComponent(in, 0, fileCount));
    // A mismatch here also keeps the depth-first entry indices in step with the archive's entry
    // table.
    if (fileCount != h[16])
        throw CSetupError(msgConfigCorrupt);

    // Read the pool in pieces so that a false size fails at the stream's end, not in allocation.
    uint32_t poolSize = in.ReadU32();
    std::string pool;
    while (pool.size() < poolSize)
    {
        size_t piece = std::min<size_t>(poolSize - pool.size(), 64 * 1024);
        size_t at = pool.size();
        pool.resize(at + piece);
        in.Read(pool.data() + at, piece);
    }
    CPoolResolver str(std::move(pool));

    CSetupConfig config;
    CSetupHeader& head = config.header;
    head.version = h[1];
    head.productName = str(h[2]);
    head.companyName = str(h[3]);
    head.defaultInstallDir = str(h[4]);
    head.appName = str(h[5]);
    head.windowTitle = str(h[6]);
    head.string7 = str(h[7]);
    head.licence = str(h[8]);
    head.colors = {h[9], h[10], h[11], h[12]};
    head.flags = h[13];
    head.platforms = h[14];
    head.componentCount = h[15];
    head.fileCount = h[16];
    head.appExe = str(h[17]);
    head.uninstallDir = str(h[18]);
    head.string19 = str(h[19]);
    head.string20 = str(h[20]);

    // Numbering continues across top-level components, so indices are unique throughout the tree.
    uint32_t nextEntry = 0;
    for (const auto& component : raw)
        config.components.push_back(Resolve(component, str, nullptr, nextEntry));
    return config;
}

std::string WriteConfiguration(const CSetupConfig& config)
{
    CPoolBuilder str;
    CStreamWriter out;
    const CSetupHeader& h = config.header;
    out.Words(kConfigMagic, h.version, str(h.productName), str(h.companyName), str(h.defaultInstallDir), str(h.appName),
              str(h.windowTitle), str(h.string7), str(h.licence), h.colors[0], h.colors[1], h.colors[2], h.colors[3],
              h.flags, h.platforms, config.components.size(), CountFiles(config.components), str(h.appExe),
              str(h.uninstallDir), str(h.string19), str(h.string20));
    for (const auto& c : config.components)
        WriteComponent(*c, out, str);
    // The pool is written last because it is complete only once every record has added its
    // strings.
    out.Word(static_cast<uint32_t>(str.Pool().size()));
    out.Bytes(str.Pool());
    return std::move(out.Result());
}

} // namespace orv::setup
