// The computation of a sweep on N threads: every point once, the chunks in order, the same
// values whatever the threads; threads that cannot be started are done without; a failure
// on any thread, a cancel or an output that fails end the sweep without a hang.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <fstream>
#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "engine/InputRules.h"
#include "engine/SweepRun.h"
#include "support/WorkedCases.h"

namespace velox {
namespace {

// SweepPoints holds the case and the axes it is given: these stay.
const CaseRecord& Base() {
  static const CaseRecord rec = [] {
    CaseRecord r = testkit::WorkedDesignCase();
    r.inletTempF = r.interstageTempF = 60;
    return r;
  }();
  return rec;
}

// 1000 outlet pressures up to past what five stages reach (the last points fail) by three
// inlet temperatures: 12 chunks, the last one short.
const std::vector<SweepAxis>& Grid() {
  static const std::vector<SweepAxis> axes = {
      SweepAxisOf({.name = "outletPressure", .from = 100, .to = 9990, .step = 9.99, .decimals = 2},
                  UnitSystem::kUs),
      SweepAxisOf({.name = "inletTempF", .from = 0, .to = 100, .step = 50, .decimals = 0},
                  UnitSystem::kUs)};
  return axes;
}

// Keeps each point's head (NaN for a failed design) by index, and checks what the
// computation promises a sink: Start before any point, a slot's points on one chunk, the
// chunks in order and whole.
class Recorder : public SweepSink {
 public:
  explicit Recorder(std::int64_t points) : heads(static_cast<std::size_t>(points), -1) {}
  void Start(int t, int a, int s) override {
    ++starts;
    threads = t;
    asked = a;
    slots.assign(static_cast<std::size_t>(s), Slot{});
  }
  void Point(int slot, const SweepPoint& p) override {
    if (starts != 1 || slot < 0 || slot >= static_cast<int>(slots.size())) {
      bad = true;
      return;
    }
    Slot& s = slots[static_cast<std::size_t>(slot)];
    if (s.count == 0) s.first = p.index;
    if (p.index != s.first + s.count) bad = true;
    ++s.count;
    double& h = heads[static_cast<std::size_t>(p.index)];
    if (h != -1) bad = true;  // a point computed twice
    h = p.error != nullptr ? std::nan("") : p.rec->totalHead;
    if (onPoint) onPoint(p);
  }
  bool Chunk(int slot, std::int64_t first, std::int64_t count) override {
    Slot& s = slots[static_cast<std::size_t>(slot)];
    if (first != delivered || s.first != first || s.count != count) bad = true;
    delivered = first + count;
    s = Slot{};
    ++chunks;
    return chunks != endAfter;
  }
  bool Cancelled() override { return chunks == cancelAfter; }

  struct Slot {
    std::int64_t first = 0, count = 0;
  };
  std::vector<double> heads;
  std::vector<Slot> slots;
  int starts = 0, threads = 0, asked = 0;
  std::int64_t delivered = 0, chunks = 0, endAfter = -1, cancelAfter = -1;
  std::atomic<bool> bad{false};
  std::function<void(const SweepPoint&)> onPoint;
};

// Starts `limit` threads, then fails as the system does at its thread limit.
ThreadStart StartAtMost(int limit) {
  auto started = std::make_shared<std::atomic<int>>(0);
  return [started, limit](std::function<void()> work) {
    if (started->fetch_add(1) >= limit) {
      throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    }
    return std::thread(std::move(work));
  };
}

std::vector<double> HeadsAlone() {
  const SweepPoints points(Base(), Grid(), ApplyProcessDefaults, UnitSystem::kUs);
  Recorder r(points.count());
  RunSweepPoints(points, r, {});
  return r.heads;
}

bool SameHeads(const std::vector<double>& a, const std::vector<double>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!(a[i] == b[i] || (std::isnan(a[i]) && std::isnan(b[i])))) return false;
  }
  return true;
}

