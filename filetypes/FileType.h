// CFileType: a file type's name, extensions, block comment texts and tab size.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orv
{

inline constexpr uint32_t kBuiltInTabSize = 4; // the DefaultTabSize setting's built-in value

class CFileType
{
public:
    explicit CFileType(std::string name = {}, uint32_t tabSize = kBuiltInTabSize)
        : m_name(std::move(name)), m_tabSize(tabSize)
    {
    }

    [[nodiscard]] const std::string& Name() const { return m_name; }
    [[nodiscard]] const std::string& Extensions() const { return m_extensions; }
    [[nodiscard]] const std::string& StartComment() const { return m_startComment; }
    [[nodiscard]] const std::string& EndComment() const { return m_endComment; }
    [[nodiscard]] uint32_t TabSize() const { return m_tabSize; }

    void SetName(std::string name) { m_name = std::move(name); }
    void SetExtensions(std::string extensions) { m_extensions = std::move(extensions); }
    void SetStartComment(std::string text) { m_startComment = std::move(text); }
    void SetEndComment(std::string text) { m_endComment = std::move(text); }
    void SetTabSize(uint32_t tabSize) { m_tabSize = tabSize; }

    // The extensions split at ";", empty pieces skipped, spaces kept.
    [[nodiscard]] std::vector<std::string> ExtensionList() const;
    // Whether one of the extensions equals ext without regard to case.
    [[nodiscard]] bool HasExtension(std::string_view ext) const;

private:
    std::string m_name;
    std::string m_extensions;
    std::string m_startComment;
    std::string m_endComment;
    uint32_t m_tabSize;
};

// Fields equal as byte strings, equal tab size.
[[nodiscard]] bool operator==(const CFileType& a, const CFileType& b);

// Splits a ";"-separated list, skipping empty pieces.
[[nodiscard]] std::vector<std::string> SplitList(std::string_view list);
// The text after the last "." of the path's file name; empty when it has no ".".
[[nodiscard]] std::string_view FileExtension(std::string_view path, bool& hasDot);

} // namespace orv
