// Kill soak: plays the game headless through its driver, kills it with SIGKILL at seeded
// random moments, starts it again on the same data folder and checks what survived:
//   - the store passes SQLite's integrity check;
//   - every store row read after the driver's last answer before the kill is still there
//     (an answer means the game is idle and its writes are committed); a kill right after
//     an answer must leave the store exactly as that answer saw it;
//   - no solved quest becomes unsolved, and the stored charge stays within its capacity;
//   - every analytics log line is JSON once the game has opened its logs again;
//   - the game reaches the start screen.
// The player resumes the walk-through at the current quest: the script is cut into one
// piece per quest, and the player takes the detours a restart brings (the riddle window
// closed or only openable on the play screen, the tutorial's last word late, the random
// finger unlocked early). A piece that
// twice does not solve its quest in one install is a failure: that quest could not be
// solved from where a kill left the game.
//
// Section index: options and random plan - the game process - the store and the logs -
// the walk-through pieces - the player - the cycle - main.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using nlohmann::json;

namespace {

// ---------------------------------------------------------------- options and random plan

struct Options {
    std::string game, resources, walk;
    fs::path work;
    int cycles = 30;
    uint64_t seed = 0;
    bool seedGiven = false;
    bool keep = false;     // keep the data folders of passing runs too
    bool verbose = false;  // one line per cycle
    double answerTimeout = 120;  // seconds for any one answer (sanitiser builds are slow)
};

[[noreturn]] void Usage(const char* why) {
    std::fprintf(stderr,
                 "soak: %s\n"
                 "usage: soak --game EXE --resources DIR --walk SCRIPT [--cycles N] [--seed S] [--work DIR]\n"
                 "            [--keep] [--verbose]\n",
                 why);
    std::exit(2);
}

Options ParseOptions(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) Usage(("missing value after " + a).c_str());
            return argv[++i];
        };
        try {
            if (a == "--game") o.game = value();
            else if (a == "--resources") o.resources = value();
            else if (a == "--walk") o.walk = value();
            else if (a == "--work") o.work = value();
            else if (a == "--cycles") o.cycles = std::stoi(value());
            else if (a == "--seed") o.seed = std::stoull(value()), o.seedGiven = true;
            else if (a == "--keep") o.keep = true;
            else if (a == "--verbose") o.verbose = true;
            else Usage(("unknown argument " + a).c_str());
        } catch (const std::logic_error&) {
            Usage(("bad number after " + a).c_str());
        }
    }
    if (o.game.empty() || o.resources.empty() || o.walk.empty()) Usage("--game, --resources and --walk are needed");
    if (o.cycles < 1) Usage("--cycles must be at least 1");
    if (!o.seedGiven) o.seed = std::random_device{}() ^ static_cast<uint64_t>(std::time(nullptr));
    return o;
}

// Where a cycle's kill lands.
enum class KillKind { Startup, AfterAnswer, DuringCommand, Count };
const char* KindName(KillKind k) {
    switch (k) {
    case KillKind::Startup: return "start-up";
    case KillKind::AfterAnswer: return "after an answer";
    case KillKind::DuringCommand: return "during a command";
    default: return "?";
    }
}

struct KillPlan {
    KillKind kind = KillKind::DuringCommand;
    int command = 0;        // the n-th command after the start screen (AfterAnswer, DuringCommand)
    double delaySeconds = 0;  // after the spawn (Startup) or after sending the command
};

// A failed check: the soak stops and keeps the data folder.
struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// The planned kill happened; unwinds the player.
struct Killed {};

// ---------------------------------------------------------------- the game process

