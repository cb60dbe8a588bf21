// check.cpp — check_file: one run of the engine on this thread, its output and findings
// collected by the run's sink instead of printed.
//
// Every module keeps its state per thread, so runs on different threads never meet; a run
// starts and ends with every module reset, so nothing of one run reaches the next.
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <string>

#include "api/run.h"
#include "driver/driver.h"
#include "legacy/legacy.h"
#include "parse/parse.h"
#include "report/report.h"
#include "ver/ver.h"
#include "vortanik/vortanik.hpp"

namespace vortanik {

namespace {

constexpr size_t kSinkChunk = 1 << 16;  // output handed to Options::output_sink in pieces this big

Severity ToSeverity(RPT_Severity eSeverity) {
  switch (eSeverity) {
    case SEV_BUG: return Severity::bug;
    case SEV_WARNING: return Severity::warning;
    case SEV_ERROR: break;
  }
  return Severity::error;
}

// Collects one run: the findings and output within the limits, or the output streamed to the
// caller's sink. The counts come from the checkers' own counters when the run is over.
class RunSink final : public RPT_SINK {
 public:
  RunSink(Result &result, const Options &options)
      : result_(result),
        options_(options),
        maxFindings_(options.max_findings ? *options.max_findings : SIZE_MAX),
        maxOutput_(options.max_output_bytes ? *options.max_output_bytes : SIZE_MAX),
        stream_(static_cast<bool>(options.output_sink)) {
    if (stream_) {
      chunk_ = std::make_unique<char[]>(kSinkChunk);
      // Keeping no finding, the sink is a buffer the reporter writes findings into directly.
      if (maxFindings_ == 0) {
        pcRoom = chunk_.get();
        pcRoomEnd = chunk_.get() + kSinkChunk;
      }
    }
    Update();
  }

  void Write(const char *pcText, size_t uiLength) override { Output(pcText, uiLength); }

  void Finding(const RPT_FINDING &finding) override {
    if (result_.findings.size() < maxFindings_) {
      Keep(finding);
      if (result_.findings.size() == maxFindings_) Update();
    }
    const size_t uiLength = finding.szLayout.size();
    if (stream_) {
      Output(finding.szLayout.data(), uiLength);
    } else if (!outputFull_ && findingBytes_ + uiLength <= maxOutput_) {
      result_.output.append(finding.szLayout);
      findingBytes_ += uiLength;
    } else {
      outputFull_ = true;
      result_.dropped_output_bytes += uiLength;
      Update();
    }
  }

  void Dropped(RPT_Severity, size_t uiLayoutLength) override {
    result_.dropped_output_bytes += uiLayoutLength;
  }

  // Hands what is left to the caller's sink.
  void Flush() {
    const size_t uiLength = Used();
    if (uiLength != 0) {
      SetUsed(0);
      CallSink(std::string_view(chunk_.get(), uiLength));
    }
  }

  // What the caller's sink threw, which ends the run and is the caller's to see.
  std::exception_ptr SinkException() const { return sinkException_; }

  void SetFallbackFile(const std::string &szFile) { fallbackFile_ = szFile; }

 private:
  void Keep(const RPT_FINDING &finding) {
    vortanik::Finding &out = result_.findings.emplace_back();
    out.severity = ToSeverity(finding.eSeverity);
    if (finding.bAtLine) out.line = finding.ulLine;
    if (finding.iMessage >= 0) out.code = RPT_MessageCode(finding.iMessage);
    out.text.assign(finding.szText);
    const char *szFile = finding.szFile != nullptr ? finding.szFile : PARSE_ReportFile();
    out.file = *szFile != '\0' ? szFile : fallbackFile_;
  }

  // The streamed text waiting in the buffer: the reporter may have written into the room
  // offered to it.
  size_t Used() const { return pcRoom != nullptr ? pcRoom - chunk_.get() : uiChunk_; }
  void SetUsed(size_t uiUsed) {
    if (pcRoom != nullptr) {
      pcRoom = chunk_.get() + uiUsed;
    } else {
      uiChunk_ = uiUsed;
    }
  }

  void Output(const char *pcText, size_t uiLength) {
    if (!stream_) {
      result_.output.append(pcText, uiLength);
      return;
    }
    if (uiLength > kSinkChunk - Used()) {
      Flush();
      if (uiLength > kSinkChunk) {
        CallSink(std::string_view(pcText, uiLength));
        return;
      }
    }
    const size_t uiUsed = Used();
    std::memcpy(chunk_.get() + uiUsed, pcText, uiLength);
    SetUsed(uiUsed + uiLength);
  }

