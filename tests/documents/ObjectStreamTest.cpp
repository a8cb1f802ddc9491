// Object stream encoding: value forms, object references, index table, failures.
#include "documents/ObjectStream.h"
#include "tests/documents/StreamBytes.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace orv
{
namespace
{

using test::StreamBytes;

// A versioned class (schemas 1 and 2) with a text, a number and one reference.
class CTestNode : public CPersistent
{
public:
    static const CPersistentClass Class;
    const CPersistentClass& GetClass() const override { return Class; }
    // The same Exchange calls read or write depending on the stream's direction, so field order is
    // identical both ways. The child goes through WriteObject/ReadObject so that shared and cyclic
    // children become back-references.
    void Serialize(CObjectStream& stream) override
    {
        // ObjectSchema gives the schema stored for this object's class, which can be older than
        // the class's current schema.
        if (stream.IsLoading())
            schemaSeen = stream.ObjectSchema();
        stream.Exchange(text);
        stream.Exchange(value);
        if (stream.IsStoring())
            stream.WriteObject(child.get());
        else
            child = stream.ReadObject();
    }

    std::string text;
    uint32_t value = 0;
    // Stored as an object reference, so it may be null, a new object or a back-reference to any
    // earlier object, itself included.
    std::shared_ptr<CPersistent> child;
    // Set only while loading, so tests can see which schema the stream reported for each object.
    uint16_t schemaSeen = 0;
};
// The tests below show that for this record schema 2 is the newest accepted and schema 1 still
// loads. The leaf's record, with false, accepts only its exact schema 1, and its last argument
// names CTestNode as its base for class checks.
const CPersistentClass CTestNode::Class{"CTestNode", 2, 1, true, &CreatePersistent<CTestNode>};
// A namespace-scope Registration adds the class during static initialisation, before any test
// runs, so ReadObject can create it by name.
const CPersistentClass::Registration kNodeRegistration{CTestNode::Class};

// A fixed-schema class without fields, derived from CTestNode for class checks.
class CTestLeaf : public CPersistent
{
public:
    static const CPersistentClass Class;
    const CPersistentClass& GetClass() const override { return Class; }
    void Serialize(CObjectStream&) override {}
};
const CPersistentClass CTestLeaf::Class{"CTestLeaf", 1, 1, false, &CreatePersistent<CTestLeaf>, &CTestNode::Class};
const CPersistentClass::Registration kLeafRegistration{CTestLeaf::Class};

// Flush is needed before Take because the stream buffers its writes in blocks, as the 4096-byte
// test shows.
template <class Fn> std::string Store(Fn&& write)
{
    CMemorySink sink;
    CObjectStream stream(sink);
    write(stream);
    stream.Flush();
    return sink.Take();
}

// Reads objects until the stream throws and returns the failure kind. The loop has no other exit,
// so every input given here must eventually fail; running out of data throws end of data.
StreamFailure LoadFailure(const std::string& bytes)
{
    CMemorySource source(bytes);
    CObjectStream stream(source);
    try
    {
        while (true)
            (void)stream.ReadObject();
    }
    catch (const CStreamException& e)
    {
        return e.Kind();
    }
}

std::shared_ptr<CTestNode> Node(std::string text, uint32_t value)
{
    auto node = std::make_shared<CTestNode>();
    node->text = std::move(text);
    node->value = value;
    return node;
}

// Lengths up to 254 take one byte. From 255 up to 65533, the prefix is 0xFF plus a little-endian
// word. From 65534 on, the word is 0xFFFF and a dword follows; for example, 70000 = 0x00011170 is
// written as 70 11 01 00. The words 0xFFFE and 0xFFFF are therefore never plain lengths.
TEST(ObjectStream, StringsUseTheShortestOfThreeLengthPrefixes)
{
    const struct
    {
        size_t length;
        std::string prefix;
    } cases[] = {
        {0, std::string(1, '\0')},
        {254, "\xFE"},
        {255, std::string("\xFF\xFF\x00", 3)},
        {65533, "\xFF\xFD\xFF"},
        {65534, std::string("\xFF\xFF\xFF\xFE\xFF\x00\x00", 7)},
        {70000, std::string("\xFF\xFF\xFF\x70\x11\x01\x00", 7)},
    };
    for (const auto& c : cases)
    {
        const std::string text(c.length, 'x');
        const std::string bytes = Store([&](CObjectStream& s) { s.WriteString(text); });
        // Each case checks the exact prefix, that the text follows unchanged, and that reading
        // back consumes every byte.
        ASSERT_EQ(bytes.size(), c.prefix.size() + c.length) << c.length;
        EXPECT_EQ(bytes.substr(0, c.prefix.size()), std::string(c.prefix.data(), c.prefix.size())) << c.length;
        CMemorySource source(bytes);
        CObjectStream reader(source);
        EXPECT_EQ(reader.ReadString(), text) << c.length;
        EXPECT_EQ(reader.BytesLeft(), 0u);
    }
}

// Counts below 0xFFFF are a single word. From 65535 up, the word is 0xFFFF followed by a dword, so
// 65535 itself needs the escape: FF FF, then FF FF 00 00.
TEST(ObjectStream, CountsAboveAWordUseTheEscape)
{
    const struct
    {
        size_t count;
        std::string bytes;
    } cases[] = {
        {0, std::string("\x00\x00", 2)},
        {65534, "\xFE\xFF"},
        {65535, std::string("\xFF\xFF\xFF\xFF\x00\x00", 6)},
        {65536, std::string("\xFF\xFF\x00\x00\x01\x00", 6)},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(Store([&](CObjectStream& s) { s.WriteCount(c.count); }), c.bytes) << c.count;
        // One zero byte per counted item is appended so the input is long enough for the count
        // being read.
        const std::string withRoom = c.bytes + std::string(c.count, '\0');
        CMemorySource source(withRoom);
        CObjectStream reader(source);
        EXPECT_EQ(reader.ReadCount(), c.count);
    }
}

// A 0xFF byte followed by the word 0xFFFE marks a wide string. The next prefix counts 16-bit
// units, which the reader converts to UTF-8. A surrogate pair becomes one four-byte sequence, and
// a lone surrogate still yields a three-byte sequence rather than a failure.
TEST(ObjectStream, WideStringsAreReadAsUtf8)
{
    const struct
    {
        const char* name;
        std::string bytes;
        std::string text;
    } cases[] = {
        {"short", StreamBytes().Byte(0xFF).Word(0xFFFE).Byte(3).Word('a').Word(0xE9).Word(0x20AC),
         "a\xC3\xA9\xE2\x82\xAC"},
        {"surrogate pair", StreamBytes().Byte(0xFF).Word(0xFFFE).Byte(2).Word(0xD83D).Word(0xDE00), "\xF0\x9F\x98\x80"},
        {"lone surrogate", StreamBytes().Byte(0xFF).Word(0xFFFE).Byte(1).Word(0xDC00), "\xEF\xBF\xBD"},
    };
    for (const auto& c : cases)
    {
        CMemorySource source(c.bytes);
        CObjectStream reader(source);
        EXPECT_EQ(reader.ReadString(), c.text) << c.name;
        EXPECT_EQ(reader.BytesLeft(), 0u) << c.name;
    }

    // The real length after the wide mark may use the longer forms too.
    StreamBytes longWide;
    // After the wide mark, the unit count here uses the longest form: 0xFF, the word 0xFFFF, then
    // the dword 300.
    longWide.Byte(0xFF).Word(0xFFFE).Byte(0xFF).Word(0xFFFF).Dword(300);
    for (int i = 0; i < 300; ++i)
        longWide.Word('z');
    CMemorySource source(longWide.str());
    CObjectStream reader(source);
    EXPECT_EQ(reader.ReadString(), std::string(300, 'z'));
}

TEST(ObjectStream, TwoObjectsOfOneClassShareTheClassRecord)
{
    const std::vector<std::shared_ptr<CTestNode>> list{Node("a", 1), Node("b", 2)};
    // The first object carries the full class record, which takes index 1, and the object takes
    // index 2. The second object names its class as 0x8001, the high bit plus class index 1. The
    // Word(0) after each object's fields is its null child, and the leading Word(2) is the list
    // count.
    const std::string bytes = Store([&](CObjectStream& s) { s.WriteObjectList(list); });
    const std::string expected =
        StreamBytes().Word(2).NewClass("CTestNode", 2).Str("a").Dword(1).Word(0).Word(0x8001).Str("b").Dword(2).Word(0);
    EXPECT_EQ(bytes, expected);

    CMemorySource source(bytes);
    CObjectStream reader(source);
    // ReadObjectList replaces the vector's contents, so the stale entry does not survive.
    std::vector<std::shared_ptr<CTestNode>> loaded{Node("stale", 9)};
    reader.ReadObjectList(loaded);
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[0]->text, "a");
    EXPECT_EQ(loaded[1]->value, 2u);
    // The second object carried only a class reference, yet it sees schema 2, taken from the class
    // record read earlier.
    EXPECT_EQ(loaded[1]->schemaSeen, 2);
}

TEST(ObjectStream, AnObjectWrittenTwiceIsABackReference)
{
    auto shared = Node("s", 7);
    auto parent = Node("p", 1);
    parent->child = shared;
    // Indices follow first appearance, class record included. The shared node is first written
    // nested as the parent's child, so the later top-level write is only Word(3), the repeated
    // parent write is Word(2), and nullptr is Word(0).
    const std::string bytes = Store([&](CObjectStream& s) {
        s.WriteObject(parent.get());
        s.WriteObject(shared.get());
        s.WriteObject(parent.get());
        s.WriteObject(nullptr);
    });
    // Class 1, parent 2, shared 3.
    const std::string expected = StreamBytes()
                                     .NewClass("CTestNode", 2)
                                     .Str("p")
                                     .Dword(1)
                                     .Word(0x8001)
                                     .Str("s")
                                     .Dword(7)
                                     .Word(0)
                                     .Word(3)
                                     .Word(2)
                                     .Word(0);
    EXPECT_EQ(bytes, expected);

    CMemorySource source(bytes);
    CObjectStream reader(source);
    auto loadedParent = reader.ReadObjectOf<CTestNode>();
    auto loadedShared = reader.ReadObjectOf<CTestNode>();
    // Back-references resolve to the same shared_ptr, so object identity survives loading.
    EXPECT_EQ(loadedParent->child, loadedShared);
    EXPECT_EQ(reader.ReadObject(), loadedParent);
    EXPECT_EQ(reader.ReadObject(), nullptr);
}

TEST(ObjectStream, AnObjectMayReferToItself)
{
    // The child reference Word(2) is the object's own index. The index is assigned before the
    // fields are read, so the node loads pointing at itself.
    const std::string bytes = StreamBytes().NewClass("CTestNode", 2).Str("me").Dword(0).Word(2);
    CMemorySource source(bytes);
    CObjectStream reader(source);
    auto node = reader.ReadObjectOf<CTestNode>();
    EXPECT_EQ(node->child, node);
    node->child.reset(); // break the cycle
}

// Index 1 is the class, so the 0x7FFE list nodes take indices 2 through 0x7FFF. The short word
// form stops below 0x7FFF, so the last node's back-reference is the word 0x7FFF followed by the
// index as a dword.
TEST(ObjectStream, IndicesFrom0x7FFFUseTheLargeIndexEscape)
{
    std::vector<std::shared_ptr<CTestNode>> list;
    for (int i = 0; i < 0x7FFE; ++i)
        list.push_back(Node("", 0));
    const std::string bytes = Store([&](CObjectStream& s) {
        s.WriteObjectList(list);
        s.WriteObject(list.back().get()); // index 0x7FFF
    });
    EXPECT_EQ(bytes.substr(bytes.size() - 6), StreamBytes().Word(0x7FFF).Dword(0x7FFF).str());

    CMemorySource source(bytes);
    CObjectStream reader(source);
    std::vector<std::shared_ptr<CTestNode>> loaded;
    reader.ReadObjectList(loaded);
    EXPECT_EQ(reader.ReadObject(), loaded.back());

    // The escape also carries new objects of a known class (bit 31 set).
    const std::string escaped = StreamBytes()
                                    .NewClass("CTestNode", 2)
                                    .Str("1")
                                    .Dword(1)
                                    .Word(0)
                                    .Word(0x7FFF)
                                    .Dword(0x80000001)
                                    .Str("2")
                                    .Dword(2)
                                    .Word(0)
                                    .Word(0x7FFF)
                                    .Dword(3);
    // In this input, the dword 0x80000001 is a new object of class 1 and takes index 3; the final
    // escape with Dword(3) refers back to it.
    CMemorySource escapedSource(escaped);
    CObjectStream escapedReader(escapedSource);
    (void)escapedReader.ReadObject();
    auto second = escapedReader.ReadObjectOf<CTestNode>();
    EXPECT_EQ(second->text, "2");
    EXPECT_EQ(escapedReader.ReadObject(), second);
}

// Schema 1 of the versioned class loads, and only then does LoadFailure run out of data. Schemas 3
// and 0, or schema 2 for the fixed leaf, are bad schemas. Names must match case exactly, be
// registered, be complete and be shorter than 64 bytes. An index that names nothing yet, class
// index 0, or an index of the wrong kind is a bad index.
TEST(ObjectStream, ClassRecordsAndIndicesAreChecked)
{
    // The field bytes of an empty CTestNode with a null child, placed after a class record so that
    // a good load moves on to the next read.
    const std::string node1 = StreamBytes().Str("").Dword(0).Word(0);
    const struct
    {
        const char* name;
        std::string bytes;
        StreamFailure failure;
    } cases[] = {
        {"older versioned schema loads", StreamBytes().NewClass("CTestNode", 1).Raw(node1).Word(0), streamEndOfData},
        {"newer schema", StreamBytes().NewClass("CTestNode", 3).Raw(node1), streamBadSchema},
        {"schema 0", StreamBytes().NewClass("CTestNode", 0).Raw(node1), streamBadSchema},
        {"fixed schema differs", StreamBytes().NewClass("CTestLeaf", 2), streamBadSchema},
        {"name differs in case", StreamBytes().NewClass("CTESTNODE", 2).Raw(node1), streamBadClass},
        {"unknown class", StreamBytes().NewClass("CWidget", 1), streamBadClass},
        {"name of 64 bytes", StreamBytes().NewClass(std::string(64, 'C'), 1), streamBadClass},
        {"name cut short", StreamBytes().Word(0xFFFF).Word(2).Word(9).Raw("CTest"), streamBadClass},
        {"object index not yet assigned", StreamBytes().Word(5), streamBadIndex},
        {"class index not yet assigned", StreamBytes().Word(0x8003), streamBadIndex},
        {"class index 0", StreamBytes().Word(0x8000), streamBadIndex},
        {"object index names a class", StreamBytes().NewClass("CTestNode", 2).Raw(node1).Word(1), streamBadIndex},
        {"class index names an object", StreamBytes().NewClass("CTestNode", 2).Raw(node1).Word(0x8002), streamBadIndex},
        {"large escape past the table", StreamBytes().Word(0x7FFF).Dword(0xFFFFFFFF), streamBadIndex},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LoadFailure(c.bytes), c.failure) << c.name;
}

TEST(ObjectStream, VersionedSchemaIsRememberedForLaterObjectsOfTheClass)
{
    // The second object carries only the class reference 0x8001 yet sees schema 1, so the schema
    // read with the class record holds for later objects of that class in the same stream.
    const std::string bytes =
        StreamBytes().NewClass("CTestNode", 1).Str("").Dword(0).Word(0).Word(0x8001).Str("").Dword(0).Word(0);
    CMemorySource source(bytes);
    CObjectStream reader(source);
    EXPECT_EQ(reader.ReadObjectOf<CTestNode>()->schemaSeen, 1);
    EXPECT_EQ(reader.ReadObjectOf<CTestNode>()->schemaSeen, 1);
}

TEST(ObjectStream, ExpectedClassIsEnforcedForNewAndBackReferences)
{
    // CTestLeaf is registered with CTestNode as its base, so a new leaf passes a read that expects
    // CTestNode.
    const std::string leaf = StreamBytes().NewClass("CTestLeaf", 1);
    {
        CMemorySource source(leaf);
        CObjectStream reader(source);
        EXPECT_NE(reader.ReadObject(&CTestNode::Class), nullptr) << "a derived class is accepted";
    }
    // The back-reference to index 2 is a CTestNode, so the second read, which expects CTestLeaf,
    // must throw a bad class.
    const std::string node = StreamBytes().NewClass("CTestNode", 2).Str("").Dword(0).Word(0).Word(2);
    CMemorySource source(node);
    CObjectStream reader(source);
    (void)reader.ReadObject(&CTestNode::Class);
    try
    {
        (void)reader.ReadObject(&CTestLeaf::Class);
        FAIL() << "a back-reference of the wrong class loaded";
    }
    catch (const CStreamException& e)
    {
        EXPECT_EQ(e.Kind(), streamBadClass);
    }
}

TEST(ObjectStream, EveryTruncationFailsWithEndOfData)
{
    // The 300-byte text needs the word length prefix, and the 70000-byte list string needs the
    // dword form, so the cuts land inside several prefix forms.
    auto root = Node(std::string(300, 'r'), 1);
    root->child = Node("child", 2);
    const std::string bytes = Store([&](CObjectStream& s) {
        s.WriteObject(root.get());
        s.WriteStringList({"a", std::string(70000, 'b')});
    });
    // Every cut within the first 400 bytes is tried, covering the whole object graph and the start
    // of the list, and then every 997th cut through the long string.
    for (size_t length = 0; length < bytes.size(); length += (length < 400 ? 1 : 997))
    {
        const std::string cut = bytes.substr(0, length);
        CMemorySource source(cut);
        CObjectStream reader(source);
        try
        {
            (void)reader.ReadObject();
            (void)reader.ReadStringList();
            FAIL() << "loaded from " << length << " bytes";
        }
        catch (const CStreamException& e)
        {
            // A class name cut short is a bad class record, anything else ends the data.
            const bool inClassName = length >= 6 && length < 6 + CTestNode::Class.name.size();
            EXPECT_EQ(e.Kind(), inClassName ? streamBadClass : streamEndOfData) << length;
        }
    }
}

TEST(ObjectStream, LengthsThatCannotFitFailBeforeAllocating)
{
    // Each declared length exceeds the remaining input, and the read must fail with end of data
    // instead of building a string that large. The last case declares two units but holds only
    // three body bytes.
    const struct
    {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"string of 4 GiB", StreamBytes().Byte(0xFF).Word(0xFFFF).Dword(0xFFFFFFFF).Raw("abc")},
        {"wide string of 2^32 units", StreamBytes().Byte(0xFF).Word(0xFFFE).Byte(0xFF).Word(0xFFFF).Dword(0xFFFFFFFF)},
        {"wide string one unit short", StreamBytes().Byte(0xFF).Word(0xFFFE).Byte(2).Word('a').Byte('b')},
    };
    for (const auto& c : cases)
    {
        CMemorySource source(c.bytes);
        CObjectStream reader(source);
        try
        {
            (void)reader.ReadString();
            FAIL() << c.name;
        }
        catch (const CStreamException& e)
        {
            EXPECT_EQ(e.Kind(), streamEndOfData) << c.name;
        }
    }
    // A count escape of 0xFFFFFFFF with one trailing word must make both list readers throw.
    const std::string hugeCount = StreamBytes().Word(0xFFFF).Dword(0xFFFFFFFF).Word(0);
    CMemorySource source(hugeCount);
    CObjectStream reader(source);
    std::vector<std::shared_ptr<CTestNode>> list;
    EXPECT_THROW(reader.ReadObjectList(list), CStreamException);
    CMemorySource listSource(hugeCount);
    CObjectStream listReader(listSource);
    EXPECT_THROW((void)listReader.ReadStringList(), CStreamException);
}

