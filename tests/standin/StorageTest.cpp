// The stand-in's database layer: statements with bound values, changes committed whole and in
// turn by the committing thread (several in one transaction when they come together), a commit
// that fails taking the changes after it along until the world is read back, the log copied into
// the file once it has grown, when no change comes and at close, and pictures kept under their
// content's name.
#include "standin/storage/Storage.h"
#include "standin/storage/PictureFiles.h"
#include "standin/storage/SqlConnection.h"
#include "standin/storage/SqlError.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <thread>

namespace {

class StorageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::random_device device;
        m_folder = std::filesystem::path(::testing::TempDir()) / ("standin-storage-" + std::to_string(device()) + "-" + std::to_string(device()));
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    // A change of `writes` writes, its ticket.
    static std::uint64_t change(standin::Storage& storage, const std::function<void()>& writes)
    {
        storage.beginChange();
        writes();
        return storage.endChange();
    }

    static std::vector<std::pair<std::int64_t, std::string>> rows(standin::Storage& storage)
    {
        std::vector<std::pair<std::int64_t, std::string>> out;
        storage.read([&](standin::SqlConnection& connection) {
            auto query = connection.prepare("SELECT id, name FROM things ORDER BY id");
            while (query.step())
                out.emplace_back(query.integer(0), query.text(1));
        });
        return out;
    }

    std::filesystem::path m_folder;
};

TEST_F(StorageTest, ValuesGoInAsBoundParametersAndComeBackAsTheyWere)
{
    standin::SqlConnection connection(":memory:", standin::SqlConnection::Opening::Create);
    connection.run("CREATE TABLE t (a INTEGER, b REAL, c TEXT, d TEXT)");
    auto insert = connection.prepare("INSERT INTO t (a, b, c, d) VALUES (?, ?, ?, ?)");
    // Text that would end or change a statement written into it stays text.
    const std::string hostile = "x'); DROP TABLE t; --\n\"球\"";
    const standin::SqlValue values[] = { std::int64_t(9007199254740993), 0.1, hostile, nullptr };
    insert.bindAllHeld(values).run();
    insert.reset();
    const std::vector<standin::SqlValue> more { true, 2.5, std::string("\0zero", 5), "" };
    insert.bindAllHeld(more).run();
    insert.reset();
    auto query = connection.prepare("SELECT a, b, c, d FROM t ORDER BY rowid");
    ASSERT_TRUE(query.step());
    EXPECT_EQ(query.integer(0), 9007199254740993);
    EXPECT_EQ(query.number(1), 0.1);
    EXPECT_EQ(query.text(2), hostile);
    EXPECT_TRUE(query.isNull(3));
    ASSERT_TRUE(query.step());
    EXPECT_EQ(query.integer(0), 1);
    EXPECT_EQ(query.text(2), std::string("\0zero", 5));
    EXPECT_FALSE(query.isNull(3));
    EXPECT_FALSE(query.step());
    EXPECT_EQ(connection.integer("SELECT count(*) FROM t"), 2);

    // A failure names the library's code and the statement.
    try {
        connection.prepare("SELECT nothing FROM nowhere");
        ADD_FAILURE() << "a statement on a missing table was prepared";
    } catch (const standin::SqlError& error) {
        EXPECT_EQ(error.code(), SQLITE_ERROR);
        EXPECT_NE(std::string(error.what()).find("nowhere"), std::string::npos) << error.what();
    }
    connection.run("CREATE TABLE u (k INTEGER PRIMARY KEY)");
    auto unique = connection.prepare("INSERT INTO u (k) VALUES (?)");
    unique.bind(1, 1).run();
    unique.reset();
    unique.bind(1, 1);
    EXPECT_THROW(unique.run(), standin::SqlError);
    unique.reset();
    unique.bind(1, 2).run();
    EXPECT_EQ(connection.integer("SELECT count(*) FROM u"), 2) << "a statement is usable again after a failure";
}

