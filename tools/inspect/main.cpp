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

enum class ReadResult { whole, unreadable, too_large };

// Reads the whole file, or stops past the largest publication; unreadable for anything
// that is not a readable file (a directory opens but fails on the first read).
ReadResult read_file(const char* path, std::vector<uint8_t>& bytes) {
    std::FILE* f = std::fopen(path, "rb");
    if (!f) return ReadResult::unreadable;
    uint8_t buf[65536];
    size_t n;
    while (bytes.size() <= zembrik::MAX_PUBLICATION_BYTES &&
           (n = std::fread(buf, 1, sizeof buf, f)) > 0)
        bytes.insert(bytes.end(), buf, buf + n);
    const bool ok = !std::ferror(f);
    std::fclose(f);
    if (!ok) return ReadResult::unreadable;
    return bytes.size() > zembrik::MAX_PUBLICATION_BYTES ? ReadResult::too_large
                                                         : ReadResult::whole;
}

int usage(const char* why) {
    std::fprintf(stderr,
                 "zembrik-inspect: %s\nusage: zembrik-inspect [--strict] [FILE]\n"
                 "FILE is a publication of at most %u bytes (%u MiB); a larger one is refused.\n",
                 why, zembrik::MAX_PUBLICATION_BYTES, zembrik::MAX_PUBLICATION_BYTES >> 20);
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
        const ReadResult read = read_file(path, bytes);
        if (read == ReadResult::unreadable) {
            std::fprintf(stderr, "zembrik-inspect: cannot read %s\n", path);
            return 2;
        }
        if (read == ReadResult::too_large) {
            std::fprintf(stderr,
                         "zembrik-inspect: %s is larger than the largest publication, %u bytes "
                         "(%u MiB)\n",
                         path, zembrik::MAX_PUBLICATION_BYTES,
                         zembrik::MAX_PUBLICATION_BYTES >> 20);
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