TEST(SweepComputation, EveryPointOnceInOrderWhateverTheThreadsThatStart) {
  const std::vector<double> alone = HeadsAlone();
  ASSERT_TRUE(std::isnan(alone.back()));
  ASSERT_FALSE(std::isnan(alone.front()));
  struct Case {
    int jobs;
    int startable;  // -1: as many as asked
    int threads;    // that compute
    int asked;
  } cases[] = {
      {1, -1, 1, 1}, {4, -1, 4, 4}, {7, -1, 7, 7}, {40, -1, 12, 12},  // one per chunk at most
      {8, 3, 3, 8},  {8, 1, 1, 8},  {8, 0, 1, 8},  // none started: the calling thread alone
  };
  const SweepPoints points(Base(), Grid(), ApplyProcessDefaults, UnitSystem::kUs);
  for (const Case& c : cases) {
    Recorder r(points.count());
    SweepRunOptions options;
    options.jobs = c.jobs;
    if (c.startable >= 0) options.start = StartAtMost(c.startable);
    const SweepRunOutcome o = RunSweepPoints(points, r, options);
    EXPECT_FALSE(r.bad) << "jobs " << c.jobs;
    EXPECT_EQ(r.starts, 1);
    EXPECT_EQ(o.threads, c.threads) << "jobs " << c.jobs;
    EXPECT_EQ(o.asked, c.asked) << "jobs " << c.jobs;
    EXPECT_EQ(r.threads, c.threads);
    EXPECT_EQ(r.asked, c.asked);
    EXPECT_EQ(o.done, points.count());
    EXPECT_EQ(r.delivered, points.count());
    EXPECT_FALSE(o.cancelled || o.ended);
    EXPECT_TRUE(SameHeads(r.heads, alone)) << "jobs " << c.jobs;
  }
}

// A cancel or a failed output ends the sweep after the chunks taken so far; a memory failure
// on any thread, or in the sink on the calling thread, comes out of the call once every
// thread has ended.
TEST(SweepComputation, EndsEarlyWithoutAHang) {
  const SweepPoints points(Base(), Grid(), ApplyProcessDefaults, UnitSystem::kUs);
  for (const int jobs : {1, 4}) {
    {
      Recorder r(points.count());
      r.cancelAfter = 3;
      SweepRunOptions options;
      options.jobs = jobs;
      const SweepRunOutcome o = RunSweepPoints(points, r, options);
      EXPECT_TRUE(o.cancelled);
      EXPECT_FALSE(o.ended);
      EXPECT_EQ(o.done, 3 * kSweepChunkPoints);
      EXPECT_EQ(r.chunks, 3);
    }
    {
      Recorder r(points.count());
      r.endAfter = 5;
      SweepRunOptions options;
      options.jobs = jobs;
      const SweepRunOutcome o = RunSweepPoints(points, r, options);
      EXPECT_TRUE(o.ended);
      EXPECT_FALSE(o.cancelled);
      EXPECT_EQ(o.done, 5 * kSweepChunkPoints);
      EXPECT_EQ(r.chunks, 5);
    }
    for (const std::int64_t at : {std::int64_t{0}, std::int64_t{1000}, points.count() - 1}) {
      Recorder r(points.count());
      r.onPoint = [at](const SweepPoint& p) {
        if (p.index == at) throw std::bad_alloc();
      };
      SweepRunOptions options;
      options.jobs = jobs;
      EXPECT_THROW(RunSweepPoints(points, r, options), std::bad_alloc) << jobs << " " << at;
      EXPECT_LE(r.delivered, at);
    }
  }
  // The sink's own failure on the calling thread.
  struct FailingChunk : Recorder {
    using Recorder::Recorder;
    bool Chunk(int, std::int64_t, std::int64_t) override { throw std::bad_alloc(); }
  };
  FailingChunk r(points.count());
  SweepRunOptions options;
  options.jobs = 4;
  EXPECT_THROW(RunSweepPoints(points, r, options), std::bad_alloc);
}

// Under an address-space limit what is left of it is what can be had.
TEST(SweepComputation, AvailableMemoryIsWhatTheAddressSpaceLimitLeaves) {
  struct rlimit old {};
  ASSERT_EQ(::getrlimit(RLIMIT_AS, &old), 0);
  const std::optional<std::uint64_t> unlimited = AvailableMemory();
  ASSERT_TRUE(unlimited.has_value());
  std::uint64_t used = 0;
  {
    std::ifstream statm("/proc/self/statm");
    statm >> used;
    used *= static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
  }
  constexpr std::uint64_t kRoom = 200u << 20;
  struct rlimit tight = old;
  tight.rlim_cur = used + kRoom;
  ASSERT_EQ(::setrlimit(RLIMIT_AS, &tight), 0);
  const std::optional<std::uint64_t> limited = AvailableMemory();
  ASSERT_EQ(::setrlimit(RLIMIT_AS, &old), 0);
  ASSERT_TRUE(limited.has_value());
  EXPECT_LE(*limited, kRoom);
  EXPECT_GT(*limited, kRoom / 2);
  EXPECT_GT(*unlimited, kRoom);
}

}  // namespace
}  // namespace velox
