#pragma once
// The computation of a sweep: the points of a SweepPoints grid computed in chunks on N
// threads, every computed point handed to a sink. The command line's writers (rows of CSV,
// JSON or a table, written in order) and the Python module's arrays (filled in place) are
// two sinks of the one computation.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "engine/SweepPoints.h"
#include "model/CaseRecord.h"
#include "model/RunTimeError.h"

namespace velox {

// One computed point as a sink sees it, valid for the call it is handed to.
struct SweepPoint {
  std::int64_t index = 0;               // 0 to count - 1, the first axis outermost
  const double* axisValues = nullptr;   // the inputs of the axes as the design took them
  const CaseRecord* rec = nullptr;      // the computed design (its results only without error)
  const RunTimeError* error = nullptr;  // the error of a design that failed, or null
  // The stages along the real-gas path, for a sweep with a real-gas model and a design that
  // did not fail; null otherwise.
  const RealGasDesign* realGas = nullptr;
};

// What receives the chunks of a sweep. The chunks of the grid are numbered in the order of
// their points; each is computed whole by one thread into a slot (0 to slots - 1) that holds
// it until Chunk has taken it: a slot is never written by two threads at once, and Chunk(s)
// returns before slot s is filled again.
class SweepChunks {
 public:
  virtual ~SweepChunks() = default;
  // Before any point, on the calling thread: the threads that compute (those that could be
  // started: at least 1, perhaps fewer than `asked`) and the slots of the chunks.
  virtual void Start(int threads, int asked, int slots) {
    (void)threads;
    (void)asked;
    (void)slots;
  }
  // Chunk [first, first + count), complete in slot `slot`, on the calling thread, chunks in
  // order. False ends the sweep after it (an output that can no longer be written).
  virtual bool Chunk(int slot, std::int64_t first, std::int64_t count) = 0;
  // Asked on the calling thread after each chunk but the last; true ends the sweep there.
  virtual bool Cancelled() { return false; }
};

// What receives the points of a design sweep, chunk by chunk.
class SweepSink : public SweepChunks {
 public:
  // A point of the chunk in slot `slot`, on the thread computing that chunk, in the order of
  // the chunk's points.
  virtual void Point(int slot, const SweepPoint& point) = 0;
};

// Any grid a sweep computes in chunks (the design's points, a map's operating points): each
// thread of the run has a worker of its own, which computes whole chunks into their slots
// and hands their points to its own sink.
class SweepWork {
 public:
  class Worker {
   public:
    virtual ~Worker() = default;
    // Points [first, end), into slot `slot`.
    virtual void Compute(std::int64_t first, std::int64_t end, int slot) = 0;
  };
  virtual ~SweepWork() = default;
  virtual std::int64_t count() const = 0;
  // A worker for one thread; called on that thread.
  virtual std::unique_ptr<Worker> NewWorker() const = 0;
};

// Starts a thread running `work`; throws std::system_error when it cannot (the thread limit
// of the user, no memory for its stack).
using ThreadStart = std::function<std::thread(std::function<void()>)>;

struct SweepRunOptions {
  int jobs = 1;  // the threads asked for; at most one per chunk is started
  // How threads are started; empty: std::thread.
  ThreadStart start;
};

struct SweepRunOutcome {
  std::int64_t done = 0;   // the points of the chunks taken by Chunk
  int threads = 1;         // the threads that computed
  int asked = 1;           // the threads asked for (jobs, at most one per chunk)
  bool cancelled = false;  // ended by Cancelled before the last chunk
  bool ended = false;      // ended by a Chunk that returned false
};

// The points a chunk holds.
inline constexpr std::int64_t kSweepChunkPoints = 256;

// Computes every point of `points` into `sink`. The threads that cannot be started are done
// without: the sweep runs on those that could (on the calling thread alone if none could).
// With one thread the calling thread computes the points itself. An exception thrown by the
// sink or by a point (std::bad_alloc) stops every thread and is rethrown here once they have
// all ended.
SweepRunOutcome RunSweepPoints(const SweepPoints& points, SweepSink& sink,
                               const SweepRunOptions& options);

// Computes every point of `work`, the chunks delivered to `sink` as RunSweepPoints does.
SweepRunOutcome RunSweepWork(const SweepWork& work, SweepChunks& sink,
                             const SweepRunOptions& options);

// The cores this process may run on (its affinity); at least 1.
int UsableCores();

// The bytes this process could still allocate: the least of the system's available memory
// (MemAvailable) and what the address-space and data limits leave it; nullopt when none of
// them can be read.
std::optional<std::uint64_t> AvailableMemory();

}  // namespace velox
