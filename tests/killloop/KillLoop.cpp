// The kill loop: the game saving in a loop (settings switched through
// clicks, gifts over several days, purchases, lives, the bot earning gems),
// killed with SIGKILL at random moments and started again on the same
// preference file. After every kill the file must parse, be one the game
// wrote, and agree with the state the game showed before it died: nothing
// acknowledged lost, no debit without its item, no credit without its gift,
// the run's gems no lower than a second before.
//
//   tilefall_killloop TILEFALL KILLS [SEED]
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "content/Gifts.h"
#include "content/Skins.h"
#include "content/StoreItems.h"
#include "engine/PlayerPrefs.h"
#include "foundation/GameData.h"
#include "progress/GiftController.h"
#include "progress/StoreController.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using tf::GameData;
using tf::GiftStatus;
using tf::ItemStatus;
using tf::PrefMap;
using Clock = std::chrono::steady_clock;

constexpr double FRAME = 1.0 / 60;
const char* const SWITCH_KEYS[3] = {"shouldVibrate", "sfxAudio", "musicAudio"};  // the settings' rows, top down
const int SWITCH_Y[3] = {670, 580, 490};
const std::set<std::string> KEYS = {
    "GameData",     "GameDataInitialized", "storeItems", "giftsMap",   "startStreakDate",     "lastColletDate",
    "hasTakenSkin", "shouldVibrate",       "sfxAudio",   "musicAudio", "startStreakFullDate", "lastCollectFullDate"};

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// What the game keeps that the loop checks.
struct Stored {
  bool exists = false;
  std::optional<GameData> record;  // none before the first save
  std::array<int, 3> switches{1, 1, 1};
  std::vector<std::pair<int, ItemStatus>> items;
  std::vector<GiftStatus> gifts;

  ItemStatus Status(int i) const {
    for (const auto& e : items) {
      if (e.first == i) return e.second;
    }
    return ItemStatus::ForSale;
  }
  // The record, or a fresh one while none is stored.
  GameData Record() const { return record.value_or(GameData{}); }
};

// Reads the preference file as the game would, "" when it is sound and the
// game's own, else what is wrong with it.
std::string ReadStored(const fs::path& path, Stored& out) {
  out = Stored{};
  if (!fs::exists(path)) {
    out.items = tf::StoreController::ParseItems(
        tf::content::DefaultItemsData(static_cast<int>(tf::content::StoreItems().size())));
    return "";
  }
  out.exists = true;
  const std::string text = ReadAll(path);
  const std::optional<PrefMap> values = tf::ParsePrefsText(text);
  if (!values) return "the file does not parse: " + text;
  if (tf::PrefsToText(*values) != text) return "the file is not as the game writes it: " + text;
  for (const auto& [key, value] : *values) {
    if (!KEYS.count(key)) return "a key the game never writes: " + key;
  }
  auto string = [&](const char* key) -> std::optional<std::string> {
    auto it = values->find(key);
    if (it == values->end()) return std::nullopt;
    if (const auto* s = std::get_if<std::string>(&it->second)) return *s;
    return std::string("\x01not a string");
  };
  if (auto record = string("GameData")) {
    out.record = GameData::FromJson(*record);
    if (!out.record || out.record->ToJson() != *record) return "a progress record the game did not write: " + *record;
  }
  for (int r = 0; r < 3; ++r) {
    if (auto it = values->find(SWITCH_KEYS[r]); it != values->end()) {
      const int* v = std::get_if<int>(&it->second);
      if (!v || (*v != 0 && *v != 1)) return std::string("a switch that is neither 0 nor 1: ") + SWITCH_KEYS[r];
      out.switches[static_cast<size_t>(r)] = *v;
    }
  }
  const std::optional<std::string> items = string("storeItems");
  const std::string itemsText =
      items ? *items : tf::content::DefaultItemsData(static_cast<int>(tf::content::StoreItems().size()));
  out.items = tf::StoreController::ParseItems(itemsText);
  if (tf::StoreController::ItemsText(out.items) != itemsText)
    return "store statuses the game did not write: " + itemsText;
  if (auto gifts = string("giftsMap")) out.gifts = tf::GiftController::ParseGiftsMap(*gifts);
  return "";
}

// What one step of a run's script does before its state line.
enum class Step { Start, Idle, Toggle, Gift, BuyLife, BuySkin, Play, Die, Spend };

