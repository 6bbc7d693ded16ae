// limited: runs a program with a file-size limit, an address-space limit or both, as a full disc
// or a host short of memory would meet it, so that the tests of the programs can see what they
// do then. The file-size limit cuts every file the program writes at that many bytes; SIGXFSZ is
// ignored, so that the write that passes it fails (EFBIG) instead of ending the program.
//
//     limited FILESIZE ADDRESSSPACE program [argument...]    ("-" for no limit)
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
// Sets the limit unless the text is "-"; false when the text is not a number of bytes.
bool limit(int resource, const char* text)
{
    if (std::strcmp(text, "-") == 0)
        return true;
    char* end = nullptr;
    const unsigned long long bytes = std::strtoull(text, &end, 10);
    if (*text == 0 || *end != 0)
        return false;
    const rlimit value = {bytes, bytes};
    return setrlimit(resource, &value) == 0;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 4 || !limit(RLIMIT_FSIZE, argv[1]) || !limit(RLIMIT_AS, argv[2])) {
        std::fputs("usage: limited FILESIZE ADDRESSSPACE program [argument...] (\"-\": no limit)\n", stderr);
        return 2;
    }
    std::signal(SIGXFSZ, SIG_IGN);
    execv(argv[3], argv + 3);
    std::fprintf(stderr, "limited: cannot run '%s': %s\n", argv[3], std::strerror(errno));
    return 127;
}
