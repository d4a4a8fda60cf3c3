// lv_make_images: draws every picture and writes the fonts, particle lists and shaders into the
// asset folder, then its manifest (manifests/images.txt, one name a line, sorted) and, when
// asked, a contact sheet of every picture with its name.
//   lv_make_images ASSET_DIR [--sheet FILE] [--only GROUP]
// Groups run in parallel; each writes its own files, so the output does not depend on timing.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tools/images/registry.h"
#include "tools/images/sheet.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: lv_make_images ASSET_DIR [--sheet FILE] [--only GROUP]\n");
        return 2;
    }
    std::string dir = argv[1], sheet, only;
    for (int i = 2; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--sheet") == 0)
            sheet = argv[i + 1];
        else if (std::strcmp(argv[i], "--only") == 0)
            only = argv[i + 1];
    }
    const auto start = std::chrono::steady_clock::now();
    art::Output out(dir);
    std::vector<art::Entry> groups;
    for (const art::Entry& e : art::registered()) {
        if (only.empty() || e.group == only) groups.push_back(e);
    }
    for (size_t i = 1; i < groups.size(); ++i) {
        if (groups[i].group == groups[i - 1].group)
            out.fail("group registered twice: " + groups[i].group);
    }
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i = next++; i < groups.size(); i = next++) {
            try {
                groups[i].fn(out);
            } catch (const std::exception& ex) {
                out.fail(groups[i].group + ": " + ex.what());
            }
        }
    };
    unsigned n = std::max(1u, std::min(std::thread::hardware_concurrency(), 8u));
    std::vector<std::thread> pool;
    for (unsigned i = 0; i < n; ++i) pool.emplace_back(work);
    for (auto& t : pool) t.join();

    std::string manifest;
    for (const std::string& name : out.made()) manifest += name + "\n";
    out.text("manifests/images.txt", manifest);
    if (!sheet.empty() && !art::writeContactSheet(out, sheet)) out.fail("cannot write " + sheet);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("lv_make_images: %zu files in %.2f s\n", out.made().size(), seconds);
    return out.failed() ? 1 : 0;
}
