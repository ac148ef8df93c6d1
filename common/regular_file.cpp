// Opening a file for reading without waiting on it, and only when it is a regular file.
#include "common/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "common/system_reason.h"

int OpenRegularFile(const std::string& path, std::string& reason) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        reason = SystemReason(errno);
        return -1;
    }
    struct stat info;
    if (::fstat(fd, &info) != 0) {
        reason = SystemReason(errno);
    } else if (S_ISDIR(info.st_mode)) {
        reason = SystemReason(EISDIR);
    } else if (!S_ISREG(info.st_mode)) {
        reason = "ce n'est pas un fichier ordinaire";
    } else {
        return fd;
    }
    ::close(fd);
    return -1;
}