  void CallSink(std::string_view text) {
    if (sinkException_) return;
    try {
      options_.output_sink(text);
    } catch (...) {
      sinkException_ = std::current_exception();
      throw;
    }
  }

  // Texts are made only while someone keeps them: past both limits a finding is only counted
  // and measured.
  void Update() {
    bWantsText = result_.findings.size() < maxFindings_ || stream_ || !outputFull_;
  }

  Result &result_;
  const Options &options_;
  const size_t maxFindings_;
  const size_t maxOutput_;
  const bool stream_;
  std::unique_ptr<char[]> chunk_;
  size_t uiChunk_ = 0;
  std::string fallbackFile_;
  size_t findingBytes_ = 0;
  bool outputFull_ = false;
  std::exception_ptr sinkException_;
};

// Sets the sink for the run and takes it away again, however the run ends.
class SinkScope {
 public:
  explicit SinkScope(RPT_SINK *pSink) : pPrevious_(RPT_GetSink()) { RPT_SetSink(pSink); }
  ~SinkScope() { RPT_SetSink(pPrevious_); }
  SinkScope(const SinkScope &) = delete;
  SinkScope &operator=(const SinkScope &) = delete;

 private:
  RPT_SINK *pPrevious_;
};

const char *CheckerOf(int iVersionClass) {
  switch (iVersionClass) {
    case VERSION_LEGACY: return "1.1";
    case VERSION_21: return "2.1";
    case VERSION_NEWER: return VER_Name(VER_Current());
    default: return "";
  }
}

// The counters of both checkers (a run uses one of them), and what of them was not kept.
void SetCounts(Result &result) {
  const RPT_COUNTS counts = RPT_GetCounts();
  const RPT_COUNTS legacy = LEGACY_GetCounts();
  result.counts.bugs = static_cast<unsigned long>(counts.iBugs) + legacy.iBugs;
  result.counts.errors = static_cast<unsigned long>(counts.iErrors) + legacy.iErrors;
  result.counts.warnings = static_cast<unsigned long>(counts.iWarnings) + legacy.iWarnings;
  const size_t uiTotal = result.counts.bugs + result.counts.errors + result.counts.warnings;
  result.dropped_findings = uiTotal - result.findings.size();
}

}  // namespace

Result RunCheck(const std::string &path, const Options &options, const DRV_READ_HOOK &hook) {
  Result result;
  RunSink sink(result, options);
  sink.SetFallbackFile(path);
  {
    SinkScope scope(&sink);
    DRV_ResetRun();
    int iVersionClass = VERSION_UNKNOWN;
    try {
      result.status = DRV_Run(path.c_str(), iVersionClass, hook, options.newer_versions);
      result.checker = CheckerOf(iVersionClass);
      SetCounts(result);
      result.passed = result.status == 0 && !result.checker.empty() && result.counts.bugs == 0 &&
                      result.counts.errors == 0;
    } catch (const RPT_ASSERTION_FAILED &) {
      result.status = status_internal_error;
      result.checker = CheckerOf(iVersionClass);
      result.passed = false;
    } catch (const std::bad_alloc &) {
      DRV_ResetRun();
      throw;
    } catch (...) {
      DRV_ResetRun();
      if (sink.SinkException()) std::rethrow_exception(sink.SinkException());
      // Nothing in the checker throws; should something, the run ends as an assertion ends it,
      // which is also how the program would end.
      result.status = status_internal_error;
      result.checker = CheckerOf(iVersionClass);
      result.passed = false;
    }
    SetCounts(result);
    // What the run read is released here, not when the thread ends.
    DRV_ResetRun();
  }
  sink.Flush();
  return result;
}

Result check_file(const std::string &path) { return check_file(path, Options()); }

Result check_file(const std::string &path, const Options &options) {
  return RunCheck(path, options, DRV_READ_HOOK());
}

std::string_view version() { return DRV_ProgramVersion(); }

std::string_view to_string(Severity severity) {
  switch (severity) {
    case Severity::bug: return "bug";
    case Severity::warning: return "warning";
    case Severity::error: break;
  }
  return "error";
}

}  // namespace vortanik