class Game {
public:
    Game(const std::vector<std::string>& args, const fs::path& errLog) {
        int in[2], out[2];
        if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) throw Failure("cannot make pipes");
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, in[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&fa, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addopen(&fa, STDERR_FILENO, errLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        std::vector<char*> argv;
        std::vector<std::string> copy = args;
        for (auto& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        const int rc = posix_spawn(&_pid, argv[0], &fa, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&fa);
        close(in[0]);
        close(out[1]);
        _in = in[1];
        _out = out[0];
        if (rc != 0) {
            _pid = 0;
            throw Failure(std::string("cannot start the game: ") + std::strerror(rc));
        }
    }
    ~Game() {
        Kill();
        if (_in >= 0) close(_in);
        if (_out >= 0) close(_out);
    }
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    void Send(const std::string& line) {
        const std::string l = line + "\n";
        size_t done = 0;
        while (done < l.size()) {
            const ssize_t n = write(_in, l.data() + done, l.size() - done);
            if (n <= 0) throw Failure("the game stopped reading its commands (" + line + ")");
            done += static_cast<size_t>(n);
        }
    }
    // The next answer line; nullopt when `until` passes first. Throws when the game ends.
    std::optional<std::string> Answer(Clock::time_point until) {
        for (;;) {
            if (auto nl = _buf.find('\n'); nl != std::string::npos) {
                std::string line = _buf.substr(0, nl);
                _buf.erase(0, nl + 1);
                return line;
            }
            const auto now = Clock::now();
            if (now >= until) return std::nullopt;
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - now).count();
            pollfd p{_out, POLLIN, 0};
            const int r = poll(&p, 1, static_cast<int>(std::min<long long>(left, 1000)));
            if (r < 0 && errno == EINTR) continue;
            if (r <= 0) continue;
            char chunk[65536];
            const ssize_t n = read(_out, chunk, sizeof chunk);
            if (n <= 0) throw Failure("the game ended by itself (" + Status() + ")");
            _buf.append(chunk, static_cast<size_t>(n));
        }
    }
    // SIGKILL and reap; true when the game was still running.
    bool Kill() {
        if (_pid <= 0) return false;
        kill(_pid, SIGKILL);
        int status = 0;
        waitpid(_pid, &status, 0);
        _pid = 0;
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

private:
    std::string Status() {
        if (_pid <= 0) return "gone";
        int status = 0;
        if (waitpid(_pid, &status, 0) != _pid) return "unknown";
        _pid = 0;
        if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
        if (WIFSIGNALED(status)) return std::string("signal ") + strsignal(WTERMSIG(status));
        return "status " + std::to_string(status);
    }

    pid_t _pid = 0;
    int _in = -1, _out = -1;
    std::string _buf;
};

// ---------------------------------------------------------------- the store and the logs

// key -> "kind:value", as the store holds it.
using Rows = std::map<std::string, std::string>;

struct Store {
    bool exists = false;
    std::string integrity;  // PRAGMA integrity_check's first line
    Rows rows;
};

Store ReadStore(const fs::path& dir) {
    Store s;
    const fs::path file = dir / "prefs.sqlite3";
    if (!fs::exists(file)) return s;
    s.exists = true;
    sqlite3* db = nullptr;
    // Opened as any client would (a read-only connection cannot rebuild the WAL index that
    // a kill leaves stale), but closed without a checkpoint so the game still finds the log
    // the kill left.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        std::string e = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        throw Failure("cannot open the store: " + e);
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(db, 5000);
    auto each = [&](const char* sql, auto&& row) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
            std::string e = sqlite3_errmsg(db);
            sqlite3_close(db);
            throw Failure(std::string("store: ") + sql + ": " + e);
        }
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) row(st);
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE) {
            std::string e = sqlite3_errmsg(db);
            sqlite3_close(db);
            throw Failure(std::string("store: ") + sql + ": " + e);
        }
    };
    auto text = [](sqlite3_stmt* st, int i) {
        const unsigned char* t = sqlite3_column_text(st, i);
        return t ? std::string(reinterpret_cast<const char*>(t)) : std::string("NULL");
    };
    each("PRAGMA integrity_check", [&](sqlite3_stmt* st) {
        if (s.integrity.empty()) s.integrity = text(st, 0);
    });
    // A fresh folder's store may not have its table yet.
    bool table = false;
    each("SELECT 1 FROM sqlite_master WHERE type='table' AND name='prefs'", [&](sqlite3_stmt*) { table = true; });
    if (table)
        each("SELECT key, kind, value FROM prefs", [&](sqlite3_stmt* st) { s.rows[text(st, 0)] = text(st, 1) + ":" + text(st, 2); });
    sqlite3_close(db);
    return s;
}

const std::string kSolvedPrefix = "SaveKey_IsDone";

std::set<std::string> Solved(const Rows& rows) {
    std::set<std::string> s;
    for (const auto& [k, v] : rows)
        if (k.rfind(kSolvedPrefix, 0) == 0 && v == "int:1") s.insert(k);
    return s;
}

std::optional<long> IntRow(const Rows& rows, const std::string& key) {
    auto it = rows.find(key);
    if (it == rows.end() || it->second.rfind("int:", 0) != 0) return std::nullopt;
    try {
        return std::stol(it->second.substr(4));
    } catch (const std::logic_error&) {
        return std::nullopt;
    }
}

// The stored charge within the capacity its stored booster gives (0 -> 5, 1 -> 10, else 15).
void CheckCharge(const Rows& rows, const std::string& when) {
    const auto energy = IntRow(rows, "EnergySaveKey");
    if (!energy) return;
    const long booster = IntRow(rows, "EnrgBoosterSaveKey").value_or(5);
    const long capacity = booster == 0 ? 5 : booster == 1 ? 10 : 15;
    if (*energy < 0 || *energy > capacity)
        throw Failure(when + ": stored charge " + std::to_string(*energy) + " outside 0.." + std::to_string(capacity));
}

struct LogCheck {
    int files = 0, lines = 0, tornTails = 0;
};

