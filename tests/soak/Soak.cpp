// The soak: one seed of long play in one process, as the headless game runs
// it (the same session, driven by the automation script a few commands at a
// time): the bot plays runs short and long, lets go so that the cube dies
// (off the path's end or by a turn where there is none), continues with a
// life or restarts, and now and then visits the store, the settings and the
// daily gift on the menu. After every restart it reads the process's
// resident memory, the heap in use (with AddressSanitizer), the copies each
// pool holds, the channels' listener lists, the behaviours and the waiting
// routines; at the end it prints those figures at restart 100 and 1,000
// and says what grew.
//
//   tilefall_soak SEED HOURS
//
// Exit status 0 when nothing grew and the game ran to its end as asked,
// 1 otherwise (each finding on its own line), 2 for a usage error. With
// TILEFALL_SOAK_TRACE set it also prints the figures every 50 restarts and,
// with AddressSanitizer, the heap's largest holders at the end.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/Script.h"
#include "app/Session.h"
#include "app/State.h"
#include "backends/headless/HeadlessBackend.h"
#include "content/StoreItems.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/PlayerPrefs.h"
#include "foundation/Channels.h"
#include "foundation/GameData.h"
#include "foundation/ObjectPool.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TILEFALL_SOAK_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define TILEFALL_SOAK_ASAN 1
#endif
#ifdef TILEFALL_SOAK_ASAN
#include <sanitizer/allocator_interface.h>
#include <sanitizer/common_interface_defs.h>

// A small quarantine (freed memory held back to catch late uses): with the
// default of 256 MiB the resident memory rises for hours with the
// quarantine alone and says nothing of the game's own. ASAN_OPTIONS can
// still say otherwise. The name is the sanitizer's own hook.
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wreserved-identifier"
extern "C" const char* __asan_default_options() {
  return "quarantine_size_mb=4";
}
#pragma clang diagnostic pop
#endif

namespace {

namespace fs = std::filesystem;

constexpr double FRAME = 1.0 / 60;
// The restarts whose figures are compared, and how far resident memory may move between them.
constexpr int EARLY = 100;
constexpr int LATE = 1000;
constexpr double RSS_TOLERANCE = 0.10;

// What is measured after a restart.
struct Sample {
  int restart = 0;
  double time = 0;
  long rssKiB = 0;
  long heapKiB = -1;  // -1 without AddressSanitizer
  std::map<std::string, std::size_t> pools;
  std::map<std::string, std::size_t> out;  // of the pools' copies, those handed out
  std::vector<std::pair<std::string, std::size_t>> listeners;
  std::size_t behaviours = 0;
  int routines = 0;

  std::size_t PooledCopies() const {
    std::size_t n = 0;
    for (const auto& [name, count] : pools) n += count;
    return n;
  }
  std::size_t CopiesOut() const {
    std::size_t n = 0;
    for (const auto& [name, count] : out) n += count;
    return n;
  }
  std::size_t Listeners() const {
    std::size_t n = 0;
    for (const auto& [name, count] : listeners) n += count;
    return n;
  }
};

long ResidentKiB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return -1;
}

Sample Measure(int restart) {
  Sample s;
  s.restart = restart;
  tf::Engine& engine = tf::Engine::Current();
  s.time = engine.Time().time;
  s.rssKiB = ResidentKiB();
#ifdef TILEFALL_SOAK_ASAN
  s.heapKiB = static_cast<long>(__sanitizer_get_current_allocated_bytes() / 1024);
#endif
  s.pools = tf::ObjectPool::CopyCounts();
  s.out = tf::ObjectPool::CopiesOut();
  s.listeners = tf::ChannelListenerCounts();
  engine.ForEachBehaviour([&s](tf::Behaviour&) { ++s.behaviours; });
  s.routines = engine.Routines().PendingCount();
  return s;
}

// What the state shows that the soak decides by.
struct Shown {
  std::string player;
  std::vector<std::string> panels;
  int lives = 0;
  std::array<int, 2> gems{0, 0};
  bool canContinue = false;
  int deaths = 0;
};

