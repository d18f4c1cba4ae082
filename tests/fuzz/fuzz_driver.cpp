// A seeded stand-in for libFuzzer's driver, so the fuzz targets build with GCC and run under the
// sanitizer build with no extra packages:
//   fuzz_NAME [--seconds S] [--runs N] [--seed K] CORPUS_DIR_OR_FILE...
// Every corpus input runs once as it is, then mutations of them until S seconds or N runs have
// passed. The same seed and run count replay the same inputs. When a run dies (a signal or a
// sanitizer report) the input is written to fuzz-crash-NAME-SEED-RUN next to the working directory.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

namespace {

const std::vector<std::uint8_t>* current = nullptr;
char crash_path[512] = "fuzz-crash";

void write_current() {
    if (!current) return;
    const int fd = ::open(crash_path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return;
    std::size_t done = 0;
    while (done < current->size()) {
        const ssize_t n = ::write(fd, current->data() + done, current->size() - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    static const char note[] = "fuzz: the failing input was written to the crash file\n";
    [[maybe_unused]] ssize_t w = ::write(2, note, sizeof note - 1);
}

void on_fatal_signal(int sig) {
    write_current();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

// Text formats break in their structure, so besides byte flips the mutator copies, repeats and
// splices whole runs of bytes (deep nesting, long tokens) and drops in tokens that parsers care about.
class mutator {
public:
    explicit mutator(std::uint64_t seed) : rng_(seed) {}

    std::vector<std::uint8_t> mutate(std::vector<std::uint8_t> in, const std::vector<std::vector<std::uint8_t>>& pool) {
        const int edits = 1 + pick(4);
        for (int e = 0; e < edits; ++e) edit(in, pool);
        constexpr std::size_t cap = 1 << 20;
        if (in.size() > cap) in.resize(cap);
        return in;
    }

private:
    std::size_t pick(std::size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_); }

    void edit(std::vector<std::uint8_t>& in, const std::vector<std::vector<std::uint8_t>>& pool) {
        static const char* tokens[] = {"{", "}", "[", "]", "\"", ",", ":", "null", "true", "-1", "0", "1e309", "-1e38",
                                       "nan", "inf", "2147483648", "-2147483649", " ", "\n", "\\", "#", "\t", "\"\"",
                                       "{\"children\":[", "[[[[[[[[", "\xff", "\x00", "1e18"};
        switch (pick(8)) {
            case 0:  // flip a bit
                if (!in.empty()) in[pick(in.size())] ^= static_cast<std::uint8_t>(1u << pick(8));
                break;
            case 1:  // set a random byte
                if (!in.empty()) in[pick(in.size())] = static_cast<std::uint8_t>(pick(256));
                break;
            case 2: {  // drop a run
                if (in.empty()) break;
                const std::size_t at = pick(in.size()), n = 1 + pick(std::min<std::size_t>(64, in.size() - at));
                in.erase(in.begin() + static_cast<std::ptrdiff_t>(at), in.begin() + static_cast<std::ptrdiff_t>(at + n));
                break;
            }
            case 3: {  // insert a token
                const char* t = tokens[pick(std::size(tokens))];
                const std::size_t len = (*t == '\0') ? 1 : std::strlen(t);
                const std::size_t at = pick(in.size() + 1);
                in.insert(in.begin() + static_cast<std::ptrdiff_t>(at), t, t + len);
                break;
            }
            case 4: {  // repeat a run many times (nesting, long lines)
                if (in.empty()) break;
                const std::size_t at = pick(in.size()), n = 1 + pick(std::min<std::size_t>(16, in.size() - at));
                const std::vector<std::uint8_t> run(in.begin() + static_cast<std::ptrdiff_t>(at),
                                                    in.begin() + static_cast<std::ptrdiff_t>(at + n));
                const std::size_t times = 1 + pick(pick(2) ? 8 : 2000);
                std::vector<std::uint8_t> rep;
                rep.reserve(run.size() * times);
                for (std::size_t i = 0; i < times; ++i) rep.insert(rep.end(), run.begin(), run.end());
                in.insert(in.begin() + static_cast<std::ptrdiff_t>(at), rep.begin(), rep.end());
                break;
            }
            case 5: {  // splice in a piece of another input
                const auto& other = pool[pick(pool.size())];
                if (other.empty()) break;
                const std::size_t from = pick(other.size()), n = 1 + pick(std::min<std::size_t>(256, other.size() - from));
                const std::size_t at = pick(in.size() + 1);
                in.insert(in.begin() + static_cast<std::ptrdiff_t>(at), other.begin() + static_cast<std::ptrdiff_t>(from),
                          other.begin() + static_cast<std::ptrdiff_t>(from + n));
                break;
            }
            case 6: {  // change a digit
                std::vector<std::size_t> digits;
                for (std::size_t i = 0; i < in.size(); ++i)
                    if (in[i] >= '0' && in[i] <= '9') digits.push_back(i);
                if (!digits.empty()) in[digits[pick(digits.size())]] = static_cast<std::uint8_t>('0' + pick(10));
                break;
            }
            default:  // cut short
                if (!in.empty()) in.resize(pick(in.size()));
                break;
        }
    }

    std::mt19937_64 rng_;
};

bool read_input(const std::filesystem::path& p, std::vector<std::vector<std::uint8_t>>& out) {
    std::ifstream f(p, std::ios::binary);
    if (!f) return false;
    out.emplace_back(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string name = std::filesystem::path(argv[0]).filename().string();
    double seconds = 5;
    long long max_runs = -1;
    std::uint64_t seed = 1;
    std::vector<std::vector<std::uint8_t>> corpus;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--seconds" && i + 1 < argc) seconds = std::atof(argv[++i]);
        else if (a == "--runs" && i + 1 < argc) max_runs = std::atoll(argv[++i]);
        else if (a == "--seed" && i + 1 < argc) seed = std::strtoull(argv[++i], nullptr, 10);
        else if (std::filesystem::is_directory(a)) {
            std::vector<std::filesystem::path> files;
            for (const auto& e : std::filesystem::directory_iterator(a))
                if (e.is_regular_file()) files.push_back(e.path());
            std::sort(files.begin(), files.end());  // the same order every run, for replays
            for (const auto& f : files) read_input(f, corpus);
        } else if (!read_input(a, corpus)) {
            std::cerr << name << ": cannot read " << a << "\n";
            return 2;
        }
    }
    if (corpus.empty()) corpus.emplace_back();

    std::signal(SIGSEGV, on_fatal_signal);
    std::signal(SIGABRT, on_fatal_signal);
    std::signal(SIGBUS, on_fatal_signal);
    std::signal(SIGFPE, on_fatal_signal);
    if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(write_current);

    const auto start = std::chrono::steady_clock::now();
    auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    long long runs = 0;
    auto run_one = [&](const std::vector<std::uint8_t>& input) {
        std::snprintf(crash_path, sizeof crash_path, "fuzz-crash-%s-%llu-%lld", name.c_str(),
                      static_cast<unsigned long long>(seed), runs);
        current = &input;
        LLVMFuzzerTestOneInput(input.data(), input.size());
        current = nullptr;
        ++runs;
    };
    for (const auto& input : corpus) run_one(input);
    mutator m(seed);
    std::size_t next = 0;
    while ((max_runs < 0 || runs < max_runs) && (max_runs >= 0 || elapsed() < seconds)) {
        auto input = m.mutate(corpus[next++ % corpus.size()], corpus);
        run_one(input);
        // Inputs that ran keep the pool moving towards new shapes, within a bounded memory.
        if (corpus.size() < 4096 && input.size() < 65536) corpus.push_back(std::move(input));
    }
    std::cout << name << ": " << runs << " runs in " << elapsed() << " s, seed " << seed << ", 0 failures\n";
    return 0;
}
