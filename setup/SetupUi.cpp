// Loading the window front end from the support folder, once a display answers.
#include "setup/SetupUi.h"

#include <cstring>
#include <dlfcn.h>
#include <netdb.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace orv::setup
{
namespace
{

constexpr int kX11Port = 6000;

// Whether a stream socket to the address accepts a connection.
bool Connects(int family, const sockaddr* address, socklen_t length)
{
    const int fd = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool ok = ::connect(fd, address, length) == 0;
    ::close(fd);
    return ok;
}

bool UnixSocketConnects(const std::string& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return Connects(AF_UNIX, reinterpret_cast<const sockaddr*>(&address), sizeof address);
}

// ":N", "unix:N" or "host:N" (".screen" ignored); Qt would abort the program on a display
// it cannot open, so the front end is loaded only when the display answers.
bool X11DisplayAnswers(const std::string& display)
{
    const size_t colon = display.rfind(':');
    if (colon == std::string::npos)
        return false;
    const std::string host = display.substr(0, colon);
    const std::string number = display.substr(colon + 1, display.find('.', colon) - colon - 1);
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos)
        return false;
    if (host.empty() || host == "unix")
        return UnixSocketConnects("/tmp/.X11-unix/X" + number);
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const std::string port = std::to_string(kX11Port + std::stoi(number));
    if (::getaddrinfo(host.c_str(), port.c_str(), &hints, &found) != 0)
        return false;
    bool ok = false;
    for (addrinfo* a = found; a && !ok; a = a->ai_next)
        ok = Connects(a->ai_family, a->ai_addr, a->ai_addrlen);
    ::freeaddrinfo(found);
    return ok;
}

bool DisplayAnswers(const CSetupSystem& system)
{
    if (auto wayland = system.Environment("WAYLAND_DISPLAY"); wayland && !wayland->empty())
    {
        const std::string path =
            wayland->front() == '/' ? *wayland : system.Environment("XDG_RUNTIME_DIR").value_or("") + "/" + *wayland;
        if (UnixSocketConnects(path))
            return true;
    }
    auto display = system.Environment("DISPLAY");
    return display && X11DisplayAnswers(*display);
}

} // namespace

std::unique_ptr<ISetupUi> LoadSetupUi(const CSetupSystem& system, const std::filesystem::path& folder, int* argc,
                                      char** argv)
{
    if (!DisplayAnswers(system))
        return nullptr;
    const std::filesystem::path library = folder / kSetupUiLibrary;
    // A missing Qt makes dlopen fail: the terminal takes over.
    void* handle = ::dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return nullptr;
    auto entry = reinterpret_cast<SetupUiEntry>(::dlsym(handle, kSetupUiEntry));
    return std::unique_ptr<ISetupUi>(entry ? entry(argc, argv) : nullptr);
}

} // namespace orv::setup
