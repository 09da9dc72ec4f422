#include <sys/wait.h>
#include <unistd.h>

#include "platform/shell_open.h"

namespace platform {

bool openAddress(const char* address) {
    // Two forks: the opener is adopted by init, so no zombie is left to reap.
    pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        setsid();
        if (fork() == 0) {
            execlp("xdg-open", "xdg-open", address, static_cast<char*>(nullptr));
            _exit(127);
        }
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace platform
