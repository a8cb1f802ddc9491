// The table of persistent classes that stream readers resolve class names against.
#include "documents/Persistent.h"

#include <vector>

namespace orv
{
namespace
{

// The table is a function-local static, so a Registration constructed during another file's static
// initialization still finds it constructed, whatever order the files initialize in.
std::vector<const CPersistentClass*>& Classes()
{
    static std::vector<const CPersistentClass*> classes;
    return classes;
}

} // namespace

bool CPersistentClass::IsDerivedFrom(const CPersistentClass& other) const
{
    // The walk starts at this class itself, so every class counts as derived from itself, and it
    // ends at the first null base.
    for (const CPersistentClass* type = this; type; type = type->base)
        if (type == &other)
            return true;
    return false;
}

bool CPersistentClass::AcceptsSchema(uint16_t stored) const
{
    // Versioned with oldestSchema 2 and schema 4 accepts 2, 3 and 4; a fixed class accepts only
    // schema.
    return versioned ? stored >= oldestSchema && stored <= schema : stored == schema;
}

const CPersistentClass* CPersistentClass::Find(std::string_view name)
{
    for (const CPersistentClass* type : Classes())
        if (type->name == name)
            return type;
    return nullptr;
}

CPersistentClass::Registration::Registration(const CPersistentClass& type)
{
    // A second registration under an already known name is ignored, so Find keeps returning the
    // class registered first.
    if (!Find(type.name))
        Classes().push_back(&type);
}

} // namespace orv