// Every complete line of each analytics log is JSON; a tail without its newline is counted
// when `tailMayBeTorn`, a failure otherwise.
LogCheck CheckLogs(const fs::path& dir, bool tailMayBeTorn, const std::string& when) {
    LogCheck c;
    if (!fs::is_directory(dir)) return c;  // killed before it made its folder
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        const bool jsonl = name.size() > 6 && name.compare(name.size() - 6, 6, ".jsonl") == 0;
        const bool json1 = !jsonl && name.size() > 5 && name.compare(name.size() - 5, 5, ".json") == 0;
        if (!jsonl && !json1) continue;
        std::ifstream in(e.path(), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        const std::string all = ss.str();
        ++c.files;
        if (json1) {
            if (!json::accept(all)) throw Failure(when + ": " + name + " is not JSON");
            continue;
        }
        size_t pos = 0, lineNo = 0;
        while (pos < all.size()) {
            const size_t nl = all.find('\n', pos);
            ++lineNo;
            if (nl == std::string::npos) {
                if (!tailMayBeTorn)
                    throw Failure(when + ": " + name + " line " + std::to_string(lineNo) + " has no end: " +
                                  all.substr(pos, 200));
                ++c.tornTails;
                break;
            }
            const std::string line = all.substr(pos, nl - pos);
            if (!json::accept(line))
                throw Failure(when + ": " + name + " line " + std::to_string(lineNo) + " is not JSON: " + line.substr(0, 200));
            ++c.lines;
            pos = nl + 1;
        }
    }
    return c;
}

// ---------------------------------------------------------------- the walk-through pieces

// The lines that take the game from one current quest to the next, and the scene they
// start on.
struct Piece {
    std::string quest;
    std::string scene;
    std::vector<std::string> lines;
};

std::vector<Piece> CutWalk(const std::string& file) {
    std::ifstream in(file);
    if (!in) throw Failure("cannot read " + file);
    std::vector<Piece> pieces;
    std::string line, scene = "Policy";
    Piece* open = nullptr;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string a, b, c;
        words >> a >> b >> c;
        if (open) open->lines.push_back(line);
        if ((a == "expect" || a == "waitfor") && b == "scene") scene = c;
        if (a == "expect" && b == "quest" && (!open || open->quest != c)) {
            if (c == "none") break;
            pieces.push_back({c, scene, {}});
            open = &pieces.back();
        }
    }
    if (pieces.empty()) throw Failure(file + " names no quests");
    return pieces;
}

// ---------------------------------------------------------------- the player

struct Stats {
    int cycles = 0, runs = 1, finishedRuns = 0, solves = 0, freshAfterStill = 0, furthest = 0;
    int kills[static_cast<int>(KillKind::Count)] = {};
    std::map<std::string, int> killScene;
    std::map<std::string, int> stallsByQuest;
    std::map<std::string, int> detours;  // where a restart took a piece off the walk-through's way
    int exactChecks = 0, tornTails = 0, adverts = 0, commands = 0, errors = 0;
    struct Refusal {
        int count = 0;
        std::string answer;  // the first one
    };
    std::map<std::string, Refusal> errorsByCommand;  // which commands the game refused, how often and why
};