Shown ReadState() {
  const auto j = nlohmann::json::parse(tf::app::StateJson());
  Shown s;
  s.player = j["playerState"];
  s.panels = j["panels"].get<std::vector<std::string>>();
  s.lives = j["lives"];
  s.gems = {j["gems"][0].get<int>(), j["gems"][1].get<int>()};
  s.canContinue = j["canContinue"];
  s.deaths = j["deaths"];
  return s;
}

std::string Seconds(double s) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", s);
  return text;
}

class Soak {
 public:
  Soak(unsigned seed, double hours) : seed_(seed), hours_(hours), random_(seed) {
    dir_ = fs::temp_directory_path() / ("tilefall-soak-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  ~Soak() { fs::remove_all(dir_); }
  Soak(const Soak&) = delete;
  Soak& operator=(const Soak&) = delete;

  int Run() {
    const fs::path prefs = dir_ / "prefs.json";
    // A player who has saved up lives and gems, so that deaths can be
    // continued and lives bought all through.
    tf::GameData saved;
    saved.lifeAmount = 100;
    saved.jewelsAmount = {2000, 1500};
    std::ofstream(prefs) << tf::PrefsToText({{"GameData", saved.ToJson()}, {"GameDataInitialized", 1}});

    tf::app::Options o;
    o.headless = true;
    o.seed = seed_;
    o.prefsPath = prefs.string();
    o.date = "2026-03-01T10:00:00";
    // Past its script the game runs on (with nothing to do) until this
    // limit: the soak gives it the next commands when the last are done.
    o.seconds = hours_ * 3600;
    tf::HeadlessBackend backend(FRAME);
    tf::app::HostServices host;
    host.backend = &backend;
    host.urlOpener = std::make_shared<tf::RecordingUrlOpener>();
    auto store = std::make_unique<tf::FilePrefs>(prefs.string());
    if (store->refusal() != tf::FilePrefs::Refusal::None) {
      findings_.push_back("the preference file is refused: " + store->refusalReason());
      Print();
      return 1;
    }
    host.prefs = std::move(store);
    tf::StringOut out, err;
    int status = 0;
    {
      tf::app::Session session(o, {}, std::move(host), out, err);
      session_ = &session;
      // The first run is a long one (past the top speed), so that the pools
      // are near the size that play needs before the first restart.
      Plan("autoplay on\nwait-until Alive 10\nwait 200\nautoplay off\nwait-until Dead 60\n", Next::Death);
      bool going = true;
      while (going) {
        if (session.Script().Finished()) going = Decide();
        if (going) going = session.Step();
      }
      time_ = tf::Engine::Current().Time().time;
#ifdef TILEFALL_SOAK_ASAN
      if (trace_) __sanitizer_print_memory_profile(90, 12);
#endif
      status = session.Finish();
      session_ = nullptr;
    }
    if (status != 0) findings_.push_back("the game ended with status " + std::to_string(status));
    if (!err.str().empty()) findings_.push_back("the game said: " + err.str());
    Check();
    Print();
    return findings_.empty() ? 0 : 1;
  }

 private:
  // What the soak looks for once the planned commands are done.
  enum class Next { Death, Restart, Continue };

  void Plan(const std::string& text, Next next) {
    tf::app::ScriptParse parsed = tf::app::ParseScript(text);
    if (parsed.error) {
      std::cerr << "soak: a bad script of its own: " << *parsed.error << "\n" << text;
      std::exit(2);
    }
    session_->Script().Append(std::move(parsed.commands));
    next_ = next;
  }

  double Uniform(double a, double b) {
    return std::uniform_real_distribution<double>(a, b)(random_);
  }
  int Between(int a, int b) {
    return std::uniform_int_distribution<int>(a, b)(random_);
  }

  // The next commands, from what the game shows; false to stop.
  bool Decide() {
    const Shown s = ReadState();
    switch (next_) {
      case Next::Death: {
        if (s.player != "Dead") return Finding("the player is " + s.player + " where a death was due");
        if (s.deaths != ++deaths_)
          return Finding(std::to_string(deaths_) + " deaths seen, the game counts " + std::to_string(s.deaths));
        // The restart panel is up by now: continue with a life, ask and
        // think better of it, or restart.
        const double r = Uniform(0, 1);
        const bool canSpend = s.canContinue && s.lives > 0;
        if (canSpend && r < 0.25) {
          Plan("wait 0.4\ncall RestartController.ContinueQuestion\nwait 0.3\ncall RestartController.Spend\nwait 0.2\n",
               Next::Continue);
        } else if (canSpend && r < 0.3) {
          Plan(
              "wait 0.4\ncall RestartController.ContinueQuestion\nwait 0.3\ncall RestartController.Cancel\nwait 0.3\n"
              "call RestartController.RestartGame\nwait 0.2\n",
              Next::Restart);
        } else {
          Plan("wait 0.4\ncall RestartController.RestartGame\nwait 0.2\n", Next::Restart);
        }
        livesBefore_ = s.lives;
        return true;
      }
      case Next::Restart:
      case Next::Continue: {
        const bool continued = next_ == Next::Continue;
        if (s.player != "Waiting")
          return Finding("the player is " + s.player + " after a " + (continued ? "continue" : "restart"));
        if (continued && (s.canContinue || s.lives != livesBefore_ - 1))
          return Finding("a continue that did not take a life");
        ++restarts_;
        continues_ += continued;
        Record(Measure(restarts_));
        PlanRun(s);
        return true;
      }
    }
    return false;
  }

  // A run from the menu, with a visit to one of its panels now and then.
  void PlanRun(const Shown& s) {
    std::string text;
    const bool menu = std::find(s.panels.begin(), s.panels.end(), "Menu") != s.panels.end();
    const double visit = menu ? Uniform(0, 1) : 1;
    if (visit < 0.03) {
      ++storeVisits_;
      text += "wait 0.3\nclick 270 78\nwait 0.7\n";
      if (s.gems[1] >= tf::content::LifeOffer().price) {
        text +=
            "call StoreController.ChangeJewel 1\ncall StoreController.BuyLife\nwait 0.3\ncall "
            "StoreController.BuyYes\nwait 0.3\n";
      }
      text += "call StoreController.ChangeJewel 0\nwait 0.2\n";
      const int browse = Between(1, 4);
      for (int i = 0; i < browse; ++i) text += "call HorizontalSelector.ForwardClick\nwait 0.2\n";
      for (int i = 0; i < browse; ++i) text += "call HorizontalSelector.PreviousClick\nwait 0.2\n";
      text += "click 270 100\nwait 0.7\n";
    } else if (visit < 0.05) {
      ++settingsVisits_;
      static const int rows[3] = {670, 580, 490};
      text += "wait 0.3\nclick 110 78\nwait 0.7\nclick 400 " + std::to_string(rows[Between(0, 2)]) + "\nwait 0.1\n";
      text += "call GeneralSettingsPanel.SetLanguageIndex " + std::to_string(Between(0, 1)) + "\nwait 0.1\n";
      text += "click 270 100\nwait 0.7\n";
    } else if (visit < 0.065) {
      // The next day's gift.
      ++giftVisits_;
      ++days_;
      using namespace std::chrono;
      const year_month_day next{sys_days{2026y / March / 1} + days{days_}};
      char date[48];
      std::snprintf(date, sizeof date, "date %04d-%02u-%02uT10:00:00\n", static_cast<int>(next.year()),
                    static_cast<unsigned>(next.month()), static_cast<unsigned>(next.day()));
      text += std::string("wait 0.3\n") + date +
              "wait 0.1\nclick 270 140\nwait 0.7\nclick 270 310\nwait 0.3\nclick 270 100\nwait 0.7\n";
    }
    // The bot plays mostly briefly, now and then for long; then lets go,
    // and the cube runs off the path's end or turns where there is none.
    ++runs_;
    text += "autoplay on\nwait-until Alive 10\n";
    const double r = Uniform(0, 1);
    const double play = r < 0.85    ? Uniform(0, 0.6)
                        : r < 0.985 ? Uniform(0.6, 3)
                        : r < 0.997 ? Uniform(3, 15)
                                    : Uniform(30, 120);
    if (play >= FRAME) text += "wait " + Seconds(play) + "\n";
    if (Uniform(0, 1) < 0.02) {
      ++pauses_;
      text += "pause\nwait 0.2\nresume\n";
    }
    text += "autoplay off\n";
    if (Uniform(0, 1) < 0.75) text += "tap\n";
    text += "wait-until Dead 60\n";
    Plan(text, Next::Death);
  }

  bool Finding(const std::string& what) {
    findings_.push_back(what + " (restart " + std::to_string(restarts_) + ", " + tf::app::StateJson() + ")");
    return false;
  }

  // Keeps the restarts compared and the most seen up to the early one.
  void Record(const Sample& s) {
    if (s.restart <= EARLY) {
      for (const auto& [pool, count] : s.pools) mostPooled_[pool] = std::max(mostPooled_[pool], count);
      for (const auto& [pool, count] : s.out) mostOut_[pool] = std::max(mostOut_[pool], count);
      for (const auto& [channel, count] : s.listeners)
        mostListeners_[channel] = std::max(mostListeners_[channel], count);
      mostBehaviours_ = std::max(mostBehaviours_, s.behaviours);
      mostRoutines_ = std::max(mostRoutines_, s.routines);
    }
    if (trace_ && s.restart % 50 == 0) {
      std::fprintf(stderr, "restart %d t=%.0f rss=%ld heap=%ld pools=%zu listeners=%zu behaviours=%zu routines=%d\n",
                   s.restart, s.time, s.rssKiB, s.heapKiB, s.PooledCopies(), s.Listeners(), s.behaviours, s.routines);
    }
    if (s.restart == EARLY) early_ = s;
    if (s.restart <= LATE) late_ = s;  // the last one if the run ends before
    last_ = s;
  }

  // Against the most seen up to the early restart. A pool holds as many
  // copies as play has needed at once so far, and random play can set a new
  // peak later (a stretch dense with spikes, a burst of gems), each new copy
  // with its behaviours and listeners. What leaks is a copy that never comes
  // back: right after a restart (which takes back the copies of the path and
  // its effects) the copies still out must be no more than by restart 100.
  // A count may be 10 % above the most by then (at least 2), a pool's copies
  // twice as many (at least 4 more), before it counts as growing; what grows
  // with the restarts is past that many times over by restart 1,000. (The
  // restart tests check the exact counts, on a path that is the same every run.)
  static std::size_t Allowed(std::size_t most) {
    return most + std::max<std::size_t>(2, (most + 9) / 10);
  }
  static std::size_t AllowedCopies(std::size_t most) {
    return most + std::max<std::size_t>(4, most);
  }
  void CheckAgainstEarly(const Sample& s, const std::string& when) {
    const std::string upTo = " up to restart " + std::to_string(EARLY);
    for (const auto& [pool, count] : s.out) {
      const std::size_t most = mostOut_.count(pool) ? mostOut_.at(pool) : 0;
      if (count > Allowed(most)) {
        findings_.push_back(pool + " has " + std::to_string(count) + " copies out " + when + ", at most " +
                            std::to_string(most) + upTo);
      }
    }
    for (const auto& [pool, count] : s.pools) {
      const std::size_t most = mostPooled_.count(pool) ? mostPooled_.at(pool) : 0;
      if (count > AllowedCopies(most)) {
        findings_.push_back(pool + " holds " + std::to_string(count) + " copies " + when + ", at most " +
                            std::to_string(most) + upTo);
      }
    }
    for (const auto& [channel, count] : s.listeners) {
      const std::size_t most = mostListeners_[channel];
      if (count > Allowed(most)) {
        findings_.push_back(channel + " lists " + std::to_string(count) + " listeners " + when + ", at most " +
                            std::to_string(most) + upTo);
      }
    }
    if (s.behaviours > Allowed(mostBehaviours_)) {
      findings_.push_back(std::to_string(s.behaviours) + " behaviours " + when + ", at most " +
                          std::to_string(mostBehaviours_) + upTo);
    }
    const std::size_t routines = static_cast<std::size_t>(s.routines);
    if (routines > Allowed(static_cast<std::size_t>(mostRoutines_))) {
      findings_.push_back(std::to_string(s.routines) + " routines waiting " + when + ", at most " +
                          std::to_string(mostRoutines_) + upTo);
    }
  }

  void Check() {
    if (restarts_ <= EARLY) {
      findings_.push_back("only " + std::to_string(restarts_) + " restarts: nothing to compare");
      return;
    }
    if (hours_ >= 1 && restarts_ < LATE)
      findings_.push_back("only " + std::to_string(restarts_) + " restarts in " + Seconds(hours_) + " h");
    const std::string at = "at restart " + std::to_string(late_.restart);
    auto within = [](long early, long late) {
      return late <= early * (1 + RSS_TOLERANCE) && late >= early * (1 - RSS_TOLERANCE);
    };
    if (!within(early_.rssKiB, late_.rssKiB)) {
      findings_.push_back("resident memory " + std::to_string(late_.rssKiB) + " KiB " + at + ", " +
                          std::to_string(early_.rssKiB) + " KiB at restart " + std::to_string(EARLY));
    }
    if (early_.heapKiB >= 0 && !within(early_.heapKiB, late_.heapKiB)) {
      findings_.push_back("heap in use " + std::to_string(late_.heapKiB) + " KiB " + at + ", " +
                          std::to_string(early_.heapKiB) + " KiB at restart " + std::to_string(EARLY));
    }
    CheckAgainstEarly(late_, at);
    CheckAgainstEarly(last_, "at the last restart");
  }

  void Print() const {
    std::printf(
        "soak seed=%u hours=%.3f restarts=%d continues=%d runs=%d deaths=%d store=%d settings=%d gifts=%d pauses=%d "
        "rss%d=%ld rss%d=%ld rssLast=%ld heap%d=%ld heap%d=%ld heapLast=%ld pools%d=%zu pools%d=%zu poolsLast=%zu "
        "out%d=%zu out%d=%zu outLast=%zu listeners%d=%zu listeners%d=%zu listenersLast=%zu behaviours%d=%zu "
        "behaviours%d=%zu behavioursLast=%zu "
        "lateRestart=%d findings=%zu\n",
        seed_, time_ / 3600, restarts_, continues_, runs_, deaths_, storeVisits_, settingsVisits_, giftVisits_, pauses_,
        EARLY, early_.rssKiB, LATE, late_.rssKiB, last_.rssKiB, EARLY, early_.heapKiB, LATE, late_.heapKiB,
        last_.heapKiB, EARLY, early_.PooledCopies(), LATE, late_.PooledCopies(), last_.PooledCopies(), EARLY,
        early_.CopiesOut(), LATE, late_.CopiesOut(), last_.CopiesOut(), EARLY, early_.Listeners(), LATE,
        late_.Listeners(), last_.Listeners(), EARLY, early_.behaviours, LATE, late_.behaviours, last_.behaviours,
        late_.restart, findings_.size());
    for (const std::string& f : findings_) std::printf("  finding: %s\n", f.c_str());
    std::fflush(stdout);
  }

  unsigned seed_;
  double hours_;
  std::mt19937 random_;
  bool trace_ = std::getenv("TILEFALL_SOAK_TRACE") != nullptr;
  fs::path dir_;
  tf::app::Session* session_ = nullptr;
  Next next_ = Next::Death;
  int restarts_ = 0, continues_ = 0, runs_ = 0, deaths_ = 0, storeVisits_ = 0, settingsVisits_ = 0, giftVisits_ = 0,
      pauses_ = 0, days_ = 0, livesBefore_ = 0;
  double time_ = 0;
  Sample early_, late_, last_;
  std::map<std::string, std::size_t> mostPooled_, mostOut_, mostListeners_;
  std::size_t mostBehaviours_ = 0;
  int mostRoutines_ = 0;
  std::vector<std::string> findings_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: tilefall_soak SEED HOURS\n";
    return 2;
  }
  char* end = nullptr;
  const unsigned long seed = std::strtoul(argv[1], &end, 10);
  if (*end != '\0' || end == argv[1]) {
    std::cerr << "tilefall_soak: the seed is a whole number: " << argv[1] << "\n";
    return 2;
  }
  const double hours = std::strtod(argv[2], &end);
  if (*end != '\0' || !(hours > 0 && hours <= 100)) {
    std::cerr << "tilefall_soak: the hours are above 0, at most 100: " << argv[2] << "\n";
    return 2;
  }
  Soak soak(static_cast<unsigned>(seed), hours);
  return soak.Run();
}
