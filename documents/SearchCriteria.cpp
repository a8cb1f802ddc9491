// Search criteria: taking tokens in, per-file-type token lists, comparison.
#include "documents/SearchCriteria.h"

#include "documents/Token.h"
#include "filetypes/FileType.h"
#include "platform/Text.h"

#include <algorithm>

namespace orv
{
namespace
{

// The program runs in the C locale, where ignoring case is folding ASCII letters.
std::string FoldedExtension(std::string_view extension)
{
    std::string folded(extension);
    for (char& c : folded)
        c = FoldAscii(c);
    return folded;
}

} // namespace

CSearchCriteria::CSearchCriteria(uint32_t scanType, uint32_t options, const std::vector<CFileType>& fileTypes)
    : m_scanType(scanType), m_options(options)
{
    for (const auto& type : fileTypes)
    {
        auto copy = std::make_shared<CFileType>(type);
        for (const auto& extension : copy->ExtensionList())
            m_typeByExtension.emplace(FoldedExtension(extension), copy.get());
        m_typeIndex.emplace(copy.get(), m_fileTypes.size());
        m_fileTypes.push_back(std::move(copy));
    }
    m_typeTokens.resize(m_fileTypes.size());
}

CSearchCriteria::~CSearchCriteria() = default;

std::string CSearchCriteria::ScanTypeAsString() const
{
    return CToken::ScanTypesText(m_scanType);
}

std::shared_ptr<CToken> CSearchCriteria::AddToken(const CToken& token, const std::string& sourceTokenSet,
                                                  bool allFileTypes, const std::vector<std::string>& fileTypeNames)
{
    auto copy = token.Clone();
    copy->SetSourceTokenSet(sourceTokenSet);
    copy->SetApplicableToAllState(allFileTypes ? 1 : 0);
    m_tokens.push_back(copy);

    const bool ignoreLevel = copy->AlertLevel() == alertIgnore;
    std::lock_guard lock(m_mergeMutex);
    for (size_t i = 0; i < m_fileTypes.size(); ++i)
    {
        const bool applies =
            allFileTypes || std::any_of(fileTypeNames.begin(), fileTypeNames.end(), [&](const std::string& name) {
                return EqualsNoCase(name, m_fileTypes[i]->Name());
            });
        if (!applies)
            continue;
        // Ignore-level tokens stay after all others; the others keep their order.
        STypeTokens& type = m_typeTokens[i];
        if (ignoreLevel)
            type.tokens.push_back(copy);
        else if (type.others == type.tokens.size())
        {
            type.tokens.push_back(copy);
            ++type.others;
        }
        else
        {
            type.lateOthers.push_back(copy);
            m_lateTokens.store(true, std::memory_order_relaxed);
        }
    }
    return copy;
}

void CSearchCriteria::MergeLateTokens() const
{
    // Scan threads read the lists at once: the first to come merges, the rest
    // see the flag cleared after the merge.
    if (!m_lateTokens.load(std::memory_order_acquire))
        return;
    std::lock_guard lock(m_mergeMutex);
    if (!m_lateTokens.load(std::memory_order_relaxed))
        return;
    for (STypeTokens& type : m_typeTokens)
    {
        const auto at = type.tokens.begin() + static_cast<std::ptrdiff_t>(type.others);
        type.tokens.insert(at, type.lateOthers.begin(), type.lateOthers.end());
        type.others += type.lateOthers.size();
        type.lateOthers.clear();
    }
    m_lateTokens.store(false, std::memory_order_release);
}

const std::vector<std::shared_ptr<CToken>>& CSearchCriteria::TokensFor(const CFileType& type) const
{
    MergeLateTokens();
    return m_typeTokens[m_typeIndex.at(&type)].tokens;
}

const CFileType* CSearchCriteria::FindFileTypeFor(std::string_view path) const
{
    bool hasDot = false;
    const auto extension = FileExtension(path, hasDot);
    if (!hasDot)
        return nullptr;
    const auto found = m_typeByExtension.find(FoldedExtension(extension));
    return found == m_typeByExtension.end() ? nullptr : found->second;
}

bool CSearchCriteria::IsEqualTo(const CSearchCriteria& other) const
{
    MergeLateTokens();
    other.MergeLateTokens();
    const auto sameTokens = [](const STypeTokens& a, const STypeTokens& b) {
        return std::equal(a.tokens.begin(), a.tokens.end(), b.tokens.begin(), b.tokens.end(),
                          [](const auto& x, const auto& y) { return x->IsEqual(y.get()); });
    };
    return m_scanType == other.m_scanType && m_options == other.m_options &&
           std::equal(m_fileTypes.begin(), m_fileTypes.end(), other.m_fileTypes.begin(), other.m_fileTypes.end(),
                      [](const auto& a, const auto& b) { return *a == *b; }) &&
           std::equal(m_typeTokens.begin(), m_typeTokens.end(), other.m_typeTokens.begin(), other.m_typeTokens.end(),
                      sameTokens);
}

} // namespace orv
