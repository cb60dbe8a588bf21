// page.cpp — the HTML report: head, findings, then the sections, each in a file of its own
// (components.cpp, selectors.cpp, models.cpp, submodels.cpp, golden.cpp, package_models.cpp), and
// the checker's output; and where each finding goes. Every text of the file goes through
// append_escaped; ids and links are made of indices only, never of names.
#include "page.hpp"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>

#include "components.hpp"
#include "golden.hpp"
#include "models.hpp"
#include "package_models.hpp"
#include "selectors.hpp"
#include "submodels.hpp"
#include "text.hpp"
#include "writer.hpp"

namespace vortanik::plot {

namespace {

// The contents are collapsed past this many entries.
constexpr size_t kOpenContents = 60;

constexpr const char kStyle[] = R"css(
:root{--ink:#1d2733;--muted:#5b6673;--line:#d8dde3;--soft:#f4f6f8;--err:#b3261e;--warn:#9a6700;
--bug:#6f42c1;--ok:#1a7f37;--link:#1f5fbf}
*{box-sizing:border-box}
body{margin:0;color:var(--ink);background:#fff;font:15px/1.45 'DejaVu Sans','Segoe UI',Helvetica,Arial,sans-serif}
main{max-width:1380px;margin:0 auto;padding:0 24px 48px}
a{color:var(--link);text-decoration:none}a:hover{text-decoration:underline}
header.report{background:#1d2733;color:#fff;padding:20px 24px 16px}
header.report .inner{max-width:1332px;margin:0 auto;display:flex;flex-wrap:wrap;gap:8px 28px;align-items:baseline}
header.report h1{font-size:26px;margin:0;word-break:break-all}
header.report .by{color:#c9d1da;font-size:14px}
.verdict{display:inline-block;font-weight:bold;padding:3px 12px;border-radius:4px;font-size:16px}
.verdict.pass{background:var(--ok);color:#fff}.verdict.fail{background:var(--err);color:#fff}
.verdict.none{background:#5b6673;color:#fff}
.counts{display:flex;gap:18px;font-size:15px}.counts b{font-size:18px}
h2{font-size:21px;border-bottom:2px solid var(--ink);padding-bottom:4px;margin:36px 0 12px}
h3{font-size:18px;margin:0 0 4px}h4{font-size:15px;margin:0 0 6px}
table{border-collapse:collapse;font-size:14px}
th,td{border:1px solid var(--line);padding:3px 8px;text-align:left;vertical-align:top}
th{background:var(--soft);font-weight:600}
td.num,th.num{text-align:right;font-variant-numeric:tabular-nums;white-space:nowrap}
.na{color:var(--muted);font-style:italic}
.free{white-space:pre-wrap;word-break:break-word;margin:0;font:inherit}
.kw th{width:10em}
.sev{display:inline-block;min-width:5.5em;text-align:center;font-size:12px;font-weight:bold;border-radius:3px;padding:1px 6px;color:#fff}
.sev-error .sev,.sev.error{background:var(--err)}.sev-warning .sev,.sev.warning{background:var(--warn)}
.sev-bug .sev,.sev.bug{background:var(--bug)}
table.findings{width:100%}table.findings td.text{white-space:pre-wrap;word-break:break-word;font-family:'DejaVu Sans Mono',Consolas,monospace;font-size:13px}
table.findings tr:target{background:#fff6d6}
.notice{border-left:4px solid var(--warn);background:#fff8e6;padding:8px 12px;margin:12px 0}
.notice.info{border-color:var(--link);background:#eef4fc}
section.record{border:1px solid var(--line);border-radius:6px;padding:14px 16px;margin:16px 0;break-inside:auto}
section.record:target,figure:target{outline:3px solid #f0b400}
.meta{color:var(--muted);font-size:14px;margin:0 0 10px}
.tag{display:inline-block;background:var(--soft);border:1px solid var(--line);border-radius:3px;padding:0 6px;font-size:13px;font-weight:normal;color:var(--ink)}
.top{display:flex;flex-wrap:wrap;gap:16px;align-items:flex-start;margin-bottom:12px}
.box{border:1px solid var(--line);border-radius:4px;padding:8px 10px;background:#fcfcfd;flex:0 1 auto;min-width:0;max-width:100%;overflow-x:auto}
.box.findings-box{flex:1 1 340px}
ul.flist{list-style:none;margin:0;padding:0;font-size:13px}
ul.flist li{margin:0 0 4px;white-space:pre-wrap;word-break:break-word}
ul.flist .sev{min-width:4.5em;font-size:11px}
ul.flist .code{font-family:'DejaVu Sans Mono',Consolas,monospace;color:var(--muted)}
.plots{display:grid;grid-template-columns:repeat(auto-fill,minmax(540px,1fr));gap:16px}
figure.plot{margin:0;border:1px solid var(--line);border-radius:4px;padding:6px;background:#fff;break-inside:avoid}
figure.plot svg{display:block;width:100%;height:auto;max-width:656px;margin:0 auto}
figcaption{font-size:13px;color:var(--muted);padding:4px 6px 0}
figcaption ul{margin:2px 0 0;padding-left:18px}
details>summary{cursor:pointer;font-weight:600;margin:6px 0}
.scroll{overflow-x:auto;max-width:100%}
pre.output{background:var(--soft);padding:10px;overflow-x:auto;font-size:13px;white-space:pre-wrap;word-break:break-word}
nav.toc{columns:3 260px;font-size:14px;margin:8px 0}nav.toc a{display:block}
.missing{color:var(--err)}
footer{color:var(--muted);font-size:13px;border-top:1px solid var(--line);margin-top:40px;padding-top:8px}
@media print{
body{font-size:10pt}main{max-width:none;padding:0}
header.report{background:none;color:#000;border-bottom:2px solid #000;padding:0 0 8px}
header.report .by{color:#333}
.verdict{border:2px solid #000;color:#000!important;background:none!important}
nav.toc,.noprint{display:none}
.plots{display:block}figure.plot{margin:0 0 10px;page-break-inside:avoid;break-inside:avoid;border:none}
figure.plot svg{max-width:17cm}
section.record{border:none;padding:0;border-top:1px solid #999;border-radius:0}
details::details-content{content-visibility:visible;display:contents}
details>summary{list-style:none}
a{color:inherit}
*{-webkit-print-color-adjust:exact;print-color-adjust:exact}
}
)css";

void Text(std::string &out, std::string_view raw) { append_escaped(out, raw); }

// --- Findings and the records they concern ----------------------------------------------------

// The longest name of `names` quoted at the start of a text after `prefix` and followed by ':',
// ',' or a blank ("Model 'buf': ...", "CMPT 'X', Pin ...", "Component 'X' is ..."). Names may
// hold quotes themselves, so every quote is tried.
std::optional<size_t> QuotedName(const std::string &text, std::string_view prefix,
                                 const std::unordered_map<std::string, size_t> &names) {
  if (text.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
  std::optional<size_t> found;
  for (size_t end = text.find('\'', prefix.size());
       end != std::string::npos && end + 1 < text.size(); end = text.find('\'', end + 1)) {
    const char next = text[end + 1];
    if (next != ':' && next != ',' && next != ' ') continue;
    const auto it = names.find(text.substr(prefix.size(), end - prefix.size()));
    if (it != names.end()) found = it->second;
  }
  return found;
}

// The line a finding without a line of its own names at its end: "... Beginning at Line 12".
std::optional<unsigned long> NamedLine(const std::string &text) {
  static constexpr std::string_view kTail = "Beginning at Line ";
  const size_t at = text.rfind(kTail);
  if (at == std::string::npos) return std::nullopt;
  const size_t digits = at + kTail.size();
  if (digits == text.size() || text.find_first_not_of("0123456789", digits) != std::string::npos) {
    return std::nullopt;
  }
  return std::strtoul(text.c_str() + digits, nullptr, 10);
}

// Every record of the page that findings may go to, in page order within each kind.
std::vector<PartRecord> AllRecords(const Document &document) {
  std::vector<PartRecord> records;
  if (document.header) {
    records.push_back({document.header->line, "file-header", "File header", ""});
  }
  for (std::vector<PartRecord> part :
       {component_records(document), model_selector_records(document), model_records(document),
        submodel_records(document), golden_records(document), package_model_records(document)}) {
    records.insert(records.end(), std::make_move_iterator(part.begin()),
                   std::make_move_iterator(part.end()));
  }
  return records;
}

}  // namespace

std::vector<FindingPlace> place_findings(const Document &document) {
  const std::vector<PartRecord> records = AllRecords(document);
  const std::string ibs = document.header ? document.header->file : std::string();
  // The records of each file by line; for equal lines the one added last, a table after its
  // model, is the one found.
  struct Lined {
    unsigned long line;
    size_t record;
  };
  std::map<std::string, std::vector<Lined>> files;
  // Per prefix, the first record of each name.
  std::vector<std::pair<std::string_view, std::unordered_map<std::string, size_t>>> named;
  for (size_t r = 0; r < records.size(); ++r) {
    const PartRecord &record = records[r];
    if (record.line != 0) {
      files[record.file.empty() ? ibs : record.file].push_back({record.line, r});
    }
    if (record.prefix == nullptr) continue;
    auto it = std::find_if(named.begin(), named.end(),
                           [&](const auto &entry) { return entry.first == record.prefix; });
    if (it == named.end()) it = named.insert(named.end(), {record.prefix, {}});
    it->second.emplace(record.name, r);
  }
  for (auto &[file, lined] : files) {
    std::stable_sort(lined.begin(), lined.end(),
                     [](const Lined &a, const Lined &b) { return a.line < b.line; });
  }
  const auto place = [&](size_t r) {
    const PartRecord &record = records[r];
    return FindingPlace{record.anchor, record.label, record.owner};
  };
  const std::vector<Finding> &findings = document.result.findings;
  std::vector<FindingPlace> places(findings.size());
  for (size_t f = 0; f < findings.size(); ++f) {
    const Finding &finding = findings[f];
    std::optional<unsigned long> line = finding.line;
    if (!line) line = NamedLine(finding.text);
    if (!line) {
      for (const auto &[prefix, names] : named) {
        if (const auto r = QuotedName(finding.text, prefix, names)) {
          places[f] = place(*r);
          break;
        }
      }
      continue;
    }
    // Findings of the .ibs file may name it as the header does or not at all.
    auto it = files.find(finding.file);
    if (it == files.end()) it = files.find(ibs);
    if (it == files.end()) continue;
    const std::vector<Lined> &lined = it->second;
    const auto after =
        std::upper_bound(lined.begin(), lined.end(), *line,
                         [](unsigned long line, const Lined &entry) { return line < entry.line; });
    if (after != lined.begin()) places[f] = place(std::prev(after)->record);
  }
  return places;
}

namespace {

// --- The page --------------------------------------------------------------------------------

class PageWriter : public PageWriterBase {
 public:
  using PageWriterBase::PageWriterBase;

  void Write() {
    Head();
    Findings();
    write_components(doc_, index_, *this);
    write_model_selectors(doc_, *this);
    write_models(doc_, options_, index_, *this);
    write_submodels(doc_, index_, *this);
    write_golden(doc_, *this);
    write_package_models(doc_, index_, *this);
    Output();
    out_ += "<footer>Made by vortanik-plot ";
    Text(out_, version());
    out_ += ". Curves with more than ";
    out_ += count_text(kPointBound);
    out_ +=
        " points are drawn with fewer only where points fall into one pixel column: of "
        "those, the first, lowest, highest and last are kept, and so are the points with "
        "the least and greatest voltage (or time) and current (or voltage) of the "
        "curve.</footer>\n</main>\n</body>\n</html>\n";
    flush_all();
  }

 private:
  void Head() {
    const std::string &name = options_.input_name;
    out_ +=
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
        "style-src 'unsafe-inline'; img-src data:; base-uri 'none'; form-action 'none'\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
        "<meta name=\"generator\" content=\"vortanik-plot ";
    Text(out_, version());
    out_ += "\">\n<title>";
    Text(out_, name);
    out_ += " — IBIS check report</title>\n<style>";
    out_ += kStyle;
    out_ += "</style>\n</head>\n<body>\n<header class=\"report\"><div class=\"inner\"><h1";
    // The file's own name as the heading, the path it was given by as its tooltip.
    const size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos) {
      out_ += " title=\"";
      Text(out_, name);
      out_ += '"';
    }
    out_ += '>';
    Text(out_, slash == std::string::npos ? name : name.substr(slash + 1));
    out_ += "</h1>";
    const Result &r = result();
    const bool checked = !r.checker.empty();
    if (!checked) {
      out_ += "<span class=\"verdict none\">Not checked</span>";
    } else if (r.passed) {
      out_ += "<span class=\"verdict pass\">File Passed</span>";
    } else {
      out_ += "<span class=\"verdict fail\">File Failed</span>";
    }
    const auto count = [&](unsigned long n, const char *one, const char *many) {
      out_ += "<span><b>" + count_text(n) + "</b> " + (n == 1 ? one : many) + "</span>";
    };
    out_ += "<span class=\"counts\">";
    count(r.counts.errors, "error", "errors");
    count(r.counts.warnings, "warning", "warnings");
    if (r.counts.bugs != 0) count(r.counts.bugs, "program bug", "program bugs");
    out_ += "</span><span class=\"by\">VORTANIK ";
    Text(out_, version());
    if (!r.checker.empty()) {
      out_ += " · IBIS ";
      Text(out_, r.checker);
      out_ += " checker";
    }
    if (r.status != 0) out_ += " · status " + std::to_string(r.status);
    out_ += "</span></div></header>\n<main>\n";

    if (r.status == status_internal_error) {
      out_ +=
          "<p class=\"notice\">The checker stopped on an internal inconsistency (see the "
          "checker's output below); what it had read up to there is shown.</p>\n";
    } else if (r.checker.empty() && !options_.newer_versions) {
      out_ +=
          "<p class=\"notice\">With --only-2.1 only files of IBIS 1.x and 2.x are checked, as "
          "vortanik checks them: the IBIS version of this file could not be taken, so it was "
          "not checked and nothing of it can be shown. A file of IBIS 3.0 to 7.2 is checked by "
          "its own version without --only-2.1. The checker's output is at the end of the "
          "page.</p>\n";
    } else if (r.checker.empty()) {
      out_ +=
          "<p class=\"notice\">The IBIS version of this file could not be determined, so "
          "it was not checked and nothing of it can be shown. The checker's output is at "
          "the end of the page.</p>\n";
    } else if (r.checker == "1.1") {
      out_ +=
          "<p class=\"notice info\">This file declares IBIS 1.x and was checked by the "
          "IBIS 1.1 checker, whose findings are listed below. Models, tables and pins are "
          "read from files of IBIS 2.0 and later only, so none are drawn.</p>\n";
    }

    // The header keywords.
    if (const std::optional<Header> &header = doc_.header) {
      out_ += "<section id=\"file-header\"><h2>File header</h2><table class=\"kw\">";
      const auto row = [&](const char *keyword, const std::string *value) {
        out_ += "<tr><th>";
        out_ += keyword;
        out_ += "</th><td>";
        if (value == nullptr) {
          out_ += "<span class=\"na\">not given</span>";
        } else {
          out_ += "<pre class=\"free\">";
          Text(out_, *value);
          out_ += "</pre>";
        }
        out_ += "</td></tr>";
      };
      const auto given = [](const std::string &s) { return s.empty() ? nullptr : &s; };
      const auto free = [](const std::optional<std::string> &s) { return s ? &*s : nullptr; };
      row("[IBIS Ver]", given(header->ibis_version));
      row("[File Name]", given(header->file_name));
      row("[File Rev]", given(header->file_rev));
      row("[Date]", given(header->date));
      row("[Source]", free(header->source));
      row("[Notes]", free(header->notes));
      row("[Disclaimer]", free(header->disclaimer));
      row("[Copyright]", free(header->copyright));
      out_ += "</table></section>\n";
    }

    // Contents.
    const size_t entries = doc_.components.size() + doc_.model_selectors.size() +
                           doc_.models.size() + doc_.submodels.size() + doc_.test_data.size() +
                           doc_.test_loads.size() + doc_.package_models.size();
    if (entries > kOpenContents) {
      out_ += "<details class=\"noprint\"><summary>Contents (" + count_text(entries + 1) +
              " entries)</summary>";
    }
    out_ += "<nav class=\"toc\" aria-label=\"Contents\"><a href=\"#findings\">Findings (";
    out_ += count_text(r.findings.size() + r.dropped_findings);
    out_ += ")</a>";
    component_contents(doc_, index_, *this);
    model_selector_contents(doc_, *this);
    model_contents(doc_, index_, *this);
    submodel_contents(doc_, *this);
    golden_contents(doc_, *this);
    package_model_contents(doc_, index_, *this);
    out_ += "</nav>\n";
    if (entries > kOpenContents) out_ += "</details>\n";
  }

  void FindingRow(size_t f) {
    const Finding &finding = result().findings[f];
    out_ += "<tr id=\"f-";
    out_ += std::to_string(f + 1);
    out_ += "\" class=\"sev-";
    out_ += severity_name(finding.severity);
    out_ += "\"><td><span class=\"sev\">";
    out_ += severity_name(finding.severity);
    out_ += "</span></td><td class=\"num\">";
    const std::string ibs = doc_.header ? doc_.header->file : std::string();
    if (!finding.file.empty() && !ibs.empty() && finding.file != ibs) {
      Text(out_, finding.file);
      out_ += finding.line ? ":" : "";
    }
    if (finding.line) out_ += std::to_string(*finding.line);
    out_ += "</td><td>";
    Text(out_, finding.code);
    out_ += "</td><td class=\"text\">";
    Text(out_, finding.text);
    out_ += "</td><td>";
    const FindingPlace &place = index_.places[f];
    if (!place.anchor.empty()) {
      out_ += "<a href=\"#" + place.anchor + "\">";
      Text(out_, place.label);
      out_ += "</a>";
    }
    out_ += "</td></tr>\n";
  }

  void Findings() {
    const Result &r = result();
    out_ += "<section id=\"findings\"><h2>Findings</h2>\n";
    if (r.dropped_findings != 0) {
      out_ += "<p class=\"notice\">The first ";
      out_ += count_text(r.findings.size());
      out_ += " findings are listed; ";
      out_ += count_text(r.dropped_findings);
      out_ +=
          " more were counted (the counts above are complete) but are not listed: the "
          "report keeps at most ";
      out_ += count_text(r.findings.size());
      out_ += " findings of a file.</p>\n";
    }
    if (r.findings.empty() && r.dropped_findings == 0) {
      out_ += "<p>No findings.</p></section>\n";
      return;
    }
    out_ +=
        "<table class=\"findings\"><thead><tr><th>Severity</th><th class=\"num\">Line</th>"
        "<th>Code</th><th>Finding</th><th>Concerns</th></tr></thead><tbody>\n";
    for (size_t f = 0; f < r.findings.size(); ++f) {
      FindingRow(f);
      flush();
    }
    out_ += "</tbody></table></section>\n";
  }

  void Output() {
    const Result &r = result();
    out_ += "<section id=\"output\"><h2>Checker output</h2><details";
    out_ += doc_.header ? ">" : " open>";
    if (r.checker.empty() || r.checker == "2.1" || r.checker == "1.1") {
      out_ += "<summary>What <code>vortanik</code> prints for this file</summary>";
    } else {
      // The program itself refuses the file: the user is told where this text comes from.
      out_ += "<summary>What the checker prints for this file by the rules of IBIS ";
      Text(out_, r.checker);
      out_ +=
          " (<code>vortanik</code> refuses files of IBIS 3.0 and later; <code>vortanik-batch "
          "--verbose</code> prints this)</summary>";
    }
    if (r.dropped_output_bytes != 0) {
      out_ += "<p class=\"meta\">" + count_text(r.dropped_output_bytes) +
              " bytes of findings past the report's limit are not shown.</p>";
    }
    out_ += "<pre class=\"output\">";
    Text(out_, r.output);
    out_ += "</pre></details></section>\n";
  }
};

}  // namespace

void write_page(const Document &document, const PageOptions &options,
                const std::function<void(std::string_view)> &emit) {
  const PageIndex index(document);
  PageWriter(document, options, index, &emit, nullptr).Write();
}

std::string page(const Document &document, const PageOptions &options) {
  std::string out;
  write_page(document, options, [&](std::string_view piece) { out += piece; });
  return out;
}

}  // namespace vortanik::plot
