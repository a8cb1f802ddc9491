// Pure path rules behind file references: split, normalise, combine, make-relative.
//
// `/` is the native separator and the root of an absolute Linux path. `\` is
// accepted as a separator everywhere, so stored paths written with backslashes
// (drive letters, \\server\share roots, `..\src\a.c`) keep working. Paths with
// a drive or share root join their pieces with `\`; all others with `/`.
#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace orv
{

struct SPathPieces
{
    std::string root;      // "X:" or "\\server\share"; empty for Linux paths
    std::string directory; // keeps its leading separator when it has one
    std::string file;
};

enum class PathNames
{
    file,   // the last component names a file
    folder, // the whole path names a folder
};

[[nodiscard]] bool IsPathSeparator(char c);

[[nodiscard]] SPathPieces SplitPath(std::string_view path, PathNames names);

// True for "/..." and for a drive or share root followed by a separator.
[[nodiscard]] bool IsAbsolutePath(std::string_view path);

// Drops "." and resolves ".." (a ".." at the top is dropped); each component
// keeps the separator that preceded it.
[[nodiscard]] std::string NormalizeDirectory(std::string_view directory);

// The relative path made absolute against the base folder; returned unchanged
// when it has a root of its own or the base is not absolute.
[[nodiscard]] std::string CombinePath(std::string_view relative, std::string_view baseFolder);

// The target relative to the base folder, or empty when the two have no
// common root. Linux paths compare case-sensitively, drive and share paths not.
[[nodiscard]] std::string MakeRelativePath(std::string_view target, std::string_view baseFolder);

// The network form of a drive path: Linux has no mapped drives, so the path.
[[nodiscard]] std::string NetworkPathForm(std::string_view path);

// folder + separator + name; an empty folder gives the name.
[[nodiscard]] std::string JoinPath(std::string_view folder, std::string_view name);

// Splits at the last separator: {folder, name}; no separator gives {"", path}.
[[nodiscard]] std::pair<std::string, std::string> SplitFolderAndName(std::string_view path);

// The folder a document at `path` resolves its references against: the text
// before the last separator, or empty when that separator is the first
// character or there is none.
[[nodiscard]] std::string DocumentFolderOf(std::string_view path);

} // namespace orv
