// What the file and folder item components share: the path, the display name
// and the framed stream persistence of their fields.
#pragma once

#include "documents/ComponentBody.h"
#include "documents/ComponentUi.h"
#include "documents/ObjectStream.h"
#include "documents/PathRules.h"
#include "documents/ScanItemComponent.h"
#include "documents/StreamComponent.h"

#include <string>
#include <utility>

namespace orv
{

template <class... Extra>
class CItemComponentImpl : public CComObjectImpl<IScanItemComponent, IScanItemPath, IStreamComponent, Extra...>
{
public:
    CItemComponentImpl() = default;
    explicit CItemComponentImpl(std::string path) : m_path(std::move(path)) {}

    HRESULT GetDisplayName(std::string& name) override
    {
        std::string path = m_path;
        while (path.size() > 1 && IsPathSeparator(path.back()))
            path.pop_back();
        name = SplitFolderAndName(path).second;
        if (name.empty())
            name = path;
        return S_OK;
    }
    HRESULT GetPath(std::string& path) override
    {
        path = m_path;
        return S_OK;
    }
    HRESULT PutPath(const std::string& path) override
    {
        m_path = path;
        return S_OK;
    }
    void Serialize(CObjectStream& stream) override
    {
        ExchangeComponentBody(stream, kVersion, [this](CObjectStream& body, uint16_t storedVersion) {
            body.Exchange(m_path);
            ExchangeFields(body, storedVersion);
        });
    }

protected:
    // The fields after the path; storedVersion says which ones a loaded body has.
    virtual void ExchangeFields(CObjectStream& body, uint16_t storedVersion) = 0;

    std::string m_path;

private:
    static constexpr uint16_t kVersion = 1;
};

} // namespace orv