// One game process with the kill plan armed; every command goes through Say.
class Player {
public:
    Player(Game& game, const fs::path& data, const KillPlan& plan, double answerTimeout, Stats& stats)
        : _game(game), _data(data), _plan(plan), _timeout(answerTimeout), _stats(stats) {
        if (plan.kind == KillKind::Startup)
            _killAt = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(plan.delaySeconds));
    }

    // Sends one command and returns its answer; the kill plan may end the game here instead.
    std::string Say(const std::string& cmd) {
        if (transcript) *transcript << "> " << cmd << '\n';
        _game.Send(cmd);
        ++_stats.commands;
        if (_counting) ++_sent;
        if (_counting && _plan.kind == KillKind::DuringCommand && _sent == _plan.command)
            _killAt = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(_plan.delaySeconds));
        const auto limit = Clock::now() + std::chrono::seconds(static_cast<long>(_timeout));
        const auto until = _killAt ? std::min(*_killAt, limit) : limit;
        auto answer = _game.Answer(until);
        if (!answer) {
            if (_killAt && until == *_killAt) KillNow(false);
            throw Failure("no answer to \"" + cmd + "\" within " + std::to_string(static_cast<int>(_timeout)) + " s");
        }
        if (transcript) *transcript << (cmd == "dump" && !fullDumps ? answer->substr(0, 160) : *answer) << std::endl;
        if (answer->rfind("error:", 0) == 0) {
            ++_stats.errors;
            auto& r = _stats.errorsByCommand[cmd];
            if (r.count++ == 0) r.answer = answer->substr(0, 200);
        }
        // The game is idle now: what the store holds is acknowledged.
        if (cmd != "dump") {
            acked = ReadStore(_data).rows;
            _settled = cmd.rfind("wait", 0) == 0 || cmd.rfind("frames", 0) == 0;
        }
        if (cmd.find("CloseAd") != std::string::npos && *answer == "ok") ++_stats.adverts;
        if (_counting && _plan.kind == KillKind::AfterAnswer && _sent == _plan.command) KillNow(true);
        return *answer;
    }

    json Dump() {
        const std::string line = Say("dump");
        try {
            json d = json::parse(line);
            if (!d.is_object()) throw json::parse_error::create(101, 0, "not an object", nullptr);
            lastScene = d.value("scene", std::string());
            if (d.contains("time") && d["time"].is_number()) gameTime = d["time"].get<double>();
            CheckDumpCharge(d);
            CheckClaims(d);
            return d;
        } catch (const json::exception&) {
            throw Failure("dump is not a JSON object: " + line.substr(0, 300));
        }
    }

    static bool Visible(const json& dump, const std::string& op) {
        for (const auto& o : dump.value("objects", json::array()))
            if (o.contains("ops"))
                for (const auto& p : o["ops"])
                    if (p.is_string() && p.get<std::string>() == op) return true;
        return false;
    }
    static std::string Quest(const json& dump) {
        const auto& q = dump.contains("quest") ? dump["quest"] : json();
        return q.is_object() && q.contains("type") && q["type"].is_string() ? q["type"].get<std::string>() : "none";
    }

    // From wherever the game starts (privacy window, consent form, splash, interstitial) to
    // the start screen, as a player would; false if it is not reached in a minute of game time.
    bool ReachStartScreen() {
        for (int i = 0; i < 120; ++i) {
            const json d = Dump();
            const std::string scene = d.value("scene", std::string());
            if (scene == "Policy" && Visible(d, "ApplyPolicy")) Say("tap click:ApplyPolicy");
            else if (Visible(d, "Consent")) Say("tap click:Consent");
            else if (Visible(d, "CloseAd")) Say("tap click:CloseAd");
            else if (scene == "StartScreen") return true;
            else Say("wait 0.5");
        }
        return false;
    }

    // Until the scene is `scene` with no advert over it, closing adverts on the way.
    void GoTo(const std::string& scene) {
        for (int i = 0; i < 40; ++i) {
            const json d = Dump();
            if (Visible(d, "CloseAd")) Say("tap click:CloseAd");
            else if (d.value("scene", std::string()) == scene) return;
            else Say("wait 0.5");
        }
    }
    // An interstitial comes up if one is due; a short while is enough to tell.
    void WaitForAdvert() {
        for (int i = 0; i < 6; ++i) {
            if (Visible(Dump(), "CloseAd")) return;
            Say("wait 0.25");
        }
    }

    Stats& stats() { return _stats; }

    void Note(const std::string& what) {
        if (transcript) *transcript << "# " << what << std::endl;
    }

    // From here on the planned kill counts commands.
    void StartCounting() { _counting = true; }

    // The checks once the game is up again: the store as it found it, and its logs reopened.
    LogCheck CheckRestarted(const std::set<std::string>& solvedBefore) {
        const Store s = ReadStore(_data);
        if (s.integrity != "ok") throw Failure("after the restart: integrity_check says " + s.integrity);
        for (const auto& k : solvedBefore)
            if (!Solved(s.rows).count(k)) throw Failure("after the restart: " + k + " is no longer solved");
        CheckCharge(s.rows, "after the restart");
        return CheckLogs(_data, false, "after the restart");
    }

    std::ostream* transcript = nullptr;  // the cycle's conversation, for a failure report
    bool fullDumps = false;              // whole dump lines in it, not their first characters
    Rows acked;
    std::string lastScene = "(before the first answer)";
    double gameTime = 0;
    bool killedAfterAnswer = false;
    long claimedSolved = 0;  // the most quests the game said were behind the player

    void CheckDumpCharge(const json& d) {
        const auto& c = d.contains("charge") ? d["charge"] : json();
        if (!c.is_object()) return;
        const long energy = c.value("energy", -1L), max = c.value("max", -1L);
        if (energy < 0 || max < 0 || energy > max)
            throw Failure("the play screen shows charge " + std::to_string(energy) + " of " + std::to_string(max));
    }
    // What the game says it holds must be in the store by the time it says so: the quests
    // behind the player (the walk-through skips none, so each is a solved one) and the
    // charge the play screen shows.
    void CheckClaims(const json& d) {
        if (d.contains("finished") && d["finished"].is_number_integer()) {
            const long finished = d["finished"].get<long>();
            claimedSolved = std::max(claimedSolved, finished);
            const long stored = static_cast<long>(Solved(acked).size());
            if (stored < finished)
                throw Failure("the game has " + std::to_string(finished) + " quests behind the player, the store " +
                              std::to_string(stored) + " solved");
        }
        // A scene loaded by the last tap has not started yet: its charge is not loaded.
        if (!_settled) return;
        const auto& c = d.contains("charge") ? d["charge"] : json();
        const auto stored = IntRow(acked, "EnergySaveKey");
        if (c.is_object() && stored && c.value("energy", -1L) != *stored)
            throw Failure("the play screen shows charge " + std::to_string(c.value("energy", -1L)) + ", the store holds " +
                          std::to_string(*stored));
    }

    [[noreturn]] void KillIdle() { KillNow(true); }

