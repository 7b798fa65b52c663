// moonleaf-tool: the item's rules on the command line, without a device.
#include <cstdio>
#include <cstring>

namespace {

constexpr const char* kVersion = "moonleaf-tool 0.1";

void printUsage(FILE* out) {
    std::fputs("usage: moonleaf-tool [--help] [--version] COMMAND [ARGS]\n", out);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        printUsage(stderr);
        return 2;
    }
    const char* command = argv[1];
    if (std::strcmp(command, "--help") == 0 || std::strcmp(command, "-h") == 0) {
        printUsage(stdout);
        return 0;
    }
    if (std::strcmp(command, "--version") == 0) {
        std::printf("%s\n", kVersion);
        return 0;
    }
    std::fprintf(stderr, "moonleaf-tool: unknown command '%s'\n", command);
    return 2;
}
