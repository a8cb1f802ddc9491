// Search criteria: the frozen inputs of one scan (scan type, options, and the
// file types each with the tokens that apply to it).
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace orv
{

class CFileType;
class CToken;

// The ScanSet's scan option bits, as its Scan Settings page sets them.
enum ScanOptionBits : uint32_t
{
    scanoptRemoveObstructed = 1,     // "&Remove Obstructed Matches"
    scanoptHideUnknownFileTypes = 2, // "&Hide Unknown File Types"
    scanoptPreScanOnly = 4,          // "&Pre-scan only"
    scanoptShowTaggedMatches = 8,    // "&Show Matches in tagged code"
    scanoptLeaveOutComments = 16,    // "&Leave out matches in comments" (Orvane's own)
};

class CSearchCriteria
{
public:
    // fileTypes: the registry's types, copied.
    CSearchCriteria(uint32_t scanType, uint32_t options, const std::vector<CFileType>& fileTypes);
    CSearchCriteria(const CSearchCriteria&) = delete;
    CSearchCriteria& operator=(const CSearchCriteria&) = delete;
    ~CSearchCriteria();

    [[nodiscard]] uint32_t ScanType() const { return m_scanType; }
    [[nodiscard]] uint32_t Options() const { return m_options; }
    [[nodiscard]] bool ObstructionUsed() const { return m_options & scanoptRemoveObstructed; }
    [[nodiscard]] bool UnknownFileTypesRemoved() const { return m_options & scanoptHideUnknownFileTypes; }
    [[nodiscard]] bool TaggedMatchesRemoved() const { return !(m_options & scanoptShowTaggedMatches); }
    [[nodiscard]] std::string ScanTypeAsString() const;

    // In registry order.
    [[nodiscard]] const std::vector<std::shared_ptr<CFileType>>& FileTypes() const { return m_fileTypes; }
    // The tokens that apply to one of FileTypes(), Ignore-level last.
    [[nodiscard]] const std::vector<std::shared_ptr<CToken>>& TokensFor(const CFileType& type) const;
    // Every token taken in, in the order taken.
    [[nodiscard]] const std::vector<std::shared_ptr<CToken>>& Tokens() const { return m_tokens; }

    // Takes a copy of the token, marked with its source TokenSet and whether it
    // applies to all file types; the copy joins every file type it applies to
    // (all, or those named, ignoring case), ahead of that type's Ignore-level
    // tokens unless it is one. Returns the copy.
    std::shared_ptr<CToken> AddToken(const CToken& token, const std::string& sourceTokenSet, bool allFileTypes,
                                     const std::vector<std::string>& fileTypeNames);

    // The first file type with the path's extension (text after the last "."
    // of its file name, ignoring case), or null.
    [[nodiscard]] const CFileType* FindFileTypeFor(std::string_view path) const;

    // Same scan type and options and pairwise equal file types and token lists.
    [[nodiscard]] bool IsEqualTo(const CSearchCriteria& other) const;

private:
    uint32_t m_scanType;
    uint32_t m_options;
    std::vector<std::shared_ptr<CFileType>> m_fileTypes;
    struct STypeTokens
    {
        std::vector<std::shared_ptr<CToken>> tokens; // the others first, then Ignore-level
        size_t others = 0;                           // how many of tokens are not Ignore-level
        // Tokens other than Ignore-level that came after an Ignore-level one,
        // not yet moved in ahead of those: inserting each at once would move
        // every Ignore-level token again, quadratic in the token count.
        std::vector<std::shared_ptr<CToken>> lateOthers;
    };
    // Moves each type's late tokens into place; once, before the lists are read.
    void MergeLateTokens() const;

    // Parallel to m_fileTypes.
    mutable std::vector<STypeTokens> m_typeTokens;
    mutable std::atomic<bool> m_lateTokens{false};
    mutable std::mutex m_mergeMutex;
    std::unordered_map<const CFileType*, size_t> m_typeIndex;
    std::vector<std::shared_ptr<CToken>> m_tokens;
    // Each extension, folded to lower case, and the first type listing it: a
    // scan looks up every file, and the types' extensions do not change.
    std::unordered_map<std::string, const CFileType*> m_typeByExtension;
};

} // namespace orv