TEST(ObjectStream, NestingIsBounded)
{
    // chain(n) builds n nested nodes. The first carries the class record, each next node is the
    // previous one's child through class reference 0x8001, and the final Word(0) is the innermost
    // null child.
    auto chain = [](int depth) {
        StreamBytes bytes;
        bytes.NewClass("CTestNode", 2).Str("").Dword(0);
        for (int i = 1; i < depth; ++i)
            bytes.Word(0x8001).Str("").Dword(0);
        return bytes.Word(0).str();
    };
    {
        const std::string bytes = chain(CObjectStream::kMaxDepth);
        CMemorySource source(bytes);
        CObjectStream reader(source);
        EXPECT_NE(reader.ReadObject(), nullptr);
    }
    // Exactly kMaxDepth nested objects load; one more fails with streamTooDeep.
    EXPECT_EQ(LoadFailure(chain(CObjectStream::kMaxDepth + 1)), streamTooDeep);
}

// A component whose persisted state is one DWORD.
class CTestComponent : public CComObjectImpl<IStreamComponent>
{
public:
    static constexpr CLSID clsid = MakeGuid("{01234567-89AB-CDEF-0123-456789ABCDEF}");
    CLSID GetClassId() const override { return clsid; }
    // The whole body is this one dword, so the stored value is the type word, the GUID and four
    // bytes.
    void Serialize(CObjectStream& stream) override { stream.Exchange(state); }
    uint32_t state = 0;
};