private:
    [[noreturn]] void KillNow(bool afterAnswer) {
        if (!_game.Kill()) throw Failure("the game had already ended when the kill came");
        killedAfterAnswer = afterAnswer;
        throw Killed{};
    }

    Game& _game;
    fs::path _data;
    KillPlan _plan;
    double _timeout;
    Stats& _stats;
    std::optional<Clock::time_point> _killAt;
    bool _counting = false;
    bool _settled = false;  // the last command ran frames past any scene load it started
    int _sent = 0;
};

// ---------------------------------------------------------------- the cycle

struct Run {
    fs::path data;
    std::set<std::string> solved;  // every quest ever seen solved in this run
    Rows acked;                    // the store as the last answer before the kill saw it
    std::map<std::string, int> stalls;  // pieces that did not solve their quest
    double now = 0;                // seconds after the first start's wall clock
    int stillCycles = 0;           // cycles in a row that solved nothing

};

std::string IsoTime(double secondsAfter) {
    // 2026-12-23T10:00:00 UTC plus the run's elapsed time.
    std::tm base{};
    base.tm_year = 2026 - 1900;
    base.tm_mon = 11;
    base.tm_mday = 23;
    base.tm_hour = 10;
    const time_t t = timegm(&base) + static_cast<time_t>(secondsAfter);
    std::tm out{};
    gmtime_r(&t, &out);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &out);
    return buf;
}

class Soak {
public:
    explicit Soak(Options o) : _o(std::move(o)), _rng(_o.seed), _pieces(CutWalk(_o.walk)) {
        for (size_t i = 0; i < _pieces.size(); ++i) _pieceOf[_pieces[i].quest] = i;
    }

    int RunAll() {
        const auto t0 = Clock::now();
        std::printf("soak: seed %llu, %d cycles (replay: --seed %llu --cycles %d)\n",
                    static_cast<unsigned long long>(_o.seed), _o.cycles, static_cast<unsigned long long>(_o.seed), _o.cycles);
        std::fflush(stdout);
        NewRun();
        for (int c = 1; c <= _o.cycles; ++c) {
            if (c % 100 == 0) {
                std::printf("soak: cycle %d of %d, %.0f s\n", c, _o.cycles, std::chrono::duration<double>(Clock::now() - t0).count());
                std::fflush(stdout);
            }
            try {
                Cycle(c);
            } catch (const std::exception& f) {
                std::printf("soak: FAILED in cycle %d (seed %llu): %s\n  data folder kept: %s\n  game log: %s\n"
                            "  the cycle's commands and answers: %s\n  the data folder as the cycle found it: %s "
                            "(--now %s)\n",
                            c, static_cast<unsigned long long>(_o.seed), f.what(), _run.data.c_str(), ErrLog().c_str(),
                            Transcript().c_str(), CycleStart().c_str(), IsoTime(_cycleNow).c_str());
                PrintTail(Transcript());
                PrintTail(ErrLog());
                return 1;
            }
        }
        const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
        std::printf("soak: %d cycles passed in %.1f s (seed %llu)\n", _o.cycles, wall, static_cast<unsigned long long>(_o.seed));
        std::printf("  kills: %d at start-up, %d right after an answer (store compared row for row), %d during a command\n",
                    _s.kills[0], _s.kills[1], _s.kills[2]);
        std::printf("  kills by scene:");
        for (const auto& [scene, n] : _s.killScene) std::printf(" %s %d", scene.c_str(), n);
        std::printf("\n  %d installs, %d played to the end, %d started over after five cycles without a solve; %d quests "
                    "solved, at most %d in one install\n",
                    _s.runs, _s.finishedRuns, _s.freshAfterStill, _s.solves, _s.furthest);
        std::printf("  %d commands (%d answered with an error), %d adverts closed, %d torn log tails cut off by the next start\n",
                    _s.commands, _s.errors, _s.adverts, _s.tornTails);
        if (!_s.errorsByCommand.empty()) {
            // The most refused first: a new one here is worth a look even when the soak passes.
            std::vector<std::pair<int, std::string>> refused;
            for (const auto& [cmd, r] : _s.errorsByCommand) refused.emplace_back(-r.count, cmd);
            std::sort(refused.begin(), refused.end());
            std::ofstream all(_o.work / "refused.txt");
            for (const auto& [n, cmd] : refused) all << -n << " x " << cmd << ": " << _s.errorsByCommand[cmd].answer << '\n';
            std::printf("  commands answered with an error, the most refused first (all in %s):\n",
                        (_o.work / "refused.txt").c_str());
            for (size_t i = 0; i < refused.size() && i < 12; ++i)
                std::printf("    %d x %s: %s\n", -refused[i].first, refused[i].second.c_str(),
                            _s.errorsByCommand[refused[i].second].answer.c_str());
        }
        if (!_s.detours.empty()) {
            std::printf("  restarts that took a piece another way:");
            for (const auto& [d, n] : _s.detours) std::printf(" %s %d;", d.c_str(), n);
            std::printf("\n");
        }
        if (!_s.stallsByQuest.empty()) {
            std::printf("  pieces that did not solve their quest after a restart:");
            for (const auto& [q, n] : _s.stallsByQuest) std::printf(" %s %d", q.c_str(), n);
            std::printf("\n");
        }
        if (!_o.keep) fs::remove_all(_o.work / "runs");
        return 0;
    }

private:
    fs::path ErrLog() const { return _o.work / "game.log"; }
    fs::path Transcript() const { return _o.work / "transcript.txt"; }
    fs::path CycleStart() const { return _o.work / "cycle-start"; }
    void PrintTail(const fs::path& file) const {
        std::ifstream in(file);
        std::vector<std::string> lines;
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        const size_t from = lines.size() > 30 ? lines.size() - 30 : 0;
        for (size_t i = from; i < lines.size(); ++i) std::printf("    | %s\n", lines[i].c_str());
    }

