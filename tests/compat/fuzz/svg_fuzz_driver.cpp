// A bounded fuzz run without libFuzzer: every seed file as it is, then a fixed
// number of inputs made from the seeds by byte flips, insertions of SVG
// tokens, deletions, duplications and splices, from a fixed random seed, so a
// failure repeats. Usage: svg_fuzz CORPUS_DIR [ITERATIONS] [SEED]
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <string>
#include <vector>

// Replays the files of one directory through the entry point declared here, then feeds it mutated
// copies of them, with one generator serving the whole run. The seeds are read into memory once; a
// mutation works on a copy of one and may splice in the tail of another, so the seeds stay as
// read. The entry point's result is ignored: a failing input shows itself by ending the process,
// so the closing count is printed once all inputs have come back.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

// xorshift64*: small, fast and the same on every machine.
struct rng_t {
    // Must not be zero: the shifts and exclusive-ors turn zero into zero, and each later draw
    // would then be 0.
    uint64_t s;
    uint64_t next() {
        s ^= s >> 12;
        s ^= s << 25;
        s ^= s >> 27;
        return s * 2685821657736338717ull;
    }
    // An n of 0 gives 0 without a division, and without advancing the sequence.
    size_t below(size_t n) { return n ? static_cast<size_t>(next() % n) : 0; }
};

const char* const tokens[] = {
    "<svg>", "</svg>", "<g>", "</g>", "<g transform='rotate(30 1 1)'>", "<path d='", "'/>", "<rect ", "<circle ",
    "<defs>", "</defs>", " d='M0 0", " A", " a1 1 0 0", " 1e38", " -3e38", " NaN", " .5.5", " 1e-45", " Z", " z",
    " C", " S", " Q", " T", " H", " V", " L", " m", " 0", " 00", " 11", " fill='url(#g)'", " style='fill:",
    " viewBox='0 0 0 1'", " width='1e30in'", " transform='matrix(", " scale(1e30)", " rx='-1'", "%", "em",
    "&amp;", "<!--", "-->", "<![CDATA[", "]]>", "\"", "'", "<", ">", "\0", "\xff",
};

std::string read_file(const std::string& path) {
    std::string out;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return out;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    std::fclose(f);
    return out;
}

std::string mutate(std::string s, const std::vector<std::string>& seeds, rng_t& rng) {
    const int edits = 1 + static_cast<int>(rng.below(8));
    for (int e = 0; e < edits; ++e) {
        switch (rng.below(5)) {
            case 0:
                if (!s.empty()) s[rng.below(s.size())] ^= static_cast<char>(1u << rng.below(8));
                break;
            case 1: {
                const char* t = tokens[rng.below(sizeof tokens / sizeof tokens[0])];
                // Through a char pointer the token "\0" looks like an empty string, so it is put
                // in as one real zero byte.
                s.insert(rng.below(s.size() + 1), t[0] ? std::string(t) : std::string(1, '\0'));
                break;
            }
            case 2:
                if (!s.empty()) {
                    const size_t at = rng.below(s.size());
                    // The length stays within what is left after `at`: with `at` on the last byte,
                    // below(1) is 0 and one byte goes. The modulo caps it at 64.
                    s.erase(at, rng.below(s.size() - at) % 64 + 1);
                }
                break;
            case 3:
                if (!s.empty() && s.size() < 1 << 16) {
                    const size_t at = rng.below(s.size());
                    const std::string piece = s.substr(at, rng.below(s.size() - at) % 256 + 1);
                    s.insert(rng.below(s.size() + 1), piece);
                }
                break;
            case 4: {
                const std::string& other = seeds[rng.below(seeds.size())];
                // Both cuts may fall on either end, so the splice can keep all or nothing of each
                // side.
                const size_t cut = rng.below(s.size() + 1), from = rng.below(other.size() + 1);
                s = s.substr(0, cut) + other.substr(from);
                break;
            }
        }
    }
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s CORPUS_DIR [ITERATIONS] [SEED]\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    const long iterations = argc > 2 ? std::strtol(argv[2], nullptr, 10) : 10000;
    // Setting the lowest bit keeps a seed of 0 from reaching the generator as the zero state; 6
    // and 7 therefore give the same run.
    rng_t rng{argc > 3 ? std::strtoull(argv[3], nullptr, 10) | 1 : 0x9E3779B97F4A7C15ull};

    std::vector<std::string> seeds;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            if (e->d_name[0] == '.') continue;
            seeds.push_back(read_file(dir + "/" + e->d_name));
        }
        closedir(d);
    }
    // Also reached when the directory cannot be opened. The loops below pick from the seeds by
    // index and need at least one.
    if (seeds.empty()) {
        std::fprintf(stderr, "no seed files in %s\n", dir.c_str());
        return 2;
    }
    for (const std::string& s : seeds) LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(s.data()), s.size());
    for (long i = 0; i < iterations; ++i) {
        const std::string input = mutate(seeds[rng.below(seeds.size())], seeds, rng);
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
    }
    std::printf("%zu seeds, %ld mutated inputs\n", seeds.size(), iterations);
    return 0;
}
