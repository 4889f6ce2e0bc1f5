/*
 * Builds the identity from one stat call, which follows symbolic links, so a link reports its
 * target.
 */
#include "platform/file_identity.h"

#include <sys/stat.h>

#include <sstream>

std::string FileIdentity(const std::string& path) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return "";
    std::ostringstream out;
    out << st.st_dev << ' ' << st.st_ino << ' ' << st.st_size << ' ' << st.st_mtim.tv_sec << '.'
        << st.st_mtim.tv_nsec;
    return out.str();
}
