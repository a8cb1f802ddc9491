// Pure path rules behind file references.
#include "documents/PathRules.h"

#include <algorithm>
#include <vector>

namespace orv
{
namespace
{

constexpr auto npos = std::string_view::npos;

size_t FindSeparator(std::string_view text, size_t from)
{
    for (size_t i = from; i < text.size(); ++i)
        if (IsPathSeparator(text[i]))
            return i;
    return npos;
}

size_t FindLastSeparator(std::string_view text)
{
    for (size_t i = text.size(); i > 0; --i)
        if (IsPathSeparator(text[i - 1]))
            return i - 1;
    return npos;
}

bool HasAbsoluteDirectory(const SPathPieces& pieces)
{
    // The directory must start with a separator: "C:\x" and "/x" count as absolute, but "\x"
    // without a root does not.
    if (pieces.directory.empty() || !IsPathSeparator(pieces.directory[0]))
        return false;
    // Without a drive or share root only "/" starts an absolute path: a
    // leading "\" names no drive, so there is no root to resolve it against.
    return !pieces.root.empty() || pieces.directory[0] == '/';
}

// Drive and share paths join with "\" and compare without regard to case.
bool IsForeignRoot(std::string_view root)
{
    // SplitPath sets a root only for drive and share paths, so any non-empty root is one of those.
    return !root.empty();
}

char SeparatorFor(std::string_view root)
{
    return IsForeignRoot(root) ? '\\' : '/';
}

bool EqualComponent(std::string_view a, std::string_view b, bool ignoreCase)
{
    if (!ignoreCase)
        return a == b;
    // Only ASCII letters are folded. The four-iterator form also makes strings of different
    // lengths unequal.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

// The directory's components as (leading separator + name) slices.
std::vector<std::string_view> CutComponents(std::string_view directory)
{
    std::vector<std::string_view> parts;
    size_t i = 0;
    while (i < directory.size())
    {
        // Example: "/a//b" gives "/a", "/" and "/b"; "a/b" gives "a" and "/b".
        size_t next = FindSeparator(directory, IsPathSeparator(directory[i]) ? i + 1 : i);
        if (next == npos)
            next = directory.size();
        parts.push_back(directory.substr(i, next - i));
        i = next;
    }
    return parts;
}

std::string_view NameOf(std::string_view component)
{
    return !component.empty() && IsPathSeparator(component[0]) ? component.substr(1) : component;
}

// Component names of a normalised directory, empty names left out.
std::vector<std::string_view> NamesOf(std::string_view directory)
{
    std::vector<std::string_view> names;
    for (auto part : CutComponents(directory))
        if (!NameOf(part).empty())
            names.push_back(NameOf(part));
    return names;
}

std::string JoinNames(const std::vector<std::string_view>& names, char separator)
{
    std::string out;
    for (auto name : names)
    {
        if (!out.empty())
            out += separator;
        out += name;
    }
    return out;
}

} // namespace

bool IsPathSeparator(char c)
{
    return c == '/' || c == '\\';
}

SPathPieces SplitPath(std::string_view path, PathNames names)
{
    SPathPieces pieces;
    size_t restStart = 0;
    // Any character followed by a colon counts as a drive, so the root is the first two
    // characters.
    if (path.size() >= 2 && path[1] == ':')
    {
        restStart = 2;
    }
    else if (path.size() >= 2 && path[0] == '\\' && path[1] == '\\')
    {
        // For "\\srv\share\dir\f" the root becomes "\\srv\share" and the rest is "\dir\f".
        const size_t afterServer = FindSeparator(path, 2);
        const size_t afterShare = afterServer == npos ? npos : FindSeparator(path, afterServer + 1);
        if (afterShare == npos)
        {
            // The path ends inside the server or share name: all of it is the root.
            pieces.root = path;
            // "\\srv\share" has the whole path as root and a directory of "\"; "\\srv" and
            // "\\srv\" have no directory.
            if (afterServer != npos && afterServer + 1 < path.size())
                pieces.directory = "\\";
            return pieces;
        }
        restStart = afterShare;
    }
    pieces.root = path.substr(0, restStart);
    const std::string_view rest = path.substr(restStart);

    if (names == PathNames::folder)
    {
        pieces.directory = rest;
        // A trailing separator is trimmed, except when the directory is a lone "/" or "\", which
        // stays as the top level.
        if (pieces.directory.size() >= 2 && IsPathSeparator(pieces.directory.back()))
            pieces.directory.pop_back();
        return pieces;
    }
    const size_t last = FindLastSeparator(rest);
    if (last == npos)
    {
        pieces.file = rest;
        return pieces;
    }
    // For "/b.c" the directory is "/", keeping the top level; for "/a/b.c" it is "/a".
    pieces.directory = last == 0 ? rest.substr(0, 1) : rest.substr(0, last);
    pieces.file = rest.substr(last + 1);
    return pieces;
}

bool IsAbsolutePath(std::string_view path)
{
    return HasAbsoluteDirectory(SplitPath(path, PathNames::folder));
}

std::string NormalizeDirectory(std::string_view directory)
{
    std::vector<std::string_view> kept;
    for (auto part : CutComponents(directory))
    {
        const auto name = NameOf(part);
        // Example: "/a/./b/../c" keeps "/a" and "/c", which gives "/a/c".
        if (name == ".")
            continue;
        if (name == "..")
        {
            if (!kept.empty())
                kept.pop_back();
            continue;
        }
        kept.push_back(part);
    }
    std::string out;
    for (auto part : kept)
        out += part;
    // "/.." leaves nothing to keep, so the leading separator is put back and the result is "/".
    if (out.empty() && !directory.empty() && IsPathSeparator(directory[0]))
        out = directory.substr(0, 1);
    return out;
}

std::string CombinePath(std::string_view relative, std::string_view baseFolder)
{
    const SPathPieces rel = SplitPath(relative, PathNames::file);
    if (!rel.root.empty() || HasAbsoluteDirectory(rel))
        return std::string(relative);
    const SPathPieces base = SplitPath(baseFolder, PathNames::folder);
    if (!HasAbsoluteDirectory(base))
        return std::string(relative);

    const char separator = SeparatorFor(base.root);
    std::string relDirectory = rel.directory;
    // Backslashes in a relative part become "/" when it is joined to a Linux base.
    if (separator == '/')
        std::replace(relDirectory.begin(), relDirectory.end(), '\\', '/');

    std::string joined = base.directory;
    if (!relDirectory.empty())
    {
        // base.directory cannot be empty here, because HasAbsoluteDirectory required a leading
        // separator. Example: "../x/f.c" against "/home/u/p" joins to "/home/u/p/../x", which
        // normalises to "/home/u/x" and then gets "/f.c".
        if (!IsPathSeparator(relDirectory[0]) && !IsPathSeparator(joined.back()))
            joined += separator;
        joined += relDirectory;
    }
    const std::string normalized = NormalizeDirectory(joined);
    std::string out = base.root + normalized;
    // Under a root of "/" no second separator is added, so the result does not start with "//".
    if (!(normalized.size() == 1 && IsPathSeparator(normalized[0])))
        out += separator;
    return out + rel.file;
}

std::string MakeRelativePath(std::string_view target, std::string_view baseFolder)
{
    const SPathPieces to = SplitPath(target, PathNames::file);
    const SPathPieces base = SplitPath(baseFolder, PathNames::folder);
    if (!HasAbsoluteDirectory(to) || !HasAbsoluteDirectory(base))
        return {};
    // Roots are compared without regard to case, so "c:" and "C:" match.
    if (!EqualComponent(NetworkPathForm(to.root), NetworkPathForm(base.root), true))
        return {};

    // Linux file names differ by case; folding case there would point a
    // relative reference at a different file.
    const bool ignoreCase = IsForeignRoot(base.root);
    const char separator = SeparatorFor(base.root);
    const std::string toDirectory = NormalizeDirectory(to.directory);
    const std::string baseDirectory = NormalizeDirectory(base.directory);
    const auto toNames = NamesOf(toDirectory);
    const auto baseNames = NamesOf(baseDirectory);

    size_t common = 0;
    while (common < toNames.size() && common < baseNames.size() &&
           EqualComponent(toNames[common], baseNames[common], ignoreCase))
        ++common;

    // Example: target "/a/b/f.c" against base "/a/c" shares one name, so the result is "..", "b",
    // "f.c", joined as "../b/f.c".
    std::vector<std::string_view> steps(baseNames.size() - common, "..");
    steps.insert(steps.end(), toNames.begin() + static_cast<std::ptrdiff_t>(common), toNames.end());
    if (!to.file.empty())
        steps.push_back(to.file);
    return JoinNames(steps, separator);
}

std::string NetworkPathForm(std::string_view path)
{
    return std::string(path);
}

std::string JoinPath(std::string_view folder, std::string_view name)
{
    if (folder.empty())
        return std::string(name);
    std::string out(folder);
    // A separator is added only when the folder does not already end in one, and a leading
    // separator on the name is dropped, so "/a/" and "/b" give "/a/b".
    if (!IsPathSeparator(out.back()))
        out += SeparatorFor(SplitPath(folder, PathNames::folder).root);
    if (!name.empty() && IsPathSeparator(name[0]))
        name.remove_prefix(1);
    return out += name;
}

std::pair<std::string, std::string> SplitFolderAndName(std::string_view path)
{
    const size_t last = FindLastSeparator(path);
    if (last == npos)
        return {std::string(), std::string(path)};
    // "a/b/c" gives {"a/b", "c"}, while "/f" gives {"", "f"}.
    return {std::string(path.substr(0, last)), std::string(path.substr(last + 1))};
}

std::string DocumentFolderOf(std::string_view path)
{
    const size_t last = FindLastSeparator(path);
    // "/doc" and "doc" both give an empty folder; "/p/doc" gives "/p".
    return last == npos || last == 0 ? std::string() : std::string(path.substr(0, last));
}

} // namespace orv
