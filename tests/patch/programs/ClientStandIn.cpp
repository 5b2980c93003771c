// Stands in for the client: waits until it is ended. With --ignore-term it ignores
// SIGTERM, as a client that hangs would. Writes "ready" once the signal disposition is in
// place, so a test never ends it too early.

#include <csignal>
#include <cstring>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--ignore-term") == 0)
        std::signal(SIGTERM, SIG_IGN);
    const char ready[] = "ready\n";
    if (::write(STDOUT_FILENO, ready, sizeof ready - 1) < 0)
        return 1;
    for (;;)
        ::pause();
}