TEST(ObjectStream, ComponentValuesCarryTypeGuidAndOwnBytes)
{
    ComPtr<CTestComponent> component(new CTestComponent);
    component->state = 0x11223344;
    const std::string bytes = Store([&](CObjectStream& s) {
        s.WriteComponent({compvalDispatch, component});
        s.WriteComponent({compvalNull, nullptr});
    });
    // A type word comes first, then the GUID as a dword, two words and eight raw bytes, then the
    // component's own Serialize output. The null value is a single word.
    const std::string expected = StreamBytes()
                                     .Word(9)
                                     .Dword(0x01234567)
                                     .Word(0x89AB)
                                     .Word(0xCDEF)
                                     .Raw("\x01\x23\x45\x67\x89\xAB\xCD\xEF")
                                     .Dword(0x11223344)
                                     .Word(1);
    EXPECT_EQ(bytes, expected);

    // Reading needs a factory registered for the CLSID. A GUID with no factory, or an unknown type
    // word, throws.
    RegisterStreamComponent(CTestComponent::clsid, [] { return ComPtr<IStreamComponent>(new CTestComponent); });
    CMemorySource source(bytes);
    CObjectStream reader(source);
    const CComponentValue value = reader.ReadComponent();
    EXPECT_EQ(value.type, compvalDispatch);
    ASSERT_TRUE(value.component);
    EXPECT_EQ(static_cast<CTestComponent*>(value.component.Get())->state, 0x11223344u);
    EXPECT_EQ(reader.ReadComponent().type, compvalNull);

    const std::string unknownClass = StreamBytes().Word(13).Dword(1).Word(2).Word(3).Raw("12345678").Dword(0);
    CMemorySource unknownSource(unknownClass);
    CObjectStream unknownReader(unknownSource);
    EXPECT_THROW((void)unknownReader.ReadComponent(), CStreamException);
    const std::string badType = StreamBytes().Word(5);
    CMemorySource badTypeSource(badType);
    CObjectStream badTypeReader(badTypeSource);
    EXPECT_THROW((void)badTypeReader.ReadComponent(), CStreamException);
}