    void NewRun() {
        const fs::path runs = _o.work / "runs";
        if (!_run.data.empty() && !_o.keep) fs::remove_all(_run.data);
        _run = Run{};
        _run.data = runs / ("run-" + std::to_string(_runNo++));
        fs::remove_all(_run.data);
        fs::create_directories(runs);
    }

    KillPlan Plan() {
        KillPlan p;
        const double r = std::uniform_real_distribution<double>(0, 1)(_rng);
        p.kind = r < 0.15 ? KillKind::Startup : r < 0.4 ? KillKind::AfterAnswer : KillKind::DuringCommand;
        p.command = std::uniform_int_distribution<int>(1, 160)(_rng);
        // Start-up kills spread over the store opening, the first scenes and the splash.
        p.delaySeconds = p.kind == KillKind::Startup ? std::uniform_real_distribution<double>(0, _startSeconds)(_rng)
                                                     : std::uniform_real_distribution<double>(0, 0.03)(_rng);
        return p;
    }

    void Cycle(int c) {
        ++_s.cycles;
        const KillPlan plan = Plan();
        const double gap = std::uniform_real_distribution<double>(0, 900)(_rng);  // the game lies closed a while
        std::vector<std::string> args = {_o.game, "--headless", "--resources", _o.resources, "--lang", "en",
                                         "--now", IsoTime(_run.now), "--data-dir", _run.data.string(), "--script", "-"};
        const std::set<std::string> solvedBefore = _run.solved;
        _cycleNow = _run.now;
        // What the cycle started from, so that a failure can be replayed on it.
        fs::remove_all(CycleStart());
        if (fs::exists(_run.data)) fs::copy(_run.data, CycleStart(), fs::copy_options::recursive);
        const auto spawned = Clock::now();
        Game game(args, ErrLog());
        Player player(game, _run.data, plan, _o.answerTimeout, _s);
        std::ofstream transcript(Transcript(), std::ios::trunc);
        player.transcript = &transcript;
        player.fullDumps = _o.verbose;
        player.acked = _run.acked;
        bool killed = false;
        try {
            if (!player.ReachStartScreen()) throw Failure("the start screen was not reached in a minute of game time");
            const double took = std::chrono::duration<double>(Clock::now() - spawned).count();
            _startSeconds = 0.8 * _startSeconds + 0.2 * took;
            player.CheckRestarted(solvedBefore);
            // A start-up kill that comes late lands here, on the idle start screen; a player
            // that ran out of walk-through stops on an idle game too.
            if (plan.kind != KillKind::Startup) {
                player.StartCounting();
                Play(player);
            }
            player.KillIdle();
        } catch (const Killed&) {
            killed = true;
        }
        if (!killed) throw Failure("the cycle ended without a kill");
        ++_s.kills[static_cast<int>(plan.kind)];
        ++_s.killScene[player.lastScene];
        _run.now += player.gameTime + gap;

        // What the killed game left behind.
        const Store after = ReadStore(_run.data);
        if (after.exists && after.integrity != "ok") throw Failure("after the kill: integrity_check says " + after.integrity);
        for (const auto& [k, v] : player.acked) {
            auto it = after.rows.find(k);
            if (it == after.rows.end()) throw Failure("after the kill: acknowledged " + k + " = " + v + " is gone");
            if (player.killedAfterAnswer && it->second != v)
                throw Failure("after the kill: acknowledged " + k + " = " + v + " reads " + it->second);
        }
        if (player.killedAfterAnswer) {
            if (after.rows != player.acked) throw Failure("after the kill: the store holds rows the last answer did not");
            ++_s.exactChecks;
        }
        const auto solvedNow = Solved(after.rows);
        if (static_cast<long>(solvedNow.size()) < player.claimedSolved)
            throw Failure("after the kill: " + std::to_string(solvedNow.size()) + " quests solved in the store, the game had said " +
                          std::to_string(player.claimedSolved));
        for (const auto& k : _run.solved)
            if (!solvedNow.count(k)) throw Failure("after the kill: " + k + " is no longer solved");
        _s.solves += static_cast<int>(solvedNow.size() - _run.solved.size());
        // A quest whose piece the kills keep cutting short would hold the run still: five
        // cycles without a solve start a new install.
        _run.stillCycles = solvedNow.size() == _run.solved.size() ? _run.stillCycles + 1 : 0;
        if (_run.stillCycles >= 5) _stillRun = true;
        _run.solved = solvedNow;
        _s.furthest = std::max(_s.furthest, static_cast<int>(solvedNow.size()));
        CheckCharge(after.rows, "after the kill");
        // A line torn by the kill is cut off when the game opens its logs again.
        _s.tornTails += CheckLogs(_run.data, true, "after the kill").tornTails;
        _run.acked = after.rows;

        if (_o.verbose)
            std::printf("cycle %d: %s (command %d, %.3f s), scene %s, %zu solved\n", c, KindName(plan.kind), plan.command,
                        plan.delaySeconds, player.lastScene.c_str(), _run.solved.size());
        if (_o.verbose && _stalledThisCycle) {
            const std::string stall = "stall-" + std::to_string(c);
            fs::copy_file(Transcript(), _o.work / (stall + ".txt"), fs::copy_options::overwrite_existing);
            fs::remove_all(_o.work / stall);
            if (fs::exists(CycleStart())) fs::copy(CycleStart(), _o.work / stall, fs::copy_options::recursive);
            std::ofstream(_o.work / (stall + ".now")) << IsoTime(_cycleNow) << '\n';
        }
        _stalledThisCycle = false;
        if (_finished) {
            ++_s.finishedRuns;
            _finished = false;
            ++_s.runs;
            NewRun();
        } else if (_stillRun) {
            _stillRun = false;
            ++_s.freshAfterStill;
            ++_s.runs;
            NewRun();
        }
    }

