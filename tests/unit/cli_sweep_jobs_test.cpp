// The sweep on several threads: the same bytes as on one, in every form; a stop ends it
// after whole rows; the progress line.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <new>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "cli/InputText.h"
#include "cli/Sweep.h"
#include "engine/InputRules.h"
#include "support/WorkedCases.h"

namespace velox::cli {
namespace {

CaseRecord Base() {
  CaseRecord rec = testkit::WorkedDesignCase();
  rec.inletTempF = rec.interstageTempF = 60;
  return rec;
}

// 1000 outlet pressures up to past what five stages reach (the last points fail) by
// three inlet temperatures: many chunks, failing rows among them.
std::vector<SweepAxis> Grid() {
  return {ParseSweepAxis("outletPressure=100:9990:9.99"), ParseSweepAxis("inletTempF=0:100:50")};
}

std::int64_t GridPoints() {
  return Grid()[0].count * Grid()[1].count;
}

std::string Sweep(Format format, int jobs, SweepOutcome* outcome = nullptr,
                  const std::atomic<bool>* stop = nullptr) {
  std::ostringstream out;
  SweepOptions options;
  options.run.jobs = jobs;
  options.stop = stop;
  const SweepOutcome o = RunSweep(Base(), Grid(), ApplyProcessDefaults, format, out, options);
  if (outcome != nullptr) *outcome = o;
  return out.str();
}

TEST(SweepJobs, EveryNumberOfJobsWritesTheBytesOfOne) {
  for (const Format format : {Format::kCsv, Format::kJson, Format::kTable}) {
    SweepOutcome one;
    const std::string alone = Sweep(format, 1, &one);
    ASSERT_GT(GridPoints(), 2000);
    EXPECT_EQ(one.written, GridPoints());
    EXPECT_GT(one.failed, 0);
    EXPECT_LT(one.failed, GridPoints());
    for (const int jobs : {2, 4, 7, 16}) {
      SweepOutcome many;
      EXPECT_EQ(Sweep(format, jobs, &many), alone) << "jobs " << jobs;
      EXPECT_EQ(many.failed, one.failed);
      EXPECT_EQ(many.written, one.written);
      EXPECT_FALSE(many.stopped);
    }
  }
}

// A stop asked for ends the sweep after whole rows: the CSV rows written are complete,
// and the JSON array is closed.
TEST(SweepJobs, AStopEndsTheSweepAfterWholeRows) {
  const std::atomic<bool> stop{true};
  for (const int jobs : {1, 4}) {
    SweepOutcome o;
    const std::string csv = Sweep(Format::kCsv, jobs, &o, &stop);
    EXPECT_TRUE(o.stopped);
    EXPECT_GT(o.written, 0);
    EXPECT_LT(o.written, GridPoints());
    const std::string all = Sweep(Format::kCsv, 1);
    // The first rows of the whole sweep, header included, and nothing else.
    std::size_t end = 0;
    for (std::int64_t row = 0; row <= o.written; ++row) end = all.find('\n', end) + 1;
    EXPECT_EQ(csv, all.substr(0, end)) << "jobs " << jobs;
    const std::string json = Sweep(Format::kJson, jobs, &o, &stop);
    EXPECT_TRUE(o.stopped);
    ASSERT_GT(json.size(), 3u);
    EXPECT_EQ(json.substr(json.size() - 3), "\n]\n");
  }
}

// Threads the system will not start are done without: the sweep runs on those that could be
// started, writes the same bytes, and says so.
TEST(SweepJobs, RunsOnTheThreadsThatCouldBeStarted) {
  struct Case {
    int startable;
    const char* said;
  } cases[] = {
      {3, "velox: sweep: 3 of 8 threads could be started; the points are computed on 3\n"},
      {0, "velox: sweep: 1 of 8 threads could be started; the points are computed on 1\n"},
      {8, ""},
  };
  for (const Format format : {Format::kCsv, Format::kJson}) {
    const std::string alone = Sweep(format, 1);
    for (const Case& c : cases) {
      std::ostringstream out, messages;
      SweepOptions options;
      options.run.jobs = 8;
      options.messages = &messages;
      auto started = std::make_shared<std::atomic<int>>(0);
      options.run.start = [started, limit = c.startable](std::function<void()> work) {
        if (started->fetch_add(1) >= limit) {
          throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
        }
        return std::thread(std::move(work));
      };
      const SweepOutcome o = RunSweep(Base(), Grid(), ApplyProcessDefaults, format, out, options);
      EXPECT_EQ(out.str(), alone) << c.startable;
      EXPECT_EQ(messages.str(), c.said);
      EXPECT_EQ(o.written, GridPoints());
    }
  }
}

std::atomic<std::int64_t> pointsBeforeNoMemory{0};
void RuleWithoutMemory(CaseRecord& rec) {
  if (pointsBeforeNoMemory.fetch_sub(1) <= 0) throw std::bad_alloc();
  ApplyProcessDefaults(rec);
}

// Memory that cannot be had, on any thread, is error 7: the rows written stay whole, the
// JSON array is closed, and the error names the points written.
TEST(SweepJobs, NoMemoryIsAnErrorAfterWholeRows) {
  for (const int jobs : {1, 4}) {
    for (const Format format : {Format::kCsv, Format::kJson}) {
      pointsBeforeNoMemory = 1000;
      std::ostringstream out;
      SweepOptions options;
      options.run.jobs = jobs;
      try {
        RunSweep(Base(), Grid(), RuleWithoutMemory, format, out, options);
        ADD_FAILURE() << "no error";
      } catch (const RunTimeError& e) {
        EXPECT_EQ(e.type(), kErrOutOfMemory);
        EXPECT_NE(e.detail().find(" of " + std::to_string(GridPoints()) + " points"), std::string::npos) << e.detail();
      }
      const std::string text = out.str();
      const std::string all = Sweep(format, 1);
      ASSERT_FALSE(text.empty());
      if (format == Format::kCsv) {
        EXPECT_EQ(all.compare(0, text.size(), text), 0) << "jobs " << jobs;
        EXPECT_EQ(text.back(), '\n');
      } else if (text != "[]\n") {  // with threads, the failure may come before any row
        EXPECT_EQ(text.substr(text.size() - 3), "\n]\n") << "jobs " << jobs;
        // The rows before the end are those of the whole sweep.
        EXPECT_EQ(all.compare(0, text.size() - 3, text, 0, text.size() - 3), 0);
      }
    }
  }
}

TEST(SweepProgress, PointsRateAndTimeLeft) {
  struct Case {
    std::int64_t done, total;
    double seconds;
    const char* text;
  } cases[] = {
      {1000, 4000, 2, "velox: sweep: 1000 of 4000 points, 500 points/s, 0:06 left"},
      {1000, 1000000, 1, "velox: sweep: 1000 of 1000000 points, 1000 points/s, 16:39 left"},
      {0, 10, 1, "velox: sweep: 0 of 10 points, 0 points/s"},
  };
  for (const Case& c : cases) EXPECT_EQ(SweepProgressText(c.done, c.total, c.seconds), c.text);
}

// The line is written over itself with carriage returns and cleared at the end, on its
// own stream: the output stays as it is.
TEST(SweepProgress, ShowsOnItsStreamAndIsClearedAtTheEnd) {
  std::ostringstream out, progress;
  SweepOptions options;
  options.run.jobs = 2;
  options.progress = &progress;
  options.progressAfter = 0;
  RunSweep(Base(), Grid(), ApplyProcessDefaults, Format::kCsv, out, options);
  EXPECT_EQ(out.str(), Sweep(Format::kCsv, 1));
  const std::string shown = progress.str();
  EXPECT_EQ(shown.rfind("\rvelox: sweep: ", 0), 0u) << shown;
  ASSERT_GE(shown.size(), 2u);
  // Cleared: blanks over the line and the cursor back at its start.
  const std::size_t last = shown.rfind('\r', shown.size() - 2);
  ASSERT_NE(last, std::string::npos);
  EXPECT_EQ(shown.back(), '\r');
  EXPECT_EQ(shown.substr(last + 1, shown.size() - last - 2).find_first_not_of(' '),
            std::string::npos);
}

}  // namespace
}  // namespace velox::cli
