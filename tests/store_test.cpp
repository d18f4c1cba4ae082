// engine::store on the in-memory backend: kinds, fallbacks, what a write marks for commit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <chrono>
#include <cstring>
#include <deque>
#include <limits>
#include <memory>
#include <string>

#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/save_notice.h"
#include "engine/store.h"

namespace {

using engine::apply_changes;
using engine::memory_store_backend;
using engine::store;
using engine::store_backend;
using engine::stored_value;

// A memory backend reached through the store, so tests can read rows and commits.
struct memory_store {
    // Not owned: it points into the object that s holds, so it is valid only as long as s is. It
    // must stay declared before s, because members are initialised in declaration order and
    // b.get() has to run before b is moved away.
    memory_store_backend* backend;
    store s;
    explicit memory_store(std::unordered_map<std::string, stored_value> rows = {})
        : memory_store(std::make_unique<memory_store_backend>(), std::move(rows)) {}

private:
    // The comma expression fills the backend's rows first and only then hands it to the store. The
    // store loads in its constructor, so rows set any later would not be seen by it.
    memory_store(std::unique_ptr<memory_store_backend> b, std::unordered_map<std::string, stored_value> rows)
        : backend(b.get()), s((b->rows = std::move(rows), std::move(b))) {}
};

// A backend that refuses commits while told to, and remembers what it was asked.
class flaky_backend final : public store_backend {
public:
    // Reports a writable save whatever the retry flag says, so a store on this backend can save
    // from the start and only commit can fail.
    loaded load(bool) override {
        ++loads;
        return {rows, access::read_write, false};
    }
    // The request is recorded before the refusal, so a refused commit still counts in calls while
    // rows stays as it was. Tests use that to tell "was not asked" from "was asked and refused".
    bool commit(bool erase_all, const std::vector<change>& changes) override {
        ++calls;
        last_erase_all = erase_all;
        last_changes = changes.size();
        if (refuse) return false;
        apply_changes(rows, erase_all, changes);
        return true;
    }
    std::unordered_map<std::string, stored_value> rows;
    bool refuse = false;
    int loads = 0, calls = 0;
    bool last_erase_all = false;
    std::size_t last_changes = 0;
};

// Compares storage rather than value: == would call 0.0f and -0.0f equal, and a NaN unequal to
// itself.
bool same_bits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(Store, MissingKeysGiveTheFallback) {
    store s;
    EXPECT_EQ(s.get_int("nope"), 0);
    EXPECT_EQ(s.get_int("nope", 42), 42);
    EXPECT_EQ(s.get_float("nope"), 0.0f);
    EXPECT_EQ(s.get_float("nope", 1.5f), 1.5f);
    EXPECT_EQ(s.get_string("nope"), "");
    EXPECT_EQ(s.get_string("nope", "fallback"), "fallback");
    EXPECT_FALSE(s.has_key("nope"));
    // Asking for a missing key must not create it, with or without a fallback, or a mere read
    // would cause a write at the next commit.
    EXPECT_FALSE(s.has_pending());
}

TEST(Store, EachKindReadsBackAtOnce) {
    store s;
    s.set_int("coins", 1234);
    s.set_float("volume", 0.75f);
    s.set_string("name", "Ayşe");
    EXPECT_EQ(s.get_int("coins"), 1234);
    EXPECT_EQ(s.get_float("volume"), 0.75f);
    EXPECT_EQ(s.get_string("name"), "Ayşe");
    EXPECT_TRUE(s.has_key("coins"));
    EXPECT_TRUE(s.has_key("volume"));
    EXPECT_TRUE(s.has_key("name"));
    EXPECT_EQ(s.values().size(), 3u);
}

TEST(Store, AReadOfAnotherKindSeesTheFallback) {
    store s;
    s.set_int("i", 7);
    s.set_float("f", 2.5f);
    s.set_string("s", "7");
    // Nothing is converted between kinds. The fallbacks differ from what a conversion would give:
    // the integer 7 would read as 7.0f and the string "7" as 7, while these reads expect -1.
    EXPECT_EQ(s.get_float("i", -1.0f), -1.0f);
    EXPECT_EQ(s.get_string("i", "x"), "x");
    EXPECT_EQ(s.get_int("f", -1), -1);
    EXPECT_EQ(s.get_string("f", "x"), "x");
    EXPECT_EQ(s.get_int("s", -1), -1);
    EXPECT_EQ(s.get_float("s", -1.0f), -1.0f);
    // The mismatched reads left the key in place: has_key looks at presence, not at kind.
    EXPECT_TRUE(s.has_key("i"));
}

TEST(Store, AWriteOfAnotherKindReplacesTheKey) {
    memory_store m;
    m.s.set_int("k", 1);
    // A key holds one value of one kind, so this write takes the integer away and the read of an
    // int below falls back to -1.
    m.s.set_float("k", 1.0f);
    EXPECT_EQ(m.s.get_int("k", -1), -1);
    EXPECT_EQ(m.s.get_float("k"), 1.0f);
    m.s.set_string("k", "one");
    EXPECT_EQ(m.s.get_string("k"), "one");
    ASSERT_TRUE(m.s.commit());
    ASSERT_EQ(m.backend->rows.count("k"), 1u);
    // std::get throws when the row holds another kind, so this also proves that the last of the
    // three writes decided the row's kind.
    EXPECT_EQ(std::get<std::string>(m.backend->rows["k"]), "one");
}

TEST(Store, ExtremeValuesKeepTheirBits) {
    store s;
    s.set_int("min", std::numeric_limits<std::int32_t>::min());
    s.set_int("max", std::numeric_limits<std::int32_t>::max());
    s.set_float("neg0", -0.0f);
    s.set_float("denorm", std::numeric_limits<float>::denorm_min());
    s.set_float("inf", -std::numeric_limits<float>::infinity());
    s.set_float("nan", std::numeric_limits<float>::quiet_NaN());
    s.set_string("empty", "");
    EXPECT_EQ(s.get_int("min"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(s.get_int("max"), std::numeric_limits<std::int32_t>::max());
    // The sign bit is checked because -0.0f == 0.0f would hold even if the sign had been lost.
    EXPECT_TRUE(std::signbit(s.get_float("neg0")));
    EXPECT_EQ(s.get_float("denorm"), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(s.get_float("inf"), -std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::isnan(s.get_float("nan")));
    EXPECT_TRUE(s.has_key("empty"));
    // An empty string is a value like the others: the fallback "x" would come back only if empty
    // were treated as missing.
    EXPECT_EQ(s.get_string("empty", "x"), "");
}

TEST(Store, KeysAreExactBytes) {
    store s;
    s.set_int("alındı", 1);
    s.set_int("alindi", 2);
    s.set_int("ALINDI", 3);
    // The explicit length of 3 keeps the zero byte inside the key. Built from a plain C string the
    // key would end at "a", which the last check of this test rules out.
    s.set_int(std::string_view("a\0b", 3), 4);
    EXPECT_EQ(s.get_int("alındı"), 1);
    EXPECT_EQ(s.get_int("alindi"), 2);
    EXPECT_EQ(s.get_int("ALINDI"), 3);
    EXPECT_EQ(s.get_int(std::string_view("a\0b", 3)), 4);
    EXPECT_FALSE(s.has_key("a"));
}

TEST(Store, ConstructorLoadsTheBackendOnce) {
    auto b = std::make_unique<flaky_backend>();
    b->rows["coins"] = std::int32_t{50};
    b->rows["volume"] = 0.5f;
    b->rows["name"] = std::string("Deniz");
    // Taken before the move, since the store owns the backend from then on. The pointer stays
    // usable while s is alive.
    flaky_backend* raw = b.get();
    store s(std::move(b));
    EXPECT_EQ(raw->loads, 1);
    EXPECT_EQ(s.get_int("coins"), 50);
    EXPECT_EQ(s.get_float("volume"), 0.5f);
    EXPECT_EQ(s.get_string("name"), "Deniz");
    EXPECT_FALSE(s.has_pending());
    // Loaded values are not changes, so this commit succeeds without asking the backend for
    // anything.
    EXPECT_TRUE(s.commit());
    EXPECT_EQ(raw->calls, 0);
    EXPECT_EQ(raw->loads, 1);
}

TEST(Store, CommitWithNothingPendingDoesNotReachTheBackend) {
    memory_store m;
    EXPECT_TRUE(m.s.commit());
    EXPECT_TRUE(m.s.commit());
    EXPECT_EQ(m.backend->commits, 0);
}

TEST(Store, UnchangedWriteMarksNothing) {
    memory_store m({{"coins", std::int32_t{10}}, {"vol", 0.25f}, {"name", std::string("Efe")}});
    // Each write is compared with the value held, here the one loaded from the backend, and an
    // equal one is not marked for commit.
    m.s.set_int("coins", 10);
    m.s.set_float("vol", 0.25f);
    m.s.set_string("name", "Efe");
    EXPECT_FALSE(m.s.has_pending());
    EXPECT_TRUE(m.s.commit());
    EXPECT_EQ(m.backend->commits, 0);

    m.s.set_int("coins", 11);
    EXPECT_TRUE(m.s.has_pending());
    EXPECT_TRUE(m.s.commit());
    EXPECT_EQ(m.backend->commits, 1);
    // The comparison follows the last write, not the first load: 11 is now the held value, so the
    // count of commits stays at 1.
    m.s.set_int("coins", 11);
    EXPECT_TRUE(m.s.commit());
    EXPECT_EQ(m.backend->commits, 1);
}

TEST(Store, FloatSamenessIsByBits) {
    memory_store m;
    // A NaN is unequal to itself, so comparing with == would make each write of it a change, and a
    // game that sets it every frame would commit every frame.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    m.s.set_float("f", nan);
    ASSERT_TRUE(m.s.commit());
    EXPECT_EQ(m.backend->commits, 1);
    m.s.set_float("f", nan);  // the same NaN: nothing to write
    EXPECT_FALSE(m.s.has_pending());

    m.s.set_float("z", 0.0f);
    ASSERT_TRUE(m.s.commit());
    EXPECT_EQ(m.backend->commits, 2);
    m.s.set_float("z", -0.0f);  // == 0.0f, but another value
    EXPECT_TRUE(m.s.has_pending());
    ASSERT_TRUE(m.s.commit());
    EXPECT_EQ(m.backend->commits, 3);
    EXPECT_TRUE(same_bits(std::get<float>(m.backend->rows["z"]), -0.0f));
}

TEST(Store, AWriteOfTheSameValueAsAnotherKindIsAChange) {
    memory_store m({{"k", std::int32_t{0}}});
    // Integer 0 and 0.0f have the same value and even the same bits. Only the kind differs, and
    // that alone has to count as a change.
    m.s.set_float("k", 0.0f);
    EXPECT_TRUE(m.s.has_pending());
    ASSERT_TRUE(m.s.commit());
    EXPECT_TRUE(std::holds_alternative<float>(m.backend->rows["k"]));
}

TEST(Store, CommitSendsOnlyWhatChanged) {
    auto b = std::make_unique<flaky_backend>();
    // Each key holds its own number, k0 = 0 up to k9 = 9, which is why writing 4 to k4 below
    // changes nothing.
    for (int i = 0; i < 10; ++i) b->rows[std::string("k").append(std::to_string(i))] = std::int32_t{i};
    flaky_backend* raw = b.get();
    store s(std::move(b));
    s.set_int("k3", 30);
    s.set_int("k3", 31);  // one key, written twice: one change
    s.set_int("k4", 4);   // unchanged
    s.set_string("new", "x");
    ASSERT_TRUE(s.commit());
    EXPECT_EQ(raw->calls, 1);
    EXPECT_FALSE(raw->last_erase_all);
    // The two are k3, sent once with its last value 31, and new. The other nine loaded rows are
    // not sent again.
    EXPECT_EQ(raw->last_changes, 2u);
    EXPECT_EQ(std::get<std::int32_t>(raw->rows["k3"]), 31);
    EXPECT_EQ(std::get<std::string>(raw->rows["new"]), "x");
    EXPECT_FALSE(s.has_pending());
}

TEST(Store, DeleteKey) {
    memory_store m({{"a", std::int32_t{1}}, {"b", std::int32_t{2}}});
    m.s.delete_key("a");
    EXPECT_FALSE(m.s.has_key("a"));
    EXPECT_EQ(m.s.get_int("a", -1), -1);
    // A delete is a change too: the row stays in the backend until the commit carries the delete
    // there.
    EXPECT_TRUE(m.s.has_pending());
    ASSERT_TRUE(m.s.commit());
    EXPECT_EQ(m.backend->rows.count("a"), 0u);
    EXPECT_EQ(m.backend->rows.count("b"), 1u);

    m.s.delete_key("missing");  // nothing held, nothing to delete
    EXPECT_FALSE(m.s.has_pending());
    // The key went with the earlier commit, so a second delete finds nothing held and marks
    // nothing.
    m.s.delete_key("a");
    EXPECT_FALSE(m.s.has_pending());
}

TEST(Store, SetThenDeleteInOneFrameDeletesTheRow) {
    memory_store m({{"a", std::int32_t{1}}});
    m.s.set_int("a", 5);
    // The delete must replace the pending write of 5. If both were kept, or only the write, the
    // row would survive the commit.
    m.s.delete_key("a");
    ASSERT_TRUE(m.s.commit());
    EXPECT_EQ(m.backend->rows.count("a"), 0u);

    // This key has never been in the backend's rows, so the commit must also succeed when there is
    // no such row to remove.
    m.s.set_int("fresh", 1);
    m.s.delete_key("fresh");
    ASSERT_TRUE(m.s.commit());
    EXPECT_EQ(m.backend->rows.count("fresh"), 0u);
}

TEST(Store, DeleteThenSetInOneFrameKeepsTheNewValue) {
    memory_store m({{"a", std::int32_t{1}}});
    // From here the store holds nothing for "a", so the write that follows has no equal value to
    // be compared with. Were it skipped as unchanged, the pending delete would remove the row.
    m.s.delete_key("a");
    m.s.set_int("a", 1);  // the same value it had, but after a delete: it must be written back
    ASSERT_TRUE(m.s.commit());
    ASSERT_EQ(m.backend->rows.count("a"), 1u);
    EXPECT_EQ(std::get<std::int32_t>(m.backend->rows["a"]), 1);
}

TEST(Store, DeleteAllThenSetInTheSameFrame) {
    auto b = std::make_unique<flaky_backend>();
    b->rows["old1"] = std::int32_t{1};
    b->rows["old2"] = std::string("x");
    b->rows["kept"] = 1.0f;
    flaky_backend* raw = b.get();
    store s(std::move(b));
    s.set_int("old1", 99);  // dirty before the erase: dropped by it
    s.delete_all();
    EXPECT_TRUE(s.values().empty());
    // An erase is pending by itself, even with no key held and no single change behind it.
    EXPECT_TRUE(s.has_pending());
    EXPECT_FALSE(s.has_key("old1"));
    EXPECT_EQ(s.get_int("old1", -1), -1);
    s.set_float("kept", 1.0f);  // the value it had before the erase: still a write
    s.set_int("new", 5);
    ASSERT_TRUE(s.commit());
    EXPECT_EQ(raw->calls, 1);
    EXPECT_TRUE(raw->last_erase_all);
    // Only the writes made after the erase are sent: kept and new. Had the earlier write to old1
    // stayed, there would be three, and old1 would come back with 99.
    EXPECT_EQ(raw->last_changes, 2u);
    // The erase has to be applied before the changes that come with it. The other way round, kept
    // and new would be wiped as well and no rows would be left.
    EXPECT_EQ(raw->rows.size(), 2u);
    EXPECT_EQ(std::get<float>(raw->rows["kept"]), 1.0f);
    EXPECT_EQ(std::get<std::int32_t>(raw->rows["new"]), 5);
    EXPECT_FALSE(s.has_pending());

    // The erase was done once: the next commit is an ordinary one.
    s.set_int("new", 6);
    ASSERT_TRUE(s.commit());
    EXPECT_FALSE(raw->last_erase_all);
    // A repeated erase would leave one row here, because this commit sends new alone and kept
    // would be gone.
    EXPECT_EQ(raw->rows.size(), 2u);
}

TEST(Store, DeleteAllOnMemoryBackend) {
    memory_store m({{"a", std::int32_t{1}}, {"b", std::int32_t{2}}});
    m.s.delete_all();
    ASSERT_TRUE(m.s.commit());
    EXPECT_TRUE(m.backend->rows.empty());
    // The erase reaches the backend as one commit, not one for each row.
    EXPECT_EQ(m.backend->commits, 1);
}

TEST(Store, FailedCommitKeepsEverythingForTheNextTry) {
    auto b = std::make_unique<flaky_backend>();
    b->rows["a"] = std::int32_t{1};
    b->rows["gone"] = std::int32_t{2};
    flaky_backend* raw = b.get();
    store s(std::move(b));
    s.set_int("a", 10);
    s.delete_key("gone");
    raw->refuse = true;
    // A refused commit leaves the pending set as it was, so the caller needs to do nothing but
    // commit again later.
    EXPECT_FALSE(s.commit());
    EXPECT_TRUE(s.has_pending());
    EXPECT_EQ(s.get_int("a"), 10);  // the write stays visible
    EXPECT_FALSE(s.commit());
    EXPECT_EQ(raw->calls, 2);
    EXPECT_EQ(std::get<std::int32_t>(raw->rows["a"]), 1);

    s.set_int("b", 3);  // a later frame adds to what is pending
    raw->refuse = false;
    EXPECT_TRUE(s.commit());
    EXPECT_EQ(raw->calls, 3);
    // The write to a and the delete of gone from before the refusals, plus the later write to b,
    // make three changes in one commit.
    EXPECT_EQ(raw->last_changes, 3u);
    EXPECT_FALSE(s.has_pending());
    EXPECT_EQ(std::get<std::int32_t>(raw->rows["a"]), 10);
    EXPECT_EQ(std::get<std::int32_t>(raw->rows["b"]), 3);
    EXPECT_EQ(raw->rows.count("gone"), 0u);
    // Success empties the pending set, so this commit does not reach the backend and calls stays
    // at 3.
    EXPECT_TRUE(s.commit());
    EXPECT_EQ(raw->calls, 3);
}

TEST(Store, FailedEraseAllIsRetried) {
    auto b = std::make_unique<flaky_backend>();
    b->rows["a"] = std::int32_t{1};
    flaky_backend* raw = b.get();
    store s(std::move(b));
    s.delete_all();
    raw->refuse = true;
    EXPECT_FALSE(s.commit());
    // Written after the refused erase. The retry must still erase first and then add this row, or
    // the old row a would stay beside z.
    s.set_int("z", 1);
    raw->refuse = false;
    EXPECT_TRUE(s.commit());
    // The erase flag outlives the refusal and is cleared only by a commit that succeeds.
    EXPECT_TRUE(raw->last_erase_all);
    EXPECT_EQ(raw->rows.size(), 1u);
    EXPECT_EQ(raw->rows.count("z"), 1u);
}

TEST(Store, MemoryBackendKeepsRowsAcrossStores) {
    auto b = std::make_unique<memory_store_backend>();
    memory_store_backend* raw = b.get();
    store s(std::move(b));
    s.set_int("a", 1);
    ASSERT_TRUE(s.commit());
    // Copies the backend with its rows while s still owns the original. The new store can find a
    // only if the commit above really put it in rows, since nothing else is shared.
    store again(std::make_unique<memory_store_backend>(*raw));
    EXPECT_EQ(again.get_int("a"), 1);
}

// A backend whose loads give what the test lines up, one after another (the last one again once
// they run out), and whose commits reach rows.
class scripted_backend final : public store_backend {
public:
    // Must hold at least one entry before the store is built: load reads the front without a
    // check, and front() on an empty deque is undefined.
    std::deque<loaded> loads;
    std::unordered_map<std::string, stored_value> rows;
    int load_calls = 0, commits = 0;
    // The flag of each load in call order, so a test can tell the constructor's load from the
    // later tries.
    std::vector<bool> retries;

    loaded load(bool retry) override {
        ++load_calls;
        retries.push_back(retry);
        loaded next = loads.front();
        // The last entry is never removed, so a test can line up one state and have it answer any
        // number of tries.
        if (loads.size() > 1) loads.pop_front();
        // Only these two states carry a save that was read, so only they replace rows. After
        // missing or unreadable, rows keeps what it had.
        if (next.state == access::read_write || next.state == access::read_only) rows = next.rows;
        return next;
    }
    bool commit(bool erase_all, const std::vector<change>& changes) override {
        ++commits;
        apply_changes(rows, erase_all, changes);
        return true;
    }
};

using access = store_backend::access;
using rows_t = std::unordered_map<std::string, stored_value>;

struct fake_clock {
    store::clock::time_point t{std::chrono::hours(1)};
    // The function keeps a pointer to this clock and reads t at each call, so moving t takes
    // effect at once. The clock must outlive the store it is given to, hence it is declared first
    // in the tests.
    std::function<store::clock::time_point()> fn() {
        return [this] { return t; };
    }
};

store_backend::loaded loaded_as(access a, rows_t rows = {}, bool fresh = false) { return {std::move(rows), a, fresh}; }

// Copied into the same map type as the expected rows, whose == ignores the order of the entries.
rows_t held(const store& s) { return rows_t(s.values().begin(), s.values().end()); }

// What the session wrote over a backend that could not be opened for writing, and what the
// store holds and commits once it opens: the session's changes go over a save it read; a save
// it could not read wins over them; a new save takes everything held.
TEST(Store, ALateOpenMergesByWhatWasRead) {
    struct late_open {
        const char* name;
        store_backend::loaded first;
        std::function<void(store&)> session;
        // One load for each try after the constructor's. The loop below moves the clock once for
        // each, so the last one has to be read_write for the final checks to hold.
        std::vector<store_backend::loaded> later;
        rows_t expected;  // held and committed in the end
        bool dropped;     // the session's changes were dropped, with a log line
    };
    const rows_t save{{"a", std::int32_t{1}}, {"b", std::int32_t{2}}};
    // Over the save {a 1, b 2} this leaves a 10 and c 3. Merged into a later save that also has d
    // 4, the result is a 10, c 3, d 4: the session's write and delete win, and the row it never
    // touched is kept.
    auto first_start = [](store& s) {
        s.set_int("a", 10);
        s.delete_key("b");
        s.set_int("c", 3);
    };
    const late_open cases[] = {
        {"read-only save, then writable", loaded_as(access::read_only, save), first_start,
         {loaded_as(access::read_write, {{"a", std::int32_t{1}}, {"b", std::int32_t{2}}, {"d", std::int32_t{4}}})},
         {{"a", std::int32_t{10}}, {"c", std::int32_t{3}}, {"d", std::int32_t{4}}}, false},
        {"unreadable save, then writable", loaded_as(access::unreadable), first_start,
         {loaded_as(access::read_write, save)}, save, true},
        {"unreadable save, read-only, then writable", loaded_as(access::unreadable), first_start,
         {loaded_as(access::read_only, save), loaded_as(access::read_write, save)}, save, true},
        {"unreadable save, locked again, then writable", loaded_as(access::unreadable), first_start,
         {loaded_as(access::unreadable), loaded_as(access::read_write, save)}, save, true},
        {"no save, then a new one", loaded_as(access::missing), first_start,
         {loaded_as(access::read_write, {}, true)}, {{"a", std::int32_t{10}}, {"c", std::int32_t{3}}}, false},
        {"read-only save, then put aside as damaged", loaded_as(access::read_only, save),
         [](store& s) { s.set_int("c", 3); }, {loaded_as(access::read_write, {}, true)},
         {{"a", std::int32_t{1}}, {"b", std::int32_t{2}}, {"c", std::int32_t{3}}}, false},
        {"unreadable save, then put aside as damaged", loaded_as(access::unreadable), first_start,
         {loaded_as(access::read_write, {}, true)}, {{"a", std::int32_t{10}}, {"c", std::int32_t{3}}}, false},
        {"read-only save erased, then writable", loaded_as(access::read_only, save),
         [](store& s) {
             // The erase is carried to the later open like other changes, so a and b of the save
             // do not return and only x is left.
             s.delete_all();
             s.set_int("x", 1);
         },
         {loaded_as(access::read_write, save)}, {{"x", std::int32_t{1}}}, false},
    };
    for (const late_open& c : cases) {
        SCOPED_TRACE(c.name);
        // The log is shared by the whole program, so lines from the case before would satisfy the
        // checks of this one.
        engine::debug_log::clear();
        fake_clock clock;
        auto b = std::make_unique<scripted_backend>();
        scripted_backend* raw = b.get();
        raw->loads.push_back(c.first);
        for (const auto& l : c.later) raw->loads.push_back(l);
        store s(std::move(b), clock.fn());
        // The constructor's load alone decides this. Nothing has been committed yet.
        EXPECT_FALSE(s.can_save());
        EXPECT_TRUE(engine::debug_log::contains("progress can't be saved right now"));
        c.session(s);
        for (std::size_t i = 0; i < c.later.size(); ++i) {
            // The clock has not moved since the last try, so the store must refuse without
            // loading. A load here would use up the next lined-up state too early.
            EXPECT_FALSE(s.commit()) << "before the retry is due";
            // Jumps exactly to the time the store gives, which also proves that a try is allowed
            // at that moment and not only after it.
            clock.t = s.next_open_try();
            const bool opened = c.later[i].state == access::read_write;
            EXPECT_EQ(s.commit(), opened);
        }
        EXPECT_TRUE(s.can_save());
        EXPECT_FALSE(s.has_pending());
        EXPECT_EQ(held(s), c.expected);
        // Held values and rows are compared with the same expectation, so a merge that shows the
        // right values but commits too little is caught as well.
        EXPECT_EQ(raw->rows, c.expected);
        EXPECT_EQ(engine::debug_log::contains("changes dropped"), c.dropped);
        EXPECT_TRUE(engine::debug_log::contains("progress is saved again"));
        // Only the load in the constructor is a first one. Those made by later commits must say
        // that they are retries.
        EXPECT_EQ(raw->retries.front(), false);
        for (std::size_t i = 1; i < raw->retries.size(); ++i) EXPECT_TRUE(raw->retries[i]);
    }
}

TEST(Store, OpeningIsRetriedAfterOneSecondThenTwiceAsLongUpToThirty) {
    engine::debug_log::clear();
    fake_clock clock;
    const auto start = clock.t;
    auto b = std::make_unique<scripted_backend>();
    scripted_backend* raw = b.get();
    raw->loads.push_back(loaded_as(access::unreadable));
    store s(std::move(b), clock.fn());
    s.set_int("a", 1);
    std::vector<long> tries_at;  // tenths of a second after start
    // Covers 150 seconds in steps of a tenth. Counting in whole tenths from a fixed start keeps
    // the times exact, with no rounding to add up.
    for (long tenth = 0; tenth <= 1500; ++tenth) {
        clock.t = start + std::chrono::milliseconds(100 * tenth);
        const int before = raw->load_calls;
        EXPECT_FALSE(s.commit());
        // The commit returns false whether or not it tried to open, so a try is recognised by the
        // load count alone.
        if (raw->load_calls != before) tries_at.push_back(tenth);
    }
    // The constructor's try is at 0, then the waits are 1, 2, 4, 8 and 16 seconds, giving 10, 30,
    // 70, 150 and 310. Doubling again would give 32, so 30 is used from there: 610, 910, 1210. The
    // next would be 1510, after the loop ends.
    EXPECT_EQ(tries_at, (std::vector<long>{10, 30, 70, 150, 310, 610, 910, 1210}));
    EXPECT_TRUE(s.has_pending());
    // The change stays pending and is not offered to a backend that has not opened for writing.
    EXPECT_EQ(raw->commits, 0);
    int warnings = 0;
    for (const auto& l : engine::debug_log::lines()) warnings += l.text.find("can't be saved") != std::string::npos;
    EXPECT_EQ(warnings, 1) << "one line while it lasts";
}

// A database another process holds locked makes every commit wait for the lock: frames try
// again only after a back-off, while quit and pause try at once.
TEST(Store, FrameCommitsAfterAFailureBackOffOneSecondDoublingToThirty) {
    fake_clock clock;
    const auto start = clock.t;
    auto b = std::make_unique<flaky_backend>();
    flaky_backend* raw = b.get();
    store s(std::move(b), clock.fn());
    s.set_int("a", 1);
    raw->refuse = true;
    std::vector<long> tries_at;  // tenths of a second after start
    for (long tenth = 0; tenth <= 700; ++tenth) {
        clock.t = start + std::chrono::milliseconds(100 * tenth);
        const int before = raw->calls;
        // Unlike commit, which asks an opened backend each time, commit_due holds back until the
        // wait after the last failure is over.
        EXPECT_FALSE(s.commit_due());
        if (raw->calls != before) tries_at.push_back(tenth);
    }
    // The first try is at 0, as nothing has failed yet. The waits of 1, 2, 4, 8, 16 and then 30
    // seconds lead to 610, and the next try, at 910, lies past the end of the loop.
    EXPECT_EQ(tries_at, (std::vector<long>{0, 10, 30, 70, 150, 310, 610}));
    const int before = raw->calls;
    EXPECT_FALSE(s.flush());
    EXPECT_EQ(raw->calls, before + 1) << "the quit path does not wait";
    raw->refuse = false;
    // Moving on by the longest wait makes a try due whatever delay the failed flush has left.
    clock.t += store::longest_retry;
    EXPECT_TRUE(s.commit_due());
    EXPECT_EQ(raw->rows.at("a"), stored_value(1));
    // Saved again, the next failure starts from one second.
    s.set_int("a", 2);
    raw->refuse = true;
    EXPECT_FALSE(s.commit_due());
    // After 900 milliseconds the wait of one second is not over, and the next 100 complete it. Had
    // the delay not been reset by the success, there would be no call at that point either.
    clock.t += std::chrono::milliseconds(900);
    const int later = raw->calls;
    EXPECT_FALSE(s.commit_due());
    EXPECT_EQ(raw->calls, later);
    clock.t += std::chrono::milliseconds(100);
    EXPECT_FALSE(s.commit_due());
    EXPECT_EQ(raw->calls, later + 1);
}

TEST(Store, SavingIsUnavailableWhileCommitsFail) {
    engine::debug_log::clear();
    auto b = std::make_unique<flaky_backend>();
    flaky_backend* raw = b.get();
    store s(std::move(b));
    EXPECT_TRUE(s.can_save());
    s.set_int("a", 1);
    raw->refuse = true;
    EXPECT_FALSE(s.commit());
    // The backend opened for writing, so here it is the refused commit that makes saving
    // unavailable. The next successful one makes it available again.
    EXPECT_FALSE(s.can_save());
    EXPECT_FALSE(s.commit());
    raw->refuse = false;
    EXPECT_TRUE(s.commit());
    EXPECT_TRUE(s.can_save());
    EXPECT_TRUE(engine::debug_log::contains("progress can't be saved right now"));
    EXPECT_TRUE(engine::debug_log::contains("progress is saved again"));
}

TEST(Store, TheWindowShowsANoticeWhileProgressCannotBeSaved) {
    fake_clock clock;
    auto b = std::make_unique<scripted_backend>();
    scripted_backend* raw = b.get();
    raw->loads.push_back(loaded_as(access::unreadable));
    raw->loads.push_back(loaded_as(access::read_write));
    store s(std::move(b), clock.fn());
    // Collects what one call paints. It is cleared before the second call, so that a shape found
    // then can only come from that call.
    std::vector<engine::overlay_shape> shapes;
    engine::paint_save_notice(s, 1280, 720, shapes);
    ASSERT_FALSE(shapes.empty());
    bool said = false;
    for (const auto& sh : shapes) {
        // Small, on screen, at the top (y up).
        EXPECT_GE(sh.area.x, 0);
        EXPECT_LE(sh.area.x + sh.area.width, 1280);
        // At most a fiftieth of the window: 1280 * 720 / 50 = 18432 square pixels for each shape.
        EXPECT_LE(sh.area.width * sh.area.height, 1280 * 720 / 50);
        EXPECT_GT(sh.area.y, 720 / 2);
        // One shape with the text is enough, as others may have none.
        said = said || sh.text.find("can't be saved") != std::string::npos;
    }
    EXPECT_TRUE(said);
    clock.t = s.next_open_try();
    ASSERT_TRUE(s.commit());
    shapes.clear();
    engine::paint_save_notice(s, 1280, 720, shapes);
    EXPECT_TRUE(shapes.empty());
}

// Quitting or pausing may be the last chance to save: a store waiting to open again tries at once.
TEST(Store, QuitAndPauseTryToOpenAtOnce) {
    for (bool quit : {true, false}) {
        SCOPED_TRACE(quit ? "quit" : "pause");
        fake_clock clock;
        auto b = std::make_unique<scripted_backend>();
        scripted_backend* raw = b.get();
        raw->loads.push_back(loaded_as(access::missing));
        raw->loads.push_back(loaded_as(access::read_write, {}, true));
        // The runtime takes the store, and with it the backend, so raw may be read only while rt
        // exists.
        engine::runtime rt(std::make_unique<store>(std::move(b), clock.fn()), nullptr);
        rt.prefs().set_int("coins", 5);
        // The fake clock stands still, so the frame finds the wait not yet over and must leave the
        // backend alone.
        rt.frame(1.0f / 60);
        EXPECT_EQ(raw->load_calls, 1) << "a frame waits for the back-off";
        if (quit)
            rt.quit();
        else
            rt.pause(true);
        EXPECT_EQ(raw->load_calls, 2);
        // Checked while rt still exists, so the value was saved by the quit or the pause itself
        // and not by a destructor.
        EXPECT_EQ(raw->rows, (rows_t{{"coins", std::int32_t{5}}}));
    }
}

}  // namespace
