// The Linux implementations of the installer's system services.
#include "setup/SetupSystem.h"

#include "platform/ComRuntime.h"
#include "platform/UserName.h"
#include "setup/ConfinedFolder.h"

#include <cerrno>
#include <cstdlib>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// The process environment, passed unchanged to every program RunProgram starts.
extern char** environ;

namespace orv::setup
{

bool CSetupSystem::IsAdministrator() const
{
    // The effective user ID decides, so a run under sudo counts as administrator even when the
    // real user is not root.
    return ::geteuid() == 0;
}

std::optional<std::string> CSetupSystem::Environment(const std::string& name) const
{
    const char* value = std::getenv(name.c_str());
    // An empty value counts as unset, so callers never get an empty string back.
    if (!value || !*value)
        return std::nullopt;
    return std::string(value);
}

std::string CSetupSystem::UserName() const
{
    return CurrentUserName();
}

std::string CSetupSystem::Home() const
{
    // With HOME unset or empty this yields "/".
    return Environment("HOME").value_or("/");
}

int CSetupSystem::Rename(const std::filesystem::path& from, const std::filesystem::path& to)
{
    // rename replaces an existing target in one step, and errno is read right after the failed
    // call.
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int CSetupSystem::Rename(const CConfinedFolder& folder, const std::string& from, const std::string& to)
{
    return folder.Rename(from, to);
}

HRESULT CSetupSystem::RegisterModule(const std::filesystem::path& path)
{
    return orv::RegisterModule(path);
}

HRESULT CSetupSystem::UnregisterModule(const std::filesystem::path& path)
{
    return orv::UnregisterModule(path);
}

int CSetupSystem::RunProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                             int& error)
{
    // argv[0] is the program path itself; the pointers in argv point into words, which must stay
    // alive until posix_spawn returns.
    std::vector<std::string> words{program.string()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn returns its error number instead of setting errno, so it goes straight into
    // error.
    error = ::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (error != 0)
        return -1;
    int status = 0;
    // A wait interrupted by a signal is retried; any other failure reports errno and -1.
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
        {
            error = errno;
            return -1;
        }
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    // A program killed by a signal reports 128 plus the signal number, e.g. 137 for signal 9.
    return 128 + WTERMSIG(status);
}

std::vector<std::string> SplitArguments(const std::string& line)
{
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i)
    {
        char c = line[i];
        // Example: a "b c" \"d splits into a, b c and "d; a lone "" yields one empty word, because
        // a quote marks a word as started.
        if (c == '\\' && i + 1 < line.size() && line[i + 1] == '"')
        {
            word += '"';
            inWord = true;
            ++i;
        }
        else if (c == '"')
        {
            quoted = !quoted;
            inWord = true;
        }
        else if ((c == ' ' || c == '\t') && !quoted)
        {
            if (inWord)
                words.push_back(std::move(word));
            word.clear();
            inWord = false;
        }
        else
        {
            word += c;
            inWord = true;
        }
    }
    if (inWord)
        words.push_back(std::move(word));
    return words;
}

} // namespace orv::setup
