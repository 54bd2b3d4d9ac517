// Runs a fuzz target without libFuzzer, for the ordinary test suite:
//   <target>_replay [--iterations N] [--seed S] [FILE|FOLDER]...
// Every named file (and every file in a named folder) is run as it is; then N inputs made from
// them by random mutation (byte changes, insertions, deletions, splices) with a fixed seed, so a
// failure repeats exactly. A failed check aborts, which fails the test.
#include "fuzz/fuzz_target.h"

#include <algorithm>
#include <dirent.h>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

bool ReadWhole(const std::string& path, std::string* out) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::stringstream ss;
    ss << in.rdbuf();
    *out = ss.str();
    return true;
}

void Collect(const std::string& path, std::vector<std::string>* inputs) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0)
        return;
    if (S_ISDIR(st.st_mode)) {
        DIR* dir = opendir(path.c_str());
        if (!dir)
            return;
        std::vector<std::string> names;
        while (dirent* e = readdir(dir)) {
            if (e->d_name[0] != '.')
                names.push_back(path + "/" + e->d_name);
        }
        closedir(dir);
        std::sort(names.begin(), names.end());
        for (const std::string& n : names)
            Collect(n, inputs);
        return;
    }
    std::string text;
    if (ReadWhole(path, &text))
        inputs->push_back(text);
}

std::string Mutate(std::string s, const std::vector<std::string>& pool, std::mt19937& random) {
    const int edits = 1 + static_cast<int>(random() % 8);
    static const char kInteresting[] = "\0\x01\r\n[]=;# \t\"',|-\xEF\xBB\xBF\xFF";
    for (int i = 0; i < edits; ++i) {
        size_t pos = s.empty() ? 0 : random() % (s.size() + 1);
        switch (random() % 5) {
        case 0: // change a byte
            if (!s.empty())
                s[pos % s.size()] = static_cast<char>(random() % 256);
            break;
        case 1: // insert an interesting byte
            s.insert(pos, 1, kInteresting[random() % (sizeof kInteresting - 1)]);
            break;
        case 2: // delete a run
            if (!s.empty())
                s.erase(pos % s.size(), 1 + random() % 16);
            break;
        case 3: { // splice in a piece of another input
            const std::string& other = pool[random() % pool.size()];
            if (!other.empty()) {
                size_t from = random() % other.size();
                s.insert(pos, other.substr(from, 1 + random() % 64));
            }
            break;
        }
        default: // repeat a piece
            if (!s.empty()) {
                size_t from = pos % s.size();
                std::string piece = s.substr(from, 1 + random() % 32);
                for (int k = static_cast<int>(random() % 4); k >= 0; --k)
                    s.insert(from, piece);
            }
            break;
        }
    }
    return s;
}

} // namespace

int main(int argc, char** argv) {
    unsigned long iterations = 10000;
    unsigned long seed = 1;
    std::vector<std::string> inputs;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--iterations" && i + 1 < argc)
            iterations = std::stoul(argv[++i]);
        else if (a == "--seed" && i + 1 < argc)
            seed = std::stoul(argv[++i]);
        else
            Collect(a, &inputs);
    }
    if (inputs.empty())
        inputs.push_back(std::string());
    for (const std::string& in : inputs)
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(in.data()), in.size());
    std::mt19937 random(static_cast<std::mt19937::result_type>(seed));
    for (unsigned long i = 0; i < iterations; ++i) {
        std::string in = Mutate(inputs[random() % inputs.size()], inputs, random);
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(in.data()), in.size());
    }
    std::printf("%zu seed inputs and %lu mutations ran clean\n", inputs.size(), iterations);
    return 0;
}
