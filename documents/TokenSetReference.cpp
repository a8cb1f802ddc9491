// CTokenSetReference: stored form, resolution, display name and comment.
#include "documents/TokenSetReference.h"

#include "documents/ObjectStream.h"
#include "documents/ScanSetStrings.h"
#include "documents/TokenDoc.h"

namespace orv
{

// The class record that GetClass returns; its factory builds a default-constructed reference,
// which Serialize then fills from the stream.
const CPersistentClass CTokenSetReference::Class{"CTokenSetReference", 1, 1, true,
                                                 &CreatePersistent<CTokenSetReference>};

namespace
{

const CPersistentClass::Registration kRegistration{CTokenSetReference::Class};

} // namespace

std::shared_ptr<CTokenSetReference> CTokenSetReference::ForFile(const std::string& path)
{
    return std::make_shared<CTokenSetReference>(CFileReference(refRelative, path));
}

std::shared_ptr<CTokenSetReference> CTokenSetReference::OnSearchPath(const std::string& name)
{
    return std::make_shared<CTokenSetReference>(CFileReference(refSearchPath, name));
}

void CTokenSetReference::Serialize(CObjectStream& stream)
{
    // Without a base folder, an empty folder string is passed.
    const std::string* folder = stream.BaseFolder();
    m_reference.Serialize(stream, folder ? *folder : std::string());
}

bool CTokenSetReference::Resolve(std::string& resolved, std::string& error)
{
    const SResolveContext context = m_owner ? m_owner->ResolveContext() : SResolveContext{};
    // A failed resolution clears whatever the lower call left in `resolved`, so m_resolvedPath
    // becomes empty and the result is false; a success that yields an empty path also counts as a
    // failure.
    if (!m_reference.Resolve(context, ResolveWant::file, resolved, error))
        resolved.clear();
    m_resolvedPath = resolved;
    return !resolved.empty();
}

// Each call resolves again and overwrites ResolvedPath; DisplayName and Comment go through this as
// well.
bool CTokenSetReference::IsMissing()
{
    std::string resolved, error;
    return !Resolve(resolved, error);
}

std::string CTokenSetReference::DisplayName()
{
    std::string name = m_reference.DisplayText();
    if (IsMissing())
        name += ScanSetText(idsScanSetMissingSuffix);
    return name;
}

std::string CTokenSetReference::Comment()
{
    std::string resolved, error;
    // The resolver's error text is formatted into the not-found message.
    if (!Resolve(resolved, error))
        return ScanSetFormat(idsScanSetCommentNotFound, error);
    try
    {
        CTokenDoc tokenSet;
        // A CException from loading becomes the not-loaded text; exceptions of other types pass
        // through to the caller.
        tokenSet.Load(resolved);
        return tokenSet.Comment();
    }
    catch (const CException&)
    {
        return ScanSetText(idsScanSetCommentNotLoaded);
    }
}

std::shared_ptr<CTokenSetReference> CTokenSetReference::Copy() const
{
    // Copying is deleted, so a new object is built from the reference and the remaining fields are
    // set one by one; the owner pointer is shared, not owned.
    auto copy = std::make_shared<CTokenSetReference>(m_reference);
    copy->m_resolvedPath = m_resolvedPath;
    copy->m_selected = m_selected;
    copy->m_owner = m_owner;
    return copy;
}

} // namespace orv
