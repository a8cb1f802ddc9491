// File references: resolution messages, stored form, and following a moved ScanSet.
#include "documents/FileReference.h"

#include "documents/ObjectStream.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace orv
{
namespace
{

namespace fs = std::filesystem;

// Takes the reference by value and serializes it, relative to folder, into memory. Flush comes
// before Take so that buffered bytes are included.
std::string Store(CFileReference reference, const std::string& folder)
{
    CMemorySink sink;
    CObjectStream stream(sink);
    reference.Serialize(stream, folder);
    stream.Flush();
    return sink.Take();
}

// Reads one reference back and expects the whole input to be consumed. A reader that takes fewer
// bytes than were written fails here.
CFileReference Load(const std::string& bytes, const std::string& folder)
{
    CMemorySource source(bytes);
    CObjectStream stream(source);
    CFileReference reference;
    reference.Serialize(stream, folder);
    EXPECT_EQ(stream.BytesLeft(), 0u);
    return reference;
}

TEST(FileReference, ResolvesEachKindWithItsMessages)
{
    test::TempDir dir;
    const std::string root = dir.path().string();
    dir.Write("base/a.c", "x");
    dir.Write("common/std.otk", "x");
    fs::create_directories(dir / "common2/std.otk"); // a folder with a file's name
    dir.Write("special/sub/b.c", "x");

    // The context supplies the base folder, the search folders in the order they are tried, and
    // named special folders. Special folder names match without regard to case, so SOURCES finds
    // Sources. A search failure lists the folders joined by ';'.
    SResolveContext context;
    context.baseFolder = root + "/base";
    context.searchPath = {root + "/common2", root + "/common"};
    context.specialFolders = {{"Sources", root + "/special"}};
    const std::string missing = root + "/base/none.c";

    struct Case
    {
        CFileReference reference;
        ResolveWant want;
        std::string resolved; // empty: fails with `error`
        std::string error;
    } const cases[] = {
        {{}, ResolveWant::file, "", "Attempt to resolve uninitialized file/folder name"},
        {{refAbsolute, root + "/base/a.c"}, ResolveWant::file, root + "/base/a.c", ""},
        {{refAbsolute, missing}, ResolveWant::file, "", std::string(std::strerror(ENOENT)) + " - " + missing},
        {{refAbsolute, root + "/base"},
         ResolveWant::file,
         "",
         "'" + root + "/base' refers to a folder rather than a file"},
        {{refAbsolute, root + "/base/a.c"},
         ResolveWant::folder,
         "",
         "'" + root + "/base/a.c' refers to a file rather than a folder"},
        {{refRelative, root + "/base/a.c"}, ResolveWant::file, root + "/base/a.c", ""},
        {{refSpecial, "sub/b.c", "SOURCES"}, ResolveWant::file, root + "/special/sub/b.c", ""},
        {{refSpecial, "sub/b.c", "Nowhere"}, ResolveWant::file, "", "Unknown special folder name <Nowhere>"},
        // The folder of that name in the first search folder is passed over.
        {{refSearchPath, "std.otk"}, ResolveWant::file, root + "/common/std.otk", ""},
        {{refSearchPath, "other.otk"},
         ResolveWant::file,
         "",
         "The file could not be found on the search path - " + root + "/common2;" + root + "/common"},
        {{refSearchPath, "common"},
         ResolveWant::folder,
         "",
         "The folder could not be found on the search path - " + root + "/common2;" + root + "/common"},
    };
    // Resolve returns true exactly when no error text is set, and it leaves resolved empty on
    // failure.
    for (const auto& c : cases)
    {
        std::string resolved, error;
        EXPECT_EQ(c.reference.Resolve(context, c.want, resolved, error), c.error.empty()) << c.reference.Path();
        EXPECT_EQ(resolved, c.resolved) << c.reference.Path();
        EXPECT_EQ(error, c.error) << c.reference.Path();
    }

    std::string resolved, error;
    // With an empty context, the search-path message ends in a full stop and lists no folders.
    EXPECT_FALSE(CFileReference(refSearchPath, "std.otk").Resolve({}, ResolveWant::file, resolved, error));
    EXPECT_EQ(error, "The file could not be found on the search path.");
}

TEST(FileReference, DisplayTextAndEquality)
{
    // Display text puts a special folder's name in angle brackets, then a backslash, then the
    // stored path. Equality compares the kind, the path with its letter case, and the special
    // folder name.
    EXPECT_EQ(CFileReference(refSpecial, "sub/b.c", "Sources").DisplayText(), "<Sources>\\sub/b.c");
    EXPECT_EQ(CFileReference(refRelative, "/a/b.c").DisplayText(), "/a/b.c");
    EXPECT_EQ(CFileReference(refRelative, "/a/b.c"), CFileReference(refRelative, "/a/b.c"));
    EXPECT_FALSE(CFileReference(refRelative, "/a/b.c") == CFileReference(refAbsolute, "/a/b.c"));
    EXPECT_FALSE(CFileReference(refRelative, "/a/b.c") == CFileReference(refRelative, "/a/B.c"));
    EXPECT_FALSE(CFileReference(refSpecial, "b", "X") == CFileReference(refSpecial, "b", "Y"));
}

TEST(FileReference, StoresKindPathAndRelativeForm)
{
    using namespace std::string_literals;
    // From /w/proj, the relative form of /w/src/a.c is ../src/a.c, and both forms appear in the
    // bytes. Across C: and D:, no relative form appears. A special reference also writes its
    // folder name, and a search-path reference writes only its name.
    EXPECT_EQ(Store({refRelative, "/w/src/a.c"}, "/w/proj"), "\x02\0\0\0\x0A/w/src/a.c\x0A../src/a.c"s);
    EXPECT_EQ(Store({refRelative, "C:\\w\\a.c"}, "D:\\w"), "\x02\0\0\0\x08"
                                                           "C:\\w\\a.c\x00"s);
    EXPECT_EQ(Store({refSpecial, "b.c", "S"}, "/w"), "\x03\0\0\0\x03"
                                                     "b.c\x01S"s);
    EXPECT_EQ(Store({refSearchPath, "std.otk"}, "/w"), "\x04\0\0\0\x07std.otk"s);
    // A special reference comes through the round trip equal to the original.
    const CFileReference special = Load(Store({refSpecial, "b.c", "S"}, "/w"), "/w");
    EXPECT_EQ(special, CFileReference(refSpecial, "b.c", "S"));
}

TEST(FileReference, FollowsAScanSetMovedWithItsSources)
{
    test::TempDir dir;
    dir.Write("old/proj/x.ovs", "");
    dir.Write("old/src/deep/a.c", "x");
    const std::string oldRoot = (dir / "old").string();
    const std::string bytes = Store({refRelative, oldRoot + "/src/deep/a.c"}, oldRoot + "/proj");

    fs::rename(dir / "old", dir / "new");
    const std::string newRoot = (dir / "new").string();
    // After the move, ../src/deep/a.c taken from new/proj finds the file, so the relative form
    // wins. From new/other/proj it would point at new/other/src/deep/a.c, which does not exist.
    EXPECT_EQ(Load(bytes, newRoot + "/proj").Path(), newRoot + "/src/deep/a.c");
    // Without the file at the relative place, or without a folder, the absolute path stands.
    EXPECT_EQ(Load(bytes, newRoot + "/other/proj").Path(), oldRoot + "/src/deep/a.c");
    EXPECT_EQ(Load(bytes, "").Path(), oldRoot + "/src/deep/a.c");
}

TEST(FileReference, RelativeFormWrittenWithBackslashesResolvesHere)
{
    using namespace std::string_literals;
    test::TempDir dir;
    dir.Write("src/sub/a.c", "x");
    // The relative form was written with backslashes. Applied to proj here, ..\src\sub\a.c still
    // reaches src/sub/a.c, which exists, so it replaces the C: path.
    const std::string bytes = "\x02\0\0\0\x13"
                              "C:\\work\\src\\sub\\a.c\x0E..\\src\\sub\\a.c"s;
    EXPECT_EQ(Load(bytes, (dir / "proj").string()).Path(), (dir / "src/sub/a.c").string());
}

TEST(FileReference, UnknownKindFailsTheLoad)
{
    using namespace std::string_literals;
    // A kind outside the known ones makes Serialize throw CException.
    const std::string bytes = "\x09\0\0\0\x00"s;
    CMemorySource source(bytes);
    CObjectStream stream(source);
    CFileReference reference;
    EXPECT_THROW(reference.Serialize(stream, "/w"), CException);
}

} // namespace
} // namespace orv