TEST_F(StorageTest, ChangesAreCommittedWholeAndInTurn)
{
    standin::Storage storage;
    ASSERT_TRUE(storage.open(m_folder / "a.db"));
    auto made = change(storage, [&] { storage.write("CREATE TABLE things (id INTEGER PRIMARY KEY, name TEXT NOT NULL)"); });
    ASSERT_TRUE(storage.waitFor(made));
    EXPECT_EQ(change(storage, [] {}), 0u) << "a change that wrote nothing has nothing to wait for";

    // Changes made while a commit is held open are committed together after it, in their order.
    std::mutex mutex;
    std::condition_variable changed;
    bool holding = false;
    bool release = false;
    int held = 0;
    storage.setBeforeCommit([&] {
        std::unique_lock lock(mutex);
        if (held++ > 0)
            return;
        holding = true;
        changed.notify_all();
        changed.wait_for(lock, std::chrono::seconds(20), [&] { return release; });
    });
    auto first = change(storage, [&] { storage.write("INSERT INTO things (id, name) VALUES (?, ?)", { 1, "one" }); });
    // The storage's committing thread commits it without anybody waiting for it.
    {
        std::unique_lock lock(mutex);
        ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(20), [&] { return holding; }));
    }
    bool firstCommitted = false;
    std::thread committer([&] { firstCommitted = storage.waitFor(first); });
    std::vector<std::uint64_t> tickets;
    for (int i = 2; i <= 5; ++i) {
        tickets.push_back(change(storage, [&] {
            storage.write("INSERT INTO things (id, name) VALUES (?, ?)", { i, "n" + std::to_string(i) });
            storage.write("UPDATE things SET name = name || ? WHERE id = 1", { std::to_string(i) });
        }));
    }
    auto before = storage.commits();
    {
        std::lock_guard lock(mutex);
        release = true;
    }
    changed.notify_all();
    for (auto ticket : tickets)
        EXPECT_TRUE(storage.waitFor(ticket));
    committer.join();
    EXPECT_TRUE(firstCommitted);
    EXPECT_EQ(storage.commits() - before, 2u) << "the four changes made meanwhile are one commit";
    auto kept = rows(storage);
    ASSERT_EQ(kept.size(), 5u);
    EXPECT_EQ(kept[0].second, "one2345");
    EXPECT_EQ(kept[4].second, "n5");
    storage.close();

    // Committed means kept: another connection sees it once the storage is closed.
    standin::SqlConnection again(m_folder / "a.db", standin::SqlConnection::Opening::Existing);
    EXPECT_EQ(again.integer("SELECT count(*) FROM things"), 5);
}

TEST_F(StorageTest, AChangeCarriesNothingOfTheChangesBeforeIt)
{
    // Changes of one to three writes, texts longer than a string keeps in itself, every fifth
    // abandoned half-way: each committed change holds its own writes and values only, however the
    // storage keeps the room it records them in.
    standin::Storage storage;
    ASSERT_TRUE(storage.open(m_folder / "c.db"));
    ASSERT_TRUE(storage.waitFor(change(storage, [&] { storage.write("CREATE TABLE things (id INTEGER PRIMARY KEY, name TEXT NOT NULL)"); })));
    std::vector<std::pair<std::int64_t, std::string>> expected;
    for (int i = 1; i <= 200; ++i) {
        const std::string name = "a name long enough to live outside the string " + std::to_string(i);
        storage.beginChange();
        storage.write("INSERT INTO things (id, name) VALUES (?, ?)", { i, name });
        if (i % 5 == 0) {
            storage.write("UPDATE things SET name = ? WHERE id = ?", { "never", i });
            storage.abandonChange();
            continue;
        }
        for (int w = 0; w < i % 3; ++w)
            storage.write("UPDATE things SET name = name || ? WHERE id = ?", { "+" + std::to_string(w), i });
        auto ticket = storage.endChange();
        std::string kept = name;
        for (int w = 0; w < i % 3; ++w)
            kept += "+" + std::to_string(w);
        expected.emplace_back(i, kept);
        if (i % 7 == 0) {
            ASSERT_TRUE(storage.waitFor(ticket));
        }
    }
    storage.flush();
    EXPECT_EQ(rows(storage), expected);
}

TEST_F(StorageTest, TheLogIsCopiedIntoTheFileOnceItHasGrownWhenIdleAndAtClose)
{
    const auto file = m_folder / "a.db";
    const std::filesystem::path log = file.string() + "-wal";
    auto waitUntil = [](const std::function<bool()>& done) {
        // A bounded wait for the committing thread.
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < end)
            std::this_thread::yield();
        return done();
    };
    struct Case {
        const char* name;
        standin::Storage::Options options;
        int changes;
    };
    const Case cases[] = {
        // Never idle long enough: only the log's size makes it copied.
        { "grown", { 20, std::chrono::hours(1) }, 40 },
        // Never large enough: copied once no change comes.
        { "idle", { 1000000, std::chrono::milliseconds(1) }, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(file);
        standin::Storage storage(c.options);
        ASSERT_TRUE(storage.open(file));
        ASSERT_TRUE(storage.waitFor(change(storage, [&] { storage.write("CREATE TABLE things (id INTEGER PRIMARY KEY, name TEXT NOT NULL)"); })));
        for (int i = 1; i <= c.changes; ++i)
            ASSERT_TRUE(storage.waitFor(change(storage, [&] { storage.write("INSERT INTO things (id, name) VALUES (?, ?)", { i, std::string(300, 'x') }); })));
        EXPECT_TRUE(waitUntil([&] { return storage.checkpoints() > 0; }));
        // The file alone, copied as a backup would copy it, while open and once closed.
        auto copied = [&] {
            std::error_code ignored;
            std::filesystem::remove(m_folder / "copy.db", ignored);
            std::filesystem::remove(m_folder / "copy.db-wal", ignored);
            std::filesystem::copy_file(file, m_folder / "copy.db");
            standin::SqlConnection copy(m_folder / "copy.db", standin::SqlConnection::Opening::Existing);
            return std::pair(copy.integer("SELECT count(*) FROM things"), copy.text("PRAGMA journal_mode"));
        };
        if (c.changes == 1) {
            // Copied after the last change too (an earlier idle moment came after the table's).
            EXPECT_TRUE(waitUntil([&] { return std::filesystem::file_size(log) == 0; }));
            EXPECT_EQ(copied().first, 1) << "idle: all of it in the file";
        }
        storage.close();
        EXPECT_FALSE(std::filesystem::exists(log)) << "closed: all of it in the file";
        EXPECT_EQ(copied(), std::pair(std::int64_t(c.changes), std::string("delete"))) << "the file says it holds everything";
    }
}

