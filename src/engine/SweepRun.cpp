#include "engine/SweepRun.h"

#include <sched.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <fstream>
#include <mutex>
#include <new>
#include <string>
#include <system_error>
#include <vector>

namespace velox {
namespace {

// The points of a design sweep as a sweep's work: each worker its own working record (and,
// along a real-gas path, its own real-gas results, their storage kept from point to point).
class DesignWork final : public SweepWork {
 public:
  DesignWork(const SweepPoints& points, SweepSink& sink) : points_(points), sink_(sink) {}
  std::int64_t count() const override { return points_.count(); }
  std::unique_ptr<Worker> NewWorker() const override {
    return std::make_unique<DesignWorker>(points_, sink_);
  }

 private:
  class DesignWorker final : public Worker {
   public:
    DesignWorker(const SweepPoints& points, SweepSink& sink) : points_(points), sink_(sink) {}
    void Compute(std::int64_t first, std::int64_t end, int slot) override {
      double values[2] = {0, 0};
      SweepPoint point;
      point.axisValues = values;
      point.rec = &rec_;
      RealGasDesign* rg = points_.realGas() != nullptr ? &realGas_ : nullptr;
      for (std::int64_t p = first; p < end; ++p) {
        const std::optional<RunTimeError> e = points_.Compute(p, rec_, values, rg);
        point.index = p;
        point.error = e ? &*e : nullptr;
        point.realGas = e ? nullptr : rg;
        sink_.Point(slot, point);
      }
    }

   private:
    const SweepPoints& points_;
    SweepSink& sink_;
    CaseRecord rec_;
    RealGasDesign realGas_;
  };
  const SweepPoints& points_;
  SweepSink& sink_;
};

std::int64_t ChunkEnd(const SweepWork& work, std::int64_t c) {
  return std::min(work.count(), (c + 1) * kSweepChunkPoints);
}

// The whole sweep on the calling thread.
void RunAlone(const SweepWork& work, SweepChunks& sink, std::int64_t chunks,
              SweepRunOutcome& outcome) {
  const std::unique_ptr<SweepWork::Worker> worker = work.NewWorker();
  for (std::int64_t c = 0; c < chunks; ++c) {
    outcome.done = ChunkEnd(work, c);
    worker->Compute(c * kSweepChunkPoints, outcome.done, 0);
    if (!sink.Chunk(0, c * kSweepChunkPoints, outcome.done - c * kSweepChunkPoints)) {
      outcome.ended = c + 1 < chunks;
      return;
    }
    if (c + 1 < chunks && sink.Cancelled()) {
      outcome.cancelled = true;
      return;
    }
  }
}

// The threads take chunks in order and put each in its slot of a ring; the calling thread
// hands them to the sink in order and frees each slot for the chunk `slots` further on, so
// that no thread runs more than the ring ahead of the sink.
class Pool {
 public:
  Pool(const SweepWork& work, SweepChunks& sink, std::int64_t chunks, int asked)
      : work_(work),
        sink_(sink),
        chunks_(chunks),
        slots_(2 * asked + 2),
        ring_(static_cast<std::size_t>(slots_)) {
    for (int s = 0; s < slots_; ++s) ring_[static_cast<std::size_t>(s)].free = s;
  }
  Pool(const Pool&) = delete;
  Pool& operator=(const Pool&) = delete;
  ~Pool() { Join(); }

  // Starts up to `asked` threads, which wait for Run; returns how many started with memory
  // to work in.
  int Start(int asked, const ThreadStart& start) {
    threads_.reserve(static_cast<std::size_t>(asked));
    for (int t = 0; t < asked; ++t) {
      try {
        threads_.push_back(start ? start([this] { Work(); }) : std::thread([this] { Work(); }));
      } catch (const std::system_error&) {
        break;
      } catch (const std::bad_alloc&) {
        break;
      }
    }
    const auto launched = static_cast<int>(threads_.size());
    for (int r = reported_.load(); r < launched; r = reported_.load()) reported_.wait(r);
    return working_.load();
  }
  int slots() const { return slots_; }

  // Lets the threads go and hands the chunks to the sink as they are done; rethrows the
  // first exception of a thread or of the sink once every thread has ended.
  void Run(SweepRunOutcome& outcome) {
    go_.store(true);
    go_.notify_all();
    try {
      Deliver(outcome);
    } catch (...) {
      Fail(std::current_exception());
    }
    Join();
    if (failure_) std::rethrow_exception(failure_);
  }

  // Ends the threads (before Run: without a point computed).
  void Join() {
    Release();
    for (std::thread& t : threads_) t.join();
    threads_.clear();
  }

 private:
  static constexpr std::int64_t kReleased = -2;
  // About what a chunk's rows take.
  static constexpr std::size_t kProbeBytes = 64 * 1024;

  struct Slot {
    std::atomic<std::int64_t> ready{-1};  // the chunk the slot holds, once it is complete
    std::atomic<std::int64_t> free{0};    // the chunk that may be put in it next
  };

  void Deliver(SweepRunOutcome& outcome) {
    for (std::int64_t c = 0; c < chunks_; ++c) {
      const int s = static_cast<int>(c % slots_);
      Slot& slot = ring_[static_cast<std::size_t>(s)];
      for (std::int64_t r = slot.ready.load(); r != c; r = slot.ready.load()) {
        if (failed_.load()) return;
        slot.ready.wait(r);
      }
      outcome.done = ChunkEnd(work_, c);
      if (!sink_.Chunk(s, c * kSweepChunkPoints, outcome.done - c * kSweepChunkPoints)) {
        outcome.ended = c + 1 < chunks_;
        return;
      }
      if (c + 1 < chunks_ && sink_.Cancelled()) {
        outcome.cancelled = true;
        return;
      }
      slot.free.store(c + slots_);
      slot.free.notify_all();
    }
  }

