// The single-instance guard: an abstract Unix socket per user, display and command line.
#include "host/single_instance.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "foundation/log.h"

namespace {

// The abstract socket address: a leading NUL, the user's id, the X display, then the name.
// Abstract names are shared by every user of the machine, and a desktop session is a user on a
// display: another user's saver, or one on another display, must not stop this one. The scope
// comes first so that a long command line, cut to the address size, never loses it.
socklen_t MakeAddress(const std::string& name, sockaddr_un& address) {
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  const char* display = std::getenv("DISPLAY");
  std::string abstract = std::string(1, '\0') + std::to_string(::getuid()) + '\0' +
                         (display ? display : "") + '\0' + name;
  abstract.resize(std::min(abstract.size(), sizeof address.sun_path));
  std::memcpy(address.sun_path, abstract.data(), abstract.size());
  return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + abstract.size());
}

// Only a process of our own user may ask us for anything.
bool SameUser(int connection) {
  ucred peer{};
  socklen_t size = sizeof peer;
  return ::getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
         peer.uid == ::getuid();
}

void AskToPresent(const sockaddr_un& address, socklen_t length) {
  const int client = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (client < 0) return;
  if (::connect(client, reinterpret_cast<const sockaddr*>(&address), length) == 0 &&
      SameUser(client)) {
    const char request = 'P';
    if (::write(client, &request, 1) != 1) LogMessage(LOG_ERROR, "Cannot reach the running saver.");
  }
  ::close(client);
}

}  // namespace

cSingleInstance::cSingleInstance(const std::string& name) {
  sockaddr_un address;
  const socklen_t length = MakeAddress(name, address);
  socket_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (socket_ < 0) return;
  if (::bind(socket_, reinterpret_cast<const sockaddr*>(&address), length) == 0) {
    if (::listen(socket_, 4) != 0) LogMessage(LOG_ERROR, "Single-instance guard: %s", std::strerror(errno));
    return;
  }
  const bool taken = errno == EADDRINUSE;
  ::close(socket_);
  socket_ = -1;
  if (!taken) return;
  first_ = false;
  AskToPresent(address, length);
}

cSingleInstance::~cSingleInstance() {
  if (socket_ >= 0) ::close(socket_);
}

int cSingleInstance::TakePresentRequests() {
  int requests = 0;
  if (socket_ < 0) return 0;
  for (;;) {
    const int connection = ::accept4(socket_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) break;
    if (SameUser(connection)) ++requests;
    ::close(connection);
  }
  return requests;
}