    // The walk-through from the current quest on, until the kill.
    void Play(Player& p) {
        bool resumed = false;
        for (;;) {
            const json d = p.Dump();
            const std::string quest = Player::Quest(d);
            if (quest == "none") {
                _finished = true;
                // Idle on the last screen until the planned kill comes.
                for (int i = 0; i < 200; ++i) p.Say("wait 0.5");
                return;
            }
            auto it = _pieceOf.find(quest);
            if (it == _pieceOf.end()) throw Failure("the walk-through has no piece for quest " + quest);
            const Piece& piece = _pieces[it->second];
            std::vector<std::string> body = piece.lines, preamble;
            if (piece.scene != "Game" && piece.scene != "StartScreen") {
                // The first piece starts before the start screen: take it from there.
                auto at = std::find(body.begin(), body.end(), "expect scene StartScreen");
                body.erase(body.begin(), at == body.end() ? body.begin() : at + 1);
            }
            // After a start the game shows the start screen, wherever the piece began.
            if (!resumed && piece.scene == "Game") preamble = {"tap click:OnClick_Play", "waitfor scene Game", "wait 0.5"};
            // The first-run tutorial's last word covers the whole screen. It comes with the
            // first done window while it has not been shown, or at a start when the tutorial
            // was left unfinished; a kill can bring either after a later quest.
            if (!resumed) CloseTutorialWord(p);
            resumed = true;
            PlayLines(p, preamble);
            // Objects rise from a portal in turn, and a restart starts the turn over: the
            // piece is played again, which brings the next object up.
            std::string next = quest;
            const bool rises = std::any_of(body.begin(), body.end(), [](const std::string& l) {
                return l.rfind("press name:Canvas/Game/", 0) == 0;
            });
            const bool saysGotThis = std::find(body.begin(), body.end(), "tap click:OnClick_Done") != body.end();
            for (int attempt = 0; attempt < (rises ? 2 : 1) && next == quest; ++attempt) {
                if (!saysGotThis) CloseTutorialWord(p);
                PlayLines(p, body);
                next = Player::Quest(p.Dump());
            }
            if (next == quest) {
                // The next start gets one more try; a screen the player cannot get past twice
                // is a finding.
                ++_s.stallsByQuest[quest];
                p.Note("stalled on " + quest);
                _stalledThisCycle = true;
                if (++_run.stalls[quest] >= 2)
                    throw Failure("the walk-through could not solve " + quest + " in two cycles of this install");
                return;
            }
        }
    }

    // A portal shows its objects in turn from the first after a restart: hold the portal
    // again until the wanted object is up, as a player would.
    static void TapRisen(Player& p, const std::string& line, const std::string& sel) {
        const std::string portal = sel.find("/MaskUP/") != std::string::npos ? "UpPortal" : "DownPortal";
        // A tap with a second finger while the first holds the portal: hold it anew.
        const bool held = line.size() > 4 + sel.size() + 1;
        for (int i = 0; i < 12 && p.Say(line) != "ok"; ++i) {
            if (held) {
                p.Say("release");
                p.Say("wait 1");
                p.Say("press name:Canvas/Game/" + portal);
                p.Say("wait 0.8");
                continue;
            }
            // The charge lasts differently once restarts let it refill: take the offer.
            if (Player::Visible(p.Dump(), "OnClick_YesShowADS")) {
                p.Say("tap click:OnClick_YesShowADS");
                p.Say("wait 6");
                p.Say("tap click:CloseAd");
                p.Say("wait 0.5");
            }
            p.Say("press name:Canvas/Game/" + portal);
            p.Say("wait 0.8");
            p.Say("release");
        }
    }