struct Planned {
  Step step;
  int arg = 0;  // the switch row, the skin
  std::string commands;
};

struct Shown {
  double time = 0;
  std::array<int, 2> gems{0, 0};
  int lives = 0;
  int skin = 0;
  int best = 0;
  int giftDay = 0;
  bool giftAvailable = false;
};

Shown ParseState(const std::string& line) {
  const auto j = nlohmann::json::parse(line);
  Shown s;
  s.time = j["time"];
  s.gems = {j["gems"][0].get<int>(), j["gems"][1].get<int>()};
  s.lives = j["lives"];
  s.skin = j["skinIndex"];
  s.best = j["maxScore"];
  s.giftDay = j.value("giftDay", 0);
  s.giftAvailable = j.value("giftAvailable", false);
  return s;
}

// What the store must hold once a step has been shown.
struct Model {
  std::array<int, 2> gems{0, 0};
  int lives = 0;
  int skin = 0;
  int best = 0;
  std::array<int, 3> switches{1, 1, 1};
  std::vector<ItemStatus> items;
  int giftTaken = -1;  // the slot this run collected, if any
};

bool SameAtOnce(const Stored& s, const Model& m, bool gemsToo) {
  const GameData r = s.Record();
  if (gemsToo && r.jewelsAmount != m.gems) return false;
  if (r.lifeAmount != m.lives || r.skinIndex != m.skin || r.maxScore != m.best) return false;
  if (s.switches != m.switches) return false;
  for (size_t i = 0; i < m.items.size(); ++i) {
    if (s.Status(static_cast<int>(i)) != m.items[i]) return false;
  }
  if (m.giftTaken >= 0 && (static_cast<size_t>(m.giftTaken) >= s.gifts.size() ||
                           s.gifts[static_cast<size_t>(m.giftTaken)] != GiftStatus::Taken)) {
    return false;
  }
  return true;
}

struct Figures {
  int kills = 0, cleanEnds = 0, beforeFirstState = 0, midWrite = 0, gemsPending = 0, maxGemsBehind = 0, gemAtStart = 0,
      duringPlay = 0;
  std::vector<std::string> findings;
};

