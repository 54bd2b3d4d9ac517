// The help compiler, run at build time:
//   orv_hlpc SOURCE.hlpsrc OUT.hlp
// On the first error it prints "file:line: message" and exits with 1, writing nothing.
#include "platform/help/help_file_format.h"
#include "platform/help/help_source.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

// Binary mode keeps the bytes as they are on disk. The caller's text is assigned only once the
// file has opened.
bool ReadWhole(const char* path, std::string* text) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream all;
    all << in.rdbuf();
    *text = all.str();
    return true;
}

// The bytes go to a temporary file beside the target, which is renamed only when complete, so a
// failed write leaves an earlier output as it was.
bool WriteWhole(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::string temp = path + ".tmp";
    FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f)
        return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose stands first so that the file is closed even after a short write. Its result counts
    // because buffered bytes may reach the disk only then.
    ok = std::fclose(f) == 0 && ok;
    if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: orv_hlpc SOURCE.hlpsrc OUT.hlp\n");
        // Wrong usage exits with 2, failures of the work itself with 1.
        return 2;
    }
    std::string source;
    if (!ReadWhole(argv[1], &source)) {
        // There is no real line to name, so 1 keeps the "file:line: message" form.
        std::fprintf(stderr, "%s:1: cannot read the file\n", argv[1]);
        return 1;
    }
    platform::help::Document document;
    platform::help::SourceError error;
    if (!platform::help::ParseHelpSource(source, &document, &error)) {
        std::fprintf(stderr, "%s:%d: %s\n", argv[1], error.line, error.message.c_str());
        return 1;
    }
    std::vector<uint8_t> bytes = platform::help::EncodeHelpFile(document);
    // Checked before anything is written, so an oversized result leaves no file.
    if (bytes.size() > platform::help::kMaxHelpFileSize) {
        std::fprintf(stderr, "%s:1: the help file would be larger than %zu bytes\n", argv[1],
                     platform::help::kMaxHelpFileSize);
        return 1;
    }
    if (!WriteWhole(argv[2], bytes)) {
        std::fprintf(stderr, "orv_hlpc: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
