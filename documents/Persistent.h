// Persistent classes: objects that an object stream writes with a class record
// the first time their class occurs and a back-reference afterwards.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

namespace orv
{

class CObjectStream;
class CPersistent;

// What the stream knows of a persistent class. Declare one per class as a
// static member and register it (CPersistentClass::Registration) in its .cpp.
struct CPersistentClass
{
    std::string_view name;
    uint16_t schema;       // the number written
    uint16_t oldestSchema; // versioned classes read oldestSchema..schema
    bool versioned;        // fixed classes accept only `schema`
    std::shared_ptr<CPersistent> (*create)();
    const CPersistentClass* base = nullptr;

    [[nodiscard]] bool IsDerivedFrom(const CPersistentClass& other) const;
    [[nodiscard]] bool AcceptsSchema(uint16_t stored) const;

    // The registered class of that exact (case-sensitive) name, or null.
    [[nodiscard]] static const CPersistentClass* Find(std::string_view name);

    // A static Registration makes a class known to every stream reader.
    struct Registration
    {
        explicit Registration(const CPersistentClass& type);
    };
};

class CPersistent
{
public:
    virtual ~CPersistent() = default;
    [[nodiscard]] virtual const CPersistentClass& GetClass() const = 0;
    // Writes or reads the fields, in one fixed order, as the stream's direction says.
    virtual void Serialize(CObjectStream& stream) = 0;
};

// Implements the factory of a persistent class T.
template <class T> std::shared_ptr<CPersistent> CreatePersistent()
{
    return std::make_shared<T>();
}

} // namespace orv
