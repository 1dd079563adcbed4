// Runs a fuzz target's entry function over every file given, or every file in
// the folders given, so its corpus and crash cases replay in ordinary builds.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

namespace fs = std::filesystem;

static bool Replay(const fs::path &file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::cerr << "cannot read " << file << "\n";
        return false;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    return true;
}

int main(int argc, char **argv)
{
    int runs = 0;
    bool ok = true;
    for (int i = 1; i < argc; ++i) {
        const fs::path arg(argv[i]);
        if (fs::is_directory(arg)) {
            for (const auto &e : fs::directory_iterator(arg))
                if (e.is_regular_file() && e.path().filename() != "README.md") {
                    ok = Replay(e.path()) && ok;
                    ++runs;
                }
        } else {
            ok = Replay(arg) && ok;
            ++runs;
        }
    }
    if (runs == 0) {
        std::cerr << "no inputs\n";
        return 1;
    }
    std::cout << "replayed " << runs << " inputs\n";
    return ok ? 0 : 1;
}
