// zembrik-inspect [--strict] [FILE]: loads FILE, or the embedded publication, through
// the viewer's own loader and prints what it read as one JSON document.
#include "content/publication.h"
#include "resources/resource_table.h"
#include "tools/inspect/inspect_json.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Reads the whole file; false for anything that is not a readable file (a
// directory opens but fails on the first read).
bool read_file(const char* path, std::vector<uint8_t>& bytes) {
    std::FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        bytes.insert(bytes.end(), buf, buf + n);
    const bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

int usage(const char* why) {
    std::fprintf(stderr, "zembrik-inspect: %s\nusage: zembrik-inspect [--strict] [FILE]\n", why);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    bool strict = false;
    const char* path = nullptr;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--strict")
            strict = true;
        else if (arg.size() > 1 && arg[0] == '-')
            return usage(("unknown option " + arg).c_str());
        else if (path)
            return usage("more than one FILE");
        else
            path = argv[i];
    }

    std::vector<uint8_t> bytes;
    std::string name = "PubContent";
    std::span<const uint8_t> resource = zembrik::embedded_publication();
    if (path) {
        if (!read_file(path, bytes)) {
            std::fprintf(stderr, "zembrik-inspect: cannot read %s\n", path);
            return 2;
        }
        name = path;
        resource = bytes;
    }

    zembrik::Publication pub;
    zembrik::CollectingSink sink;
    zembrik::load_publication(pub, resource, &sink);

    const std::string warnings = zembrik::warning_lines(name, pub.text(), sink.warnings);
    std::fwrite(warnings.data(), 1, warnings.size(), stderr);
    const std::string json = zembrik::publication_json(pub);
    std::fwrite(json.data(), 1, json.size(), stdout);
    return strict && !sink.warnings.empty() ? 1 : 0;
}