  void Work() {
    // The first allocation of a thread makes its heap, which can fail where memory is short
    // (an address-space limit): such a thread takes no chunk.
    bool works = true;
    try {
      ::operator delete(::operator new(kProbeBytes));
    } catch (const std::bad_alloc&) {
      works = false;
    }
    if (works) working_.fetch_add(1);
    reported_.fetch_add(1);
    reported_.notify_all();
    if (!works) return;
    go_.wait(false);
    try {
      const std::unique_ptr<SweepWork::Worker> worker = work_.NewWorker();
      for (std::int64_t c; !quit_.load() && (c = next_.fetch_add(1)) < chunks_;) {
        const int s = static_cast<int>(c % slots_);
        Slot& slot = ring_[static_cast<std::size_t>(s)];
        for (std::int64_t f = slot.free.load(); f != c; f = slot.free.load()) {
          if (quit_.load()) return;
          slot.free.wait(f);
        }
        worker->Compute(c * kSweepChunkPoints, ChunkEnd(work_, c), s);
        slot.ready.store(c);
        slot.ready.notify_all();
      }
    } catch (...) {
      Fail(std::current_exception());
    }
  }

  // Keeps the first exception and wakes every thread that waits.
  void Fail(std::exception_ptr e) {
    {
      const std::lock_guard<std::mutex> lock(failureLock_);
      if (!failure_) failure_ = e;
    }
    failed_.store(true);
    Release();
  }

  void Release() {
    quit_.store(true);
    go_.store(true);
    go_.notify_all();
    for (Slot& slot : ring_) {
      slot.free.store(kReleased);
      slot.free.notify_all();
      if (failed_.load()) {
        slot.ready.store(kReleased);
        slot.ready.notify_all();
      }
    }
  }

  const SweepWork& work_;
  SweepChunks& sink_;
  const std::int64_t chunks_;
  const int slots_;
  std::vector<Slot> ring_;
  std::vector<std::thread> threads_;
  std::atomic<std::int64_t> next_{0};
  std::atomic<int> reported_{0}, working_{0};  // threads that have tried their heap; that have one
  std::atomic<bool> go_{false}, quit_{false}, failed_{false};
  std::mutex failureLock_;
  std::exception_ptr failure_;
};

// A number of bytes from a line "Name:   123 kB" of a /proc file.
std::optional<std::uint64_t> ProcKilobytes(const char* file, const std::string& name) {
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    if (line.compare(0, name.size(), name) != 0 || line.size() <= name.size() ||
        line[name.size()] != ':') {
      continue;
    }
    try {
      return static_cast<std::uint64_t>(std::stoull(line.substr(name.size() + 1))) * 1024;
    } catch (const std::exception&) {
      return std::nullopt;
    }
  }
  return std::nullopt;
}

// What the limit `resource` leaves beside the `used` bytes; nullopt without a limit.
std::optional<std::uint64_t> LimitLeft(int resource, std::optional<std::uint64_t> used) {
  struct rlimit limit {};
  if (::getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return std::nullopt;
  const auto cap = static_cast<std::uint64_t>(limit.rlim_cur);
  const std::uint64_t now = used.value_or(0);
  return cap > now ? cap - now : 0;
}

}  // namespace

SweepRunOutcome RunSweepPoints(const SweepPoints& points, SweepSink& sink,
                               const SweepRunOptions& options) {
  const DesignWork work(points, sink);
  return RunSweepWork(work, sink, options);
}

SweepRunOutcome RunSweepWork(const SweepWork& work, SweepChunks& sink,
                             const SweepRunOptions& options) {
  const std::int64_t chunks = (work.count() + kSweepChunkPoints - 1) / kSweepChunkPoints;
  SweepRunOutcome outcome;
  outcome.asked = static_cast<int>(
      std::max<std::int64_t>(1, std::min<std::int64_t>(std::max(options.jobs, 1), chunks)));
  if (outcome.asked > 1) {
    Pool pool(work, sink, chunks, outcome.asked);
    outcome.threads = pool.Start(outcome.asked, options.start);
    if (outcome.threads > 0) {
      try {
        sink.Start(outcome.threads, outcome.asked, pool.slots());
      } catch (...) {
        pool.Join();
        throw;
      }
      pool.Run(outcome);
      return outcome;
    }
  }
  outcome.threads = 1;
  sink.Start(1, outcome.asked, 1);
  RunAlone(work, sink, chunks, outcome);
  return outcome;
}

int UsableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (::sched_getaffinity(0, sizeof set, &set) != 0) return 1;
  return std::max(1, CPU_COUNT(&set));
}

std::optional<std::uint64_t> AvailableMemory() {
  std::optional<std::uint64_t> least = ProcKilobytes("/proc/meminfo", "MemAvailable");
  const auto lower = [&least](std::optional<std::uint64_t> v) {
    if (v && (!least || *v < *least)) least = v;
  };
  lower(LimitLeft(RLIMIT_AS, ProcKilobytes("/proc/self/status", "VmSize")));
  lower(LimitLeft(RLIMIT_DATA, ProcKilobytes("/proc/self/status", "VmData")));
  return least;
}

}  // namespace velox
