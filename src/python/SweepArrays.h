#pragma once
// The parts of a sweep's arrays that every sweep of the module shares: arrays of objects made at
// their final size and filled in place, the check of the memory they need before a sweep
// starts, the signals checked between chunks, and the warning of threads that could not be
// started.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "engine/SweepRun.h"

namespace velox::python {

// An array of `n` references to None, to be filled.
inline pybind11::array ObjectArray(std::int64_t n) {
  return pybind11::array(pybind11::dtype("O"), std::vector<pybind11::ssize_t>{static_cast<pybind11::ssize_t>(n)});
}

inline void SetCell(PyObject** cells, std::int64_t i, const pybind11::object& value) {
  Py_XDECREF(cells[i]);
  cells[i] = value.inc_ref().ptr();
}

inline std::string Gigabytes(double bytes) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f GB", bytes / 1e9);
  return text;
}

// Raises MemoryError, before a sweep of `n` points of `bytesAPoint` starts, when its arrays
// would not fit in what this process can still have (AvailableMemory).
inline void NeedMemoryFor(std::int64_t n, std::size_t bytesAPoint) {
  const double need = static_cast<double>(n) * static_cast<double>(bytesAPoint);
  if (const std::optional<std::uint64_t> free = AvailableMemory(); free && need > static_cast<double>(*free)) {
    const std::string text = "the arrays of the sweep's " + std::to_string(n) + " points need " + Gigabytes(need) +
                             " (" + std::to_string(bytesAPoint) + " bytes a point); " +
                             Gigabytes(static_cast<double>(*free)) + " can be had";
    PyErr_SetString(PyExc_MemoryError, text.c_str());
    throw pybind11::error_already_set();
  }
}

// The signals (Ctrl-C) checked between chunks, every 20 ms, on a thread that does not hold the
// interpreter lock: Due() says when to take it and check.
class SignalCheck {
 public:
  bool Due() {
    const auto now = std::chrono::steady_clock::now();
    if (now - checked_ < std::chrono::milliseconds(20)) return false;
    checked_ = now;
    return true;
  }
  // With the lock held: true when a signal handler raised (KeyboardInterrupt), kept to be
  // raised once the sweep has ended.
  bool Raised() {
    if (PyErr_CheckSignals() == 0) return false;
    interrupt_.emplace();
    return true;
  }
  // Raises the exception of a signal handler that ended the sweep.
  void RaiseIfRaised() {
    if (interrupt_) throw *interrupt_;
  }

 private:
  std::chrono::steady_clock::time_point checked_ = std::chrono::steady_clock::now();
  std::optional<pybind11::error_already_set> interrupt_;
};

// The RuntimeWarning of a sweep that ran on fewer threads than asked.
inline void WarnThreadsStarted(const char* function, const SweepRunOutcome& outcome) {
  if (outcome.threads >= outcome.asked) return;
  const std::string text = std::string(function) + ": " + std::to_string(outcome.threads) + " of " +
                           std::to_string(outcome.asked) + " threads could be started; the points were computed on " +
                           std::to_string(outcome.threads);
  if (PyErr_WarnEx(PyExc_RuntimeWarning, text.c_str(), 1) != 0) throw pybind11::error_already_set();
}

}  // namespace velox::python
