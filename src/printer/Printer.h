#pragma once
// The printer port: where the byte stream of a printed report goes. The report code writes
// the bytes of one print job (Begin, Put as often as it likes, End); the port decides where
// they go. A failure throws RunTimeError 57 (device I/O error), 24 (device time-out) or, for
// a printer device that reports no paper, 27 (out of paper), as a printer fault would; a
// report file that its folder refuses (no permission, a read-only file system) is 70
// (permission denied), as every other save refused there.
//
// MakePrinterPort() chooses the port from the environment:
//   - VELOX_PRINTER unset or empty: ReportFilePrinter, each job a new readable text file
//     REPORT01.TXT, REPORT02.TXT, ... in the current directory;
//   - VELOX_PRINTER=pdf (any letter case): PdfFilePrinter, each job a new PDF document
//     REPORT01.PDF, REPORT02.PDF, ... in the current directory;
//   - VELOX_PRINTER=|command: CommandPrinter, the raw bytes on the command's standard input;
//   - VELOX_PRINTER=path: DevicePrinter, the raw bytes to that device or file.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace velox {

// The error place of printer faults.

// What a port takes as the bytes of a job.
enum class JobForm {
  kPrinterBytes,  // the printer's byte stream: ESC/P commands and code page 437 text
  kPdf,           // a PDF document of the report
};

class PrinterPort {
 public:
  // The longest destination text; the print window's interior is 38 columns.
  static constexpr int kDestinationWidth = 34;

  virtual ~PrinterPort() = default;

  // What the jobs of this port are made of; the report code makes the job in that form.
  virtual JobForm Form() const { return JobForm::kPrinterBytes; }

  // One line for the print window naming where the next job goes, at most
  // kDestinationWidth characters (UTF-8).
  virtual std::string Destination() const = 0;

  // Starts a job; the bytes of an unfinished earlier job are dropped.
  virtual void Begin() { job_.clear(); }
  // Adds bytes to the job.
  virtual void Put(std::string_view bytes) { job_.append(bytes); }
  // Sends the job and returns where it went (a file name, a device, a command). Throws
  // RunTimeError on a fault; the job is then dropped.
  virtual std::string End() = 0;

  // A whole job at once.
  std::string PrintJob(std::string_view bytes) {
    Begin();
    Put(bytes);
    return End();
  }
 protected:
  // The bytes of the job being built.
  std::string job_;
};

// Makes Destination() fit the print window: "prefix" followed by `what`, with the middle of
// a path or the end of a command replaced by "..." when too long.
std::string FitDestination(std::string_view prefix, std::string_view what, bool keepTail);

// The report files of one extension in `directory`, under the first free number.
class NumberedReportPrinter : public PrinterPort {
 public:
  std::string Destination() const override;

  // The name the next job would get ("REPORT03.TXT"); numbers are skipped when a file of
  // that name exists in any letter case.
  std::string NextName() const;

 protected:
  NumberedReportPrinter(std::string directory, const char* ext);
  // Writes the job's file; returns its name.
  std::string WriteJob(std::string_view bytes) const;

 private:
  std::string directory_;
  const char* ext_;
};

// The printer as a file: each job becomes a new file REPORTnn.TXT (the first free number
// from 01) in `directory`. Nothing already there is ever replaced, and a failed job leaves
// no file under a report name: the text goes to a temporary file first, is flushed to disk
// and then linked to its name, which fails rather than replace a file created meanwhile.
// The file is readable text: the printer's set-up commands (ESC @, ESC t n) are consumed
// as a printer would consume them, code page 437 becomes UTF-8, CR LF and the form feed
// stay.
class ReportFilePrinter : public NumberedReportPrinter {
 public:
  explicit ReportFilePrinter(std::string directory = ".");

  std::string End() override;

  // The printable text of a raw printer stream.
  static std::string RenderText(std::string_view raw);
};

// The printer as PDF files: each job, a PDF document, becomes a new file REPORTnn.PDF in
// `directory`, numbered and written as ReportFilePrinter writes its text files (numbered
// apart from them: REPORT01.TXT and REPORT01.PDF may stand side by side).
class PdfFilePrinter : public NumberedReportPrinter {
 public:
  explicit PdfFilePrinter(std::string directory = ".");

  JobForm Form() const override { return JobForm::kPdf; }
  std::string End() override;
};

// The raw bytes to a device (/dev/lp0) or a file. A regular file is appended to (created
// when missing), so earlier jobs are kept; a job that fails is cut off again. A device that
// takes no bytes for `timeout` gives a time-out; one that reports no space (a parallel port
// out of paper) gives error 27.
class DevicePrinter : public PrinterPort {
 public:
  explicit DevicePrinter(std::string path,
                         std::chrono::milliseconds timeout = std::chrono::seconds(30));

  std::string Destination() const override;
  std::string End() override;

 private:
  std::string path_;
  std::chrono::milliseconds timeout_;
};

// The raw bytes on the standard input of a command, run with /bin/sh -c (the command is
// the user's own printer setting, "lp -o raw"). Its output is collected, not shown: the
// last of it goes into the error text when it fails. A command that cannot start, exits
// other than 0, dies of a signal or stops reading gives a device I/O error; one that has
// not finished within `timeout` is killed with everything it started and gives a time-out.
class CommandPrinter : public PrinterPort {
 public:
  explicit CommandPrinter(std::string command,
                          std::chrono::milliseconds timeout = std::chrono::seconds(30));

  std::string Destination() const override;
  std::string End() override;

 private:
  std::string command_;
  std::chrono::milliseconds timeout_;
};

// The port for a VELOX_PRINTER setting (nullptr or empty: the report files in the current
// directory; "pdf": the PDF report files there; "|command"; a path, "./pdf" for a file of
// that name).
std::unique_ptr<PrinterPort> MakePrinterPort(const char* setting);
// The port for the VELOX_PRINTER environment variable.
std::unique_ptr<PrinterPort> MakePrinterPort();

}  // namespace velox
