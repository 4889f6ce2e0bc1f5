/*
 * Checks when SessionBusFindable reports a session bus. A set DBUS_SESSION_BUS_ADDRESS is enough
 * on its own, whatever the runtime folder holds. Without it, XDG_RUNTIME_DIR must hold a socket
 * named bus. A plain file of that name, an empty folder or an unset folder gives false. BindSocket
 * creates such a socket, and each case sets both variables through ScopedEnv.
 */
#include "platform/session_bus.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include "support/temp_dir.h"

using testsupport::ScopedEnv;
using testsupport::TempDir;

namespace {

// A Unix socket bound at `path`, as a bus daemon leaves one.
int BindSocket(const std::string& path) {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // One byte of sun_path is held back, so the zero-initialised addr keeps a terminating null
    // even for a path that fills the field.
    std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
    EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0) << path;
    return fd;
}

}  // namespace

TEST(SessionBus, FoundByItsAddressOrItsSocketInTheRuntimeFolder) {
    TempDir withSocket, withFile, empty;
    const int fd = BindSocket(withSocket.file("bus"));
    withFile.write("bus", "not a socket");
    struct Case {
        const char* address;
        std::string runtime;
        bool findable;
    };
    // The first two cases expect true for a set address whatever exists at that path, even with an
    // empty or unset runtime folder.
    const Case cases[] = {
        {"unix:path=/run/user/1000/bus", "", true},
        {"unix:path=/run/user/1000/bus", empty.path().string(), true},
        {"", withSocket.path().string(), true},
        {"", withFile.path().string(), false},
        {"", empty.path().string(), false},
        {"", "", false},
    };
    for (const Case& c : cases) {
        ScopedEnv address("DBUS_SESSION_BUS_ADDRESS", c.address);
        ScopedEnv runtime("XDG_RUNTIME_DIR", c.runtime);
        EXPECT_EQ(SessionBusFindable(), c.findable) << "address '" << c.address << "', runtime '" << c.runtime << "'";
    }
    // The socket is closed only after every case has run.
    close(fd);
}