class Loop {
 public:
  Loop(std::string game, unsigned seed) : game_(std::move(game)), random_(seed) {
    dir_ = fs::temp_directory_path() / ("tilefall-killloop-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    prefs_ = dir_ / "prefs.json";
  }
  ~Loop() { fs::remove_all(dir_); }

  Figures Run(int kills) {
    Figures f;
    double typical = 0;  // wall seconds of a whole run
    double loading = 0;  // of it, until the first state: the start of the process and the loading screen
    for (int run = 0; f.kills < kills && f.findings.size() < 10; ++run) {
      Stored before;
      if (const std::string bad = ReadStored(prefs_, before); !bad.empty()) {
        f.findings.push_back("before run " + std::to_string(run) + ": " + bad);
        break;
      }
      const std::vector<Planned> plan = Plan(run, before);
      std::string script;
      for (const Planned& p : plan) script += p.commands + "state\n";
      script += "quit\n";
      std::ofstream(dir_ / "script.txt") << script;
      // The first runs go to their end, to learn how long a run takes.
      const bool whole = run < 2;
      // Half the kills anywhere in a run, half once it plays: starting takes
      // most of a headless run's time, and saves come after it.
      std::uniform_real_distribution<double> anywhere(0, typical * 1.1), playing(loading, typical * 1.1);
      const double killAfter = whole ? 1e9 : run % 2 ? anywhere(random_) : playing(random_);
      const auto [lines, killed, status, seconds, firstState] = Play(run, killAfter);
      if (!killed) {
        ++f.cleanEnds;
        typical = typical == 0 ? seconds : 0.8 * typical + 0.2 * seconds;
        loading = loading == 0 ? firstState : 0.8 * loading + 0.2 * firstState;
      } else {
        ++f.kills;
      }
      const std::string err = ReadAll(dir_ / "err.txt");
      if (!killed && status != 0)
        f.findings.push_back("run " + std::to_string(run) + " exited " + std::to_string(status) + ": " + err);
      if (!err.empty()) f.findings.push_back("run " + std::to_string(run) + " said: " + err);
      Check(run, plan, before, lines, killed, f);
    }
    return f;
  }

 private:
  // One run's steps: a day of its own every third start, so that the gift
  // calendar runs over days; what to buy is chosen from what is stored.
  std::vector<Planned> Plan(int run, const Stored& before) {
    using namespace std::chrono;
    const year_month_day day{sys_days{2026y / March / 1} + days{run / 3}};
    char date[40];
    std::snprintf(date, sizeof date, "date %04d-%02u-%02uT10:00:00\n", static_cast<int>(day.year()),
                  static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()));
    std::vector<Planned> plan;
    plan.push_back({Step::Start, 0, std::string(date) + "wait 3.3\n"});
    plan.push_back({Step::Idle, 0, "click 110 78\nwait 0.7\n"});  // settings
    std::uniform_int_distribution<int> row(0, 2), toggles(1, 2), plays(8, 60);
    for (int t = toggles(random_); t > 0; --t) {
      const int r = row(random_);
      plan.push_back({Step::Toggle, r, "click 400 " + std::to_string(SWITCH_Y[r]) + "\nwait 0.1\n"});
    }
    plan.push_back({Step::Idle, 0, "click 270 100\nwait 0.7\n"});
    plan.push_back({Step::Idle, 0, "click 270 140\nwait 0.7\n"});  // the daily gift
    plan.push_back({Step::Gift, 0, "click 270 310\nwait 0.2\n"});
    plan.push_back({Step::Idle, 0, "click 270 100\nwait 0.7\n"});
    plan.push_back({Step::Idle, 0, "click 270 78\nwait 0.7\n"});  // the store
    const std::array<int, 2> gems = before.Record().jewelsAmount;
    if (gems[1] >= tf::content::LifeOffer().price) {
      plan.push_back({Step::BuyLife, 0,
                      "call StoreController.ChangeJewel 1\ncall StoreController.BuyLife\ncall "
                      "StoreController.BuyYes\nwait 0.3\n"});
    }
    const auto items = tf::content::StoreItems();
    for (int k = 1; k < static_cast<int>(items.size()); ++k) {
      const auto& item = items[static_cast<size_t>(k)];
      if (item.type != tf::JewelType::Diamond || before.Status(k) == ItemStatus::Bought || gems[0] < item.price)
        continue;
      std::string go = "call StoreController.ChangeJewel 0\n";
      for (int i = 0; i < k; ++i) go += "call HorizontalSelector.ForwardClick\n";
      plan.push_back({Step::BuySkin, k, go + "call StoreController.BuyItem\ncall StoreController.BuyYes\nwait 0.3\n"});
      break;
    }
    plan.push_back({Step::Idle, 0, "click 270 100\nwait 0.7\n"});
    plan.push_back({Step::Play, 0, "autoplay on\nwait 0.25\n"});
    for (int p = plays(random_); p > 0; --p) plan.push_back({Step::Play, 0, "wait 0.25\n"});
    plan.push_back({Step::Die, 0, "autoplay off\nwait-until Dead 60\n"});
    plan.push_back({Step::Spend, 0, "call RestartController.Spend\nwait 0.1\n"});
    return plan;
  }

  struct Outcome {
    std::vector<std::string> lines;
    bool killed;
    int status;
    double seconds;
    double firstState;  // wall seconds until the first state arrived
  };