// Records how the stream hands its bytes to the sink.
class CChunkSink : public IByteSink
{
public:
    // Keeps only the size of each write, so the test sees how the output is split into blocks.
    void Write(const void*, size_t size) override { chunks.push_back(size); }
    std::vector<size_t> chunks;
};

TEST(ObjectStream, WritesReachTheSinkIn4096ByteBlocks)
{
    CChunkSink sink;
    CObjectStream stream(sink);
    // 10000 characters plus the 3-byte prefix make 10003 bytes: two full 4096-byte blocks and then
    // the 1811-byte remainder.
    stream.WriteString(std::string(10000, 'x'));
    stream.Flush();
    EXPECT_EQ(sink.chunks, (std::vector<size_t>{4096, 4096, 1811}));
}

TEST(ObjectStream, FileSourceReadsAndNamesFilesItCannotOpen)
{
    test::TempDir dir;
    // The 5000 bytes after the string are never read, so BytesLeft reports what is still unread in
    // the file.
    const auto path = dir.Write("s.bin", StreamBytes().Str("hello").Raw(std::string(5000, 'x')).str());
    CFileSource file(path);
    CObjectStream reader(file);
    EXPECT_EQ(reader.ReadString(), "hello");
    EXPECT_EQ(reader.BytesLeft(), 5000u);

    // Both a missing file and a path that is a directory make the constructor throw
    // CFileException.
    EXPECT_THROW(CFileSource(dir / "missing.otk"), CFileException);
    EXPECT_THROW(CFileSource(dir.path()), CFileException);
}

} // namespace
} // namespace orv