    void CloseTutorialWord(Player& p) {
        if (!Player::Visible(p.Dump(), "OnClick_Done")) return;
        p.Note("the tutorial's last word closed");
        ++_s.detours["tutorial's last word closed"];
        p.Say("tap click:OnClick_Done");
        p.Say("wait 0.5");
    }

    // The quest button opens the riddle window. The start screen's stays unavailable while the
    // first-run tutorial is unfinished, which a kill before its "Got this" was stored can make
    // for good; the play screen's is there all the same.
    static void OpenRiddle(Player& p) {
        if (p.Say("tap click:onClick_OpenCurrentTaskInfo") != "ok") {
            p.Note("the riddle window opened on the play screen");
            ++p.stats().detours["riddle window opened on the play screen"];
            p.Say("tap click:OnClick_Play");
            p.GoTo("Game");
            p.Say("wait 0.5");
            p.Say("tap click:onClick_OpenCurrentTaskInfo");
        }
        p.Say("wait 0.5");
    }

    static void PlayLines(Player& p, const std::vector<std::string>& lines) {
        bool offerGone = false;  // the random finger's offer badge, switched off once the finger is unlocked
        for (const auto& l : lines) {
            // Whether an interstitial comes between two screens depends on when the last one
            // was shown, which restarts shift: scene changes and adverts are taken as they come.
            std::istringstream words(l);
            std::string a, b, c;
            words >> a >> b >> c;
            if ((a == "waitfor" || a == "expect") && b == "scene") p.GoTo(c);
            else if (a == "waitfor" && b == "click:CloseAd") p.WaitForAdvert();
            // What the walk-through waits for comes within a few seconds; off the expected
            // screen, waiting the full default only slows the soak down.
            else if ((a == "tap" || a == "waitfor") &&
                     (b.rfind("name:Canvas/TaskPanel/InfoWindow/", 0) == 0 || b.rfind("text:TaskDescription:", 0) == 0)) {
                // The riddle window opens by itself only on the way from the done window; after
                // a start the player opens it with the quest button.
                const std::string cmd = a == "waitfor" && c.empty() ? l + " 4" : l;
                if (p.Say(cmd) != "ok") {
                    p.Note("the riddle window opened with the quest button");
                    ++p.stats().detours["riddle window opened by hand"];
                    OpenRiddle(p);
                    p.Say(cmd);
                }
            }
            else if (a == "tap" && b == "click:OnClick_OpenRandomOffer") {
                // Every start of the play screen fills a finger's gauge, so restarts can unlock
                // the random finger early; its offer badge is gone then, and the red portal
                // waits in the hint offer instead.
                offerGone = !Player::Visible(p.Dump(), "OnClick_OpenRandomOffer");
                if (!offerGone) p.Say(l);
            }
            else if (a == "tap" && b == "name:Canvas/Game/ADSWindow/Panel/RedPortal") {
                if (offerGone || p.Say(l) != "ok") {
                    p.Note("the red portal from the hint offer");
                    ++p.stats().detours["red portal from the hint offer"];
                    OpenRiddle(p);
                    p.Say("tap click:OnClick_Advice");
                    p.Say("wait 0.5");
                    p.Say("tap name:Canvas/TaskPanel/ADSAdviceWindow/Panel/RedPortalHolder/RedPortal");
                }
            }
            else if (a == "waitfor" && c.empty()) p.Say(l + " 4");
            else if (a == "tap" && b.rfind("name:Canvas/Game/Mask", 0) == 0) TapRisen(p, l, b);
            else if (a == "tap" && (b.rfind("click:OnClick_RandomUpObj", 0) == 0 || b.rfind("click:OnClick_ChangeFinger", 0) == 0)) {
                // The side bar is closed after a restart where the walk-through left it open.
                if (p.Say(l) != "ok") {
                    p.Say("tap click:OnClick_LeftBar");
                    p.Say("wait 1.5");
                    p.Say(l);
                }
            }
            else p.Say(l);
        }
    }

    Options _o;
    std::mt19937_64 _rng;
    std::vector<Piece> _pieces;
    std::map<std::string, size_t> _pieceOf;
    Run _run;
    int _runNo = 0;
    Stats _s;
    double _startSeconds = 0.3;
    double _cycleNow = 0;  // the wall clock the cycle's game started with
    bool _finished = false, _stillRun = false, _stalledThisCycle = false;
};

}  // namespace

int main(int argc, char** argv) {
    Options o = ParseOptions(argc, argv);
    if (o.work.empty()) {
        char tmpl[] = "/tmp/pr-soak.XXXXXX";
        if (!mkdtemp(tmpl)) {
            std::perror("soak: mkdtemp");
            return 2;
        }
        o.work = tmpl;
    }
    fs::create_directories(o.work);
    signal(SIGPIPE, SIG_IGN);
    try {
        Soak soak(o);
        return soak.RunAll();
    } catch (const std::exception& f) {
        std::printf("soak: %s\n", f.what());
        return 1;
    }
}