TEST_F(StorageTest, AFailedCommitTakesTheChangesAfterItAlongUntilRecovered)
{
    standin::Storage storage;
    ASSERT_TRUE(storage.open({}));
    ASSERT_TRUE(storage.waitFor(change(storage, [&] { storage.write("CREATE TABLE things (id INTEGER PRIMARY KEY, name TEXT NOT NULL)"); })));
    ASSERT_TRUE(storage.waitFor(change(storage, [&] { storage.write("INSERT INTO things (id, name) VALUES (1, 'kept')"); })));

    // The commit of a change that breaks a rule fails whole: its first write is not kept either.
    std::mutex mutex;
    std::condition_variable changed;
    bool release = false;
    storage.setBeforeCommit([&] {
        std::unique_lock lock(mutex);
        changed.wait_for(lock, std::chrono::seconds(20), [&] { return release; });
    });
    auto failing = change(storage, [&] {
        storage.write("INSERT INTO things (id, name) VALUES (2, 'half')");
        storage.write("INSERT INTO things (id, name) VALUES (?, ?)", { 3, nullptr });
    });
    auto after = change(storage, [&] { storage.write("INSERT INTO things (id, name) VALUES (4, 'made on the failed world')"); });
    {
        std::lock_guard lock(mutex);
        release = true;
    }
    changed.notify_all();
    EXPECT_FALSE(storage.waitFor(failing));
    EXPECT_FALSE(storage.waitFor(after));
    EXPECT_TRUE(storage.isFailing());
    EXPECT_NE(storage.lastError().find("NOT NULL"), std::string::npos) << storage.lastError();
    auto later = change(storage, [&] { storage.write("INSERT INTO things (id, name) VALUES (5, 'still failing')"); });
    EXPECT_FALSE(storage.waitFor(later)) << "until the world is read back";

    storage.flush();
    storage.recovered();
    EXPECT_TRUE(storage.waitFor(change(storage, [&] { storage.write("INSERT INTO things (id, name) VALUES (6, 'recovered')"); })));
    auto kept = rows(storage);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].second, "kept");
    EXPECT_EQ(kept[1].second, "recovered");
}

TEST_F(StorageTest, AWriteOutsideAChangeIsRefused)
{
    standin::Storage storage;
    ASSERT_TRUE(storage.open({}));
    EXPECT_THROW(storage.write("CREATE TABLE things (id INTEGER)"), std::logic_error);
    // Nor from another thread while a change is made on this one.
    storage.beginChange();
    std::thread reader([&] { EXPECT_THROW(storage.write("CREATE TABLE things (id INTEGER)"), std::logic_error); });
    reader.join();
    EXPECT_EQ(storage.endChange(), 0u);

    // A storage that is not open ignores writes (a module tested on its own).
    standin::Storage closed;
    EXPECT_NO_THROW(closed.write("CREATE TABLE things (id INTEGER)"));
}

TEST_F(StorageTest, PicturesAreKeptOnceUnderTheirContentsName)
{
    const std::string bytes = "\x89PNG\r\n\x1a\n picture";
    for (auto folder : { m_folder / "pictures", std::filesystem::path() }) {
        SCOPED_TRACE(folder.string());
        standin::PictureFiles files(folder);
        auto name = files.put(bytes, "png");
        // SHA-256 of the bytes, in hexadecimal, and the kind.
        EXPECT_EQ(name, standin::PictureFiles::nameOf(bytes, "png"));
        EXPECT_EQ(name.size(), 68u);
        EXPECT_TRUE(standin::PictureFiles::isName(name));
        EXPECT_EQ(files.put(bytes, "png"), name);
        ASSERT_TRUE(files.get(name));
        EXPECT_EQ(*files.get(name), bytes);
        EXPECT_NE(files.put(bytes + "!", "png"), name);
        if (!folder.empty()) {
            std::ifstream in(folder / name, std::ios::binary);
            std::string onDisk((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_EQ(onDisk, bytes);
            EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 2);
        }
        // Nothing but a picture's name reaches the folder.
        for (const char* other : { "../a.db", "", "x.png", "0123456789012345678901234567890123456789012345678901234567890123.gif" })
            EXPECT_FALSE(files.get(other)) << other;
    }
    EXPECT_EQ(standin::PictureFiles::nameOf("abc", "jpg"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad.jpg");
}

}