  // Starts the game; kills it after `killAfter` wall seconds unless it ended.
  Outcome Play(int run, double killAfter) {
    int out[2];
    if (::pipe(out) != 0) std::abort();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    const std::string errPath = (dir_ / "err.txt").string();
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    const std::string seed = std::to_string(run + 1), prefs = prefs_.string(), script = (dir_ / "script.txt").string();
    std::vector<std::string> args = {game_, "--headless", "--seed", seed, "--prefs", prefs, "--script", script};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const auto start = Clock::now();
    if (posix_spawn(&pid, game_.c_str(), &actions, nullptr, argv.data(), environ) != 0) {
      std::cerr << "killloop: cannot start " << game_ << "\n";
      std::exit(2);
    }
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    std::string text;
    double firstState = 0;
    bool ended = false, killed = false;
    char buffer[65536];
    while (!ended) {
      const double left = killAfter - std::chrono::duration<double>(Clock::now() - start).count();
      if (left <= 0 && !killed) {
        ::kill(pid, SIGKILL);
        killed = true;
      }
      pollfd p{out[0], POLLIN, 0};
      const int timeout = killed ? -1 : static_cast<int>(std::clamp(left, 0.0, 10.0) * 1000);
      if (::poll(&p, 1, timeout) <= 0) continue;
      const ssize_t n = ::read(out[0], buffer, sizeof buffer);
      if (n <= 0) {
        ended = true;
      } else {
        if (text.empty()) firstState = std::chrono::duration<double>(Clock::now() - start).count();
        text.append(buffer, static_cast<size_t>(n));
      }
    }
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // A kill that came after the end is no kill.
    if (killed && WIFEXITED(status)) killed = false;
    Outcome o{{}, killed, WIFEXITED(status) ? WEXITSTATUS(status) : -1, seconds, firstState};
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
      if (!lines.eof()) o.lines.push_back(line);  // a line cut by the kill is no state
    }
    return o;
  }

  void Check(int run, const std::vector<Planned>& plan, const Stored& before, const std::vector<std::string>& lines,
             bool killed, Figures& f) {
    auto finding = [&](const std::string& what) {
      f.findings.push_back("run " + std::to_string(run) + (killed ? " killed" : " ended") + " after " +
                           std::to_string(lines.size()) + " states: " + what + "\n  file: " + ReadAll(prefs_) +
                           "  last state: " + (lines.empty() ? "-" : lines.back()));
    };
    Stored after;
    if (const std::string bad = ReadStored(prefs_, after); !bad.empty()) return finding(bad);
    int temporaries = 0;
    for (const auto& e : fs::directory_iterator(dir_))
      temporaries += e.path().filename().string().rfind("prefs.json.tmp", 0) == 0;
    if (temporaries > (killed ? 1 : 0))
      return finding(std::to_string(temporaries) + " temporary files beside the file");
    if (temporaries > 0) ++f.midWrite;

    if (lines.empty()) {  // killed while starting: nothing of the progress may have changed
      ++f.beforeFirstState;
      if (before.record && !after.record) return finding("the progress record is gone");
      if (before.record) {
        // A gem laid where the cube waits is picked up while the game loads
        // (some seeds): one gem, nothing else.
        GameData was = *before.record;
        const GameData is = *after.record;
        const int more = (is.jewelsAmount[0] - was.jewelsAmount[0]) + (is.jewelsAmount[1] - was.jewelsAmount[1]);
        if (more == 1 && is.jewelsAmount[0] >= was.jewelsAmount[0] && is.jewelsAmount[1] >= was.jewelsAmount[1]) {
          ++f.gemAtStart;
          was.jewelsAmount = is.jewelsAmount;
        }
        if (is.ToJson() != was.ToJson())
          return finding("the record changed before any play (it was " + before.record->ToJson() + ")");
      }
      if (before.exists && after.switches != before.switches) return finding("a switch changed before any click");
      return;
    }
    // The model after each shown step, from what the states showed.
    std::vector<Shown> shown;
    for (const std::string& l : lines) shown.push_back(ParseState(l));
    Model m;
    m.switches = before.switches;
    for (size_t i = 0; i < tf::content::StoreItems().size(); ++i) m.items.push_back(before.Status(static_cast<int>(i)));
    for (size_t c = 0; c < shown.size() && c < plan.size(); ++c) {
      const Shown& s = shown[c];
      const Planned& p = plan[c];
      if (p.step == Step::Toggle) m.switches[static_cast<size_t>(p.arg)] ^= 1;
      if (p.step == Step::BuySkin && s.gems[0] != shown[c - 1].gems[0])
        m.items[static_cast<size_t>(p.arg)] = ItemStatus::Bought;
      if (p.step == Step::Gift && shown[c - 1].giftAvailable && !s.giftAvailable) {
        m.giftTaken = shown[c - 1].giftDay;
        if (tf::content::DailyGifts().at(static_cast<size_t>(m.giftTaken)).type == tf::GiftType::Skin) {
          m.items[tf::GiftController::PUMPKIN_INDEX] = ItemStatus::Bought;
        }
      }
      m.gems = s.gems;
      m.lives = s.lives;
      m.skin = s.skin;
      m.best = s.best;
    }
    const size_t c = shown.size() - 1;
    const Step next = c + 1 < plan.size() ? plan[c + 1].step : Step::Idle;  // what was under way when it died
    const Shown& last = shown[c];
    if (before.record && !after.record) return finding("the progress record is gone");
    const GameData r = after.Record();

    // The at-once changes: as shown, or with the step under way done whole.
    std::vector<Model> allowed{m};
    Model done = m;
    switch (next) {
      case Step::Toggle:
        done.switches[static_cast<size_t>(plan[c + 1].arg)] ^= 1;
        allowed.push_back(done);
        break;
      case Step::Gift:
        if (last.giftAvailable) {
          const tf::GiftData gift = tf::content::DailyGifts().at(static_cast<size_t>(last.giftDay));
          done.giftTaken = last.giftDay;
          if (gift.type == tf::GiftType::Skin) {  // the pumpkin, worn at once
            done.items[tf::GiftController::PUMPKIN_INDEX] = ItemStatus::Bought;
            done.skin = tf::GiftController::PUMPKIN_INDEX;
          } else {
            done.gems[gift.type == tf::GiftType::Ruby ? 1 : 0] += gift.amount;
          }
          allowed.push_back(done);
        }
        break;
      case Step::BuyLife:
        done.lives += 1;
        done.gems[1] -= tf::content::LifeOffer().price;
        allowed.push_back(done);
        break;
      case Step::BuySkin: {
        const int k = plan[c + 1].arg;
        done.items[static_cast<size_t>(k)] = ItemStatus::Bought;
        done.gems[0] -= tf::content::StoreItems()[static_cast<size_t>(k)].price;
        done.skin = k;
        allowed.push_back(done);
        break;
      }
      case Step::Spend:
        if (done.lives > 0) {
          done.lives -= 1;
          allowed.push_back(done);
        }
        break;
      case Step::Die:  // the death stores a new best with the run's gems
        done.best = std::max(done.best, r.maxScore);
        allowed.push_back(done);
        break;
      default: break;
    }
    // The run's gems are stored within a second: no lower than what was
    // held a second before the last state, no higher than a few more.
    const bool playing = plan[c].step == Step::Play || next == Step::Play || next == Step::Die;
    bool matched = false;
    for (const Model& a : allowed) matched = matched || SameAtOnce(after, a, !playing);
    if (!matched) return finding("the stored file does not agree with the state shown before the kill");
    if (playing) {
      f.duringPlay += killed;
      // From the last state before the run started (all of it stored at
      // once), then the last one a second old.
      size_t first = c;
      while (first > 0 && plan[first].step == Step::Play) --first;
      std::array<int, 2> floor = shown[first].gems;
      for (size_t i = first; i <= c; ++i) {
        if (shown[i].time <= last.time - 1.0 - 2 * FRAME) floor = shown[i].gems;
      }
      for (size_t g = 0; g < 2; ++g) {
        if (r.jewelsAmount[g] < floor[g]) return finding("gems lost: fewer than a second before the kill");
        if (r.jewelsAmount[g] > last.gems[g] + 3) return finding("gems stored that the run never showed");
        f.maxGemsBehind = std::max(f.maxGemsBehind, last.gems[g] - r.jewelsAmount[g]);
      }
      if (r.jewelsAmount[0] < last.gems[0] || r.jewelsAmount[1] < last.gems[1]) ++f.gemsPending;
    }
  }

  std::string game_;
  std::mt19937 random_;
  fs::path dir_, prefs_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: tilefall_killloop TILEFALL KILLS [SEED]\n";
    return 2;
  }
  const int kills = std::atoi(argv[2]);
  const unsigned seed = argc > 3 ? static_cast<unsigned>(std::strtoul(argv[3], nullptr, 10)) : 1;
  Loop loop(argv[1], seed);
  const auto start = Clock::now();
  const Figures f = loop.Run(kills);
  const double minutes = std::chrono::duration<double>(Clock::now() - start).count() / 60;
  std::printf(
      "killloop: %d kills (seed %u, %.1f min): %d before the first state, %d during play, %d during a write, %d with a "
      "run's gems not yet stored (at most %d behind), %d with a gem picked up while loading; %d runs to their end; %zu "
      "findings\n",
      f.kills, seed, minutes, f.beforeFirstState, f.duringPlay, f.midWrite, f.gemsPending, f.maxGemsBehind,
      f.gemAtStart, f.cleanEnds, f.findings.size());
  for (const std::string& finding : f.findings) std::printf("  %s\n", finding.c_str());
  return f.findings.empty() && f.kills >= kills ? 0 : 1;
}
