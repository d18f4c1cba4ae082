// The store's costs per frame: a read, a write of the value already held (which must not reach
// SQLite), and a changed write committed to the real file.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/backends/sqlite/sqlite_store_backend.h"
#include "engine/store.h"

namespace {

constexpr int key_count = 300;

// A directory under TMPDIR (or /tmp) that is removed afterwards.
struct bench_dir {
    // Stays empty when no directory could be made; the benchmarks test for that before opening a
    // store.
    std::string path;
    bench_dir() {
        const char* tmp = std::getenv("TMPDIR");
        // An empty TMPDIR counts as unset; otherwise the path would start at the root directory.
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/drivesim_store_bench_XXXXXX";
        std::vector<char> buf(pattern.begin(), pattern.end());
        // mkdtemp replaces the XXXXXX in place, so it needs a writable, null-terminated buffer.
        buf.push_back('\0');
        if (const char* made = ::mkdtemp(buf.data())) path = made;
    }
    ~bench_dir() {
        // With an error_code a failed removal is not thrown out of the destructor.
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
};

// Gives the store 100 ints, 100 floats and 100 strings by the remainder of i, so key 4 (4 % 3 = 1)
// holds the float 2.0. The commit leaves "coins" at 1234 before any timing starts.
void fill(engine::store& s) {
    for (int i = 0; i < key_count; ++i) {
        const std::string key = "progress.level" + std::to_string(i) + ".best";
        switch (i % 3) {
            case 0: s.set_int(key, i); break;
            case 1: s.set_float(key, static_cast<float>(i) * 0.5f); break;
            default: s.set_string(key, "value " + std::to_string(i)); break;
        }
    }
    s.set_int("coins", 1234);
    s.commit();
}

void BM_StoreRead(benchmark::State& state) {
    engine::store s;
    fill(s);
    const std::string_view key = "coins";
    for (auto _ : state) benchmark::DoNotOptimize(s.get_int(key));
}
BENCHMARK(BM_StoreRead);

void BM_StoreUnchangedWrite(benchmark::State& state) {
    // Declared before the store, so it is destroyed after it and the directory outlives the
    // database in it.
    bench_dir dir;
    if (dir.path.empty()) return state.SkipWithError("no temp dir");
    auto backend = std::make_unique<engine::sqlite_store_backend>(dir.path + "/prefs.sqlite");
    engine::store s(std::move(backend));
    fill(s);
    for (auto _ : state) {
        s.set_int("coins", 1234);
        benchmark::DoNotOptimize(s.commit());
    }
    if (s.has_pending()) state.SkipWithError("an unchanged write was marked");
}
BENCHMARK(BM_StoreUnchangedWrite);

void BM_StoreChangedWriteCommit(benchmark::State& state) {
    bench_dir dir;
    if (dir.path.empty()) return state.SkipWithError("no temp dir");
    engine::store s(std::make_unique<engine::sqlite_store_backend>(dir.path + "/prefs.sqlite"));
    fill(s);
    std::int32_t value = 0;
    for (auto _ : state) {
        // Each value differs from the one held: the first write is 1 over 1234, and when the count
        // reaches 1234 the store holds 1233.
        s.set_int("coins", ++value);
        if (!s.commit()) return state.SkipWithError("commit failed");
    }
}
BENCHMARK(BM_StoreChangedWriteCommit);

}  // namespace
