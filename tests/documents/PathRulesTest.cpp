// Path pieces, normalise, combine and make-relative, for Linux and stored foreign paths.
#include "documents/PathRules.h"

#include <gtest/gtest.h>

namespace orv
{
namespace
{

// Both separators split pieces. A drive letter or a \\server\share prefix is the root, and the
// directory keeps its leading separator, reduced to a bare separator at the root. With
// PathNames::folder, each example ends in a separator or a root and yields an empty file.
TEST(PathRules, SplitsIntoRootDirectoryAndFile)
{
    struct Case
    {
        const char* path;
        PathNames names;
        const char* root;
        const char* directory;
        const char* file;
    } const cases[] = {
        {"C:\\work\\a.c", PathNames::file, "C:", "\\work", "a.c"},
        {"C:\\a.c", PathNames::file, "C:", "\\", "a.c"},
        {"\\a.c", PathNames::file, "", "\\", "a.c"},
        {"a.c", PathNames::file, "", "", "a.c"},
        {"\\\\srv\\share\\dir\\a.c", PathNames::file, "\\\\srv\\share", "\\dir", "a.c"},
        {"\\\\srv\\share", PathNames::file, "\\\\srv\\share", "\\", ""},
        {"\\\\srv", PathNames::folder, "\\\\srv", "", ""},
        {"C:\\work\\", PathNames::folder, "C:", "\\work", ""},
        {"C:\\", PathNames::folder, "C:", "\\", ""},
        {"/home/jo/src/a.c", PathNames::file, "", "/home/jo/src", "a.c"},
        {"/a.c", PathNames::file, "", "/", "a.c"},
        {"/home/jo/", PathNames::folder, "", "/home/jo", ""},
    };
    for (const auto& c : cases)
    {
        const auto pieces = SplitPath(c.path, c.names);
        EXPECT_EQ(pieces.root, c.root) << c.path;
        EXPECT_EQ(pieces.directory, c.directory) << c.path;
        EXPECT_EQ(pieces.file, c.file) << c.path;
    }
}

// A path is absolute with a drive and either separator, a leading "/", or a full server share. A
// drive with no separator, a leading backslash alone, or a server with no share is not absolute.
TEST(PathRules, AbsolutePaths)
{
    for (const char* path : {"/", "/a", "C:\\a", "C:/a", "\\\\srv\\share\\a"})
        EXPECT_TRUE(IsAbsolutePath(path)) << path;
    for (const char* path : {"", "a/b", "..\\a", "C:a", "\\a", "\\\\srv"})
        EXPECT_FALSE(IsAbsolutePath(path)) << path;
}

// Dot pieces are dropped, and ".." removes the piece before it. A ".." above the root is
// discarded, so "..\\..\\a" becomes "\\a", and each input's separator style is kept.
TEST(PathRules, NormalizesDirectories)
{
    struct Case
    {
        const char* in;
        const char* out;
    } const cases[] = {
        {"\\a\\.\\b\\..\\c", "\\a\\c"}, {"\\..\\a", "\\a"}, {"\\a\\..", "\\"}, {"..\\..\\a", "\\a"},
        {"/x/proj/../src", "/x/src"},   {"/./", "/"},       {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NormalizeDirectory(c.in), c.out) << c.in;
}

// The relative path is joined to an absolute base and normalised, and an absolute first argument
// is returned unchanged. A base that is not absolute, a bare drive included, returns the relative
// path as it was. On a "/" base, backslashes become "/".
TEST(PathRules, CombinesRelativeWithBase)
{
    struct Case
    {
        const char* relative;
        const char* base;
        const char* out;
    } const cases[] = {
        {"..\\src\\a.c", "D:\\x\\proj", "D:\\x\\src\\a.c"},
        {"a.c", "C:\\a\\.\\b\\..\\c", "C:\\a\\c\\a.c"},
        {"a.c", "C:\\", "C:\\a.c"},
        {"..\\..\\a.c", "C:\\p", "C:\\a.c"},
        {"E:\\abs.c", "C:\\p", "E:\\abs.c"},
        {"a.c", "relative\\base", "a.c"},
        {"a.c", "D:", "a.c"},
        {"../src/a.c", "/x/proj", "/x/src/a.c"},
        // A relative path stored with backslashes resolves on Linux.
        {"..\\src\\sub\\a.c", "/x/proj", "/x/src/sub/a.c"},
        {"/abs/a.c", "/x/proj", "/abs/a.c"},
        {"a.c", "/", "/a.c"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CombinePath(c.relative, c.base), c.out) << c.relative << " + " << c.base;
}

// Drive paths compare case-insensitively and Linux paths case-sensitively. Different drives or
// shares, a relative target, or a Linux target against a drive base all give an empty string.
TEST(PathRules, MakesRelativePaths)
{
    struct Case
    {
        const char* target;
        const char* base;
        const char* out;
    } const cases[] = {
        {"C:\\work\\src\\a.c", "C:\\work\\proj", "..\\src\\a.c"},
        {"c:\\WORK\\src\\a.c", "C:\\work\\proj", "..\\src\\a.c"},
        {"C:\\work\\proj\\a.c", "C:\\work\\proj", "a.c"},
        {"C:\\a.c", "C:\\", "a.c"},
        {"C:\\x\\y\\a.c", "C:\\", "x\\y\\a.c"},
        {"D:\\work\\a.c", "C:\\work", ""},
        {"\\\\srv\\share\\a.c", "C:\\work", ""},
        {"\\\\srv\\one\\a.c", "\\\\srv\\two\\p", ""},
        {"relative\\a.c", "C:\\work", ""},
        {"/work/src/a.c", "/work/proj", "../src/a.c"},
        {"/work/proj/sub/a.c", "/work/proj", "sub/a.c"},
        {"/a.c", "/x/y", "../../a.c"},
        // Linux names differ by case: Src is not src.
        {"/work/Src/a.c", "/work/src", "../Src/a.c"},
        {"/work/a.c", "C:\\work", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MakeRelativePath(c.target, c.base), c.out) << c.target << " from " << c.base;
}

TEST(PathRules, MakeRelativeThenCombineRoundTrips)
{
    // Each target, inside or outside the base, is returned unchanged by make-relative followed by
    // combine; "/other" climbs past the base's parent to the root.
    for (const char* target : {"/w/src/a.c", "/w/a.c", "/other/deep/x.h", "/w/proj/in/b.c"})
        EXPECT_EQ(CombinePath(MakeRelativePath(target, "/w/proj"), "/w/proj"), target);
}

TEST(PathRules, JoinsAndSplitsFolderAndName)
{
    // A separator in the folder's style is added only when needed and never doubled, and an empty
    // folder returns the name alone.
    EXPECT_EQ(JoinPath("", "a.c"), "a.c");
    EXPECT_EQ(JoinPath("/x", "a.c"), "/x/a.c");
    EXPECT_EQ(JoinPath("/x/", "/a.c"), "/x/a.c");
    EXPECT_EQ(JoinPath("C:\\x", "a.c"), "C:\\x\\a.c");
    EXPECT_EQ(SplitFolderAndName("/x/a.c"), std::make_pair(std::string("/x"), std::string("a.c")));
    EXPECT_EQ(SplitFolderAndName("a.c"), std::make_pair(std::string(), std::string("a.c")));
}

TEST(PathRules, DocumentFolder)
{
    // The file name and its separator are dropped, so a drive root leaves the bare drive. A
    // document with no drive, including "\\a.ovs", gives an empty folder.
    EXPECT_EQ(DocumentFolderOf("D:\\p\\a.ovs"), "D:\\p");
    EXPECT_EQ(DocumentFolderOf("D:\\a.ovs"), "D:");
    EXPECT_EQ(DocumentFolderOf("\\a.ovs"), "");
    EXPECT_EQ(DocumentFolderOf("a.ovs"), "");
    EXPECT_EQ(DocumentFolderOf("/home/jo/p/a.ovs"), "/home/jo/p");
}

} // namespace
} // namespace orv
