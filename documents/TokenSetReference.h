// CTokenSetReference: a ScanSet's reference to a TokenSet file, stored as a
// file reference relative to the ScanSet's folder or found on the TokenSet search path.
#pragma once

#include "documents/FileReference.h"
#include "documents/Persistent.h"

#include <memory>
#include <string>

namespace orv
{

class CTokenSetReference : public CPersistent
{
public:
    static const CPersistentClass Class;

    CTokenSetReference() = default;
    explicit CTokenSetReference(CFileReference reference) : m_reference(std::move(reference)) {}
    CTokenSetReference(const CTokenSetReference&) = delete;
    CTokenSetReference& operator=(const CTokenSetReference&) = delete;

    // A file chosen by the user, following the ScanSet when it moves.
    [[nodiscard]] static std::shared_ptr<CTokenSetReference> ForFile(const std::string& path);
    // A file found in a TokenSet search folder, remembered by its name.
    [[nodiscard]] static std::shared_ptr<CTokenSetReference> OnSearchPath(const std::string& name);

    const CPersistentClass& GetClass() const override { return Class; }
    // The file reference alone, relative to the ScanSet's folder.
    void Serialize(CObjectStream& stream) override;

    [[nodiscard]] const CFileReference& Reference() const { return m_reference; }
    [[nodiscard]] IResolveContextSource* Owner() const { return m_owner; }
    void SetOwner(IResolveContextSource* owner) { m_owner = owner; }
    [[nodiscard]] bool IsSelected() const { return m_selected; }
    void SetSelected(bool selected) { m_selected = selected; }

    // Resolves against the owner's folder and TokenSet search folders (none
    // without an owner) and remembers the result; false with the error text.
    bool Resolve(std::string& resolved, std::string& error);
    // The path of the last successful resolution; empty when it failed.
    [[nodiscard]] const std::string& ResolvedPath() const { return m_resolvedPath; }
    [[nodiscard]] bool IsMissing();

    // The reference's text, with " (MISSING)" when it does not resolve.
    [[nodiscard]] std::string DisplayName();
    // The Comment of the TokenSet file, or a text saying why there is none.
    [[nodiscard]] std::string Comment();
    // The stored path text (a file name for a common TokenSet).
    [[nodiscard]] const std::string& Name() const { return m_reference.Path(); }
    // Found on the TokenSet search path.
    [[nodiscard]] bool IsCommon() const { return m_reference.Kind() == refSearchPath; }

    // Same reference (kind and path).
    [[nodiscard]] bool Refers(const CTokenSetReference& other) const { return m_reference == other.m_reference; }
    [[nodiscard]] std::shared_ptr<CTokenSetReference> Copy() const;

private:
    CFileReference m_reference;
    std::string m_resolvedPath;
    bool m_selected = true;
    IResolveContextSource* m_owner = nullptr;
};

} // namespace orv
