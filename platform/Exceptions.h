// The small exception hierarchy for failures that end an operation as a whole
// (loading a document, saving a file, reading an archive).
#pragma once

#include <stdexcept>
#include <string>

namespace orv
{

class CException : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A file could not be opened, read, written or renamed; names the file.
class CFileException : public CException
{
public:
    CFileException(std::string path, const std::string& what) : CException(path + ": " + what), m_path(std::move(path))
    {
    }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

} // namespace orv
