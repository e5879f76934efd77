#include "host/cli/output_extensions.h"

#include <string_view>

#include "host/cli/analysis_session.h"
#include "host/cli/line_words.h"

namespace PendrelHost {

namespace {

// The kinds of file the extensions name, as a person calls them.
struct NamedExtension {
  std::string_view extension;
  std::string_view kind;
};
constexpr NamedExtension kNamedExtensions[] = {
    {".csv", "a CSV file"},         {".txt", "a text file"},        {".svg", "an SVG picture"},
    {".png", "a PNG picture"},      {".jpg", "a JPEG picture"},     {".jpeg", "a JPEG picture"},
    {".gif", "a GIF picture"},      {".tif", "a TIFF picture"},     {".tiff", "a TIFF picture"},
    {".emf", "a metafile"},         {".pdf", "a PDF file"},         {".html", "an HTML page"},
    {".htm", "an HTML page"},       {".edf", "a recording"},        {".bdf", "a recording"},
    {".gdf", "a recording"},        {".hea", "a recording's header"},
};

// What an output writes, and the extensions that name it (none for a document).
struct Written {
  std::string_view words;
  std::string_view first, second;
};

Written WrittenAs(WrittenKind kind) {
  switch (kind) {
    case WrittenKind::kCsv:
      return {"CSV (.csv or .txt)", ".csv", ".txt"};
    case WrittenKind::kText:
      return {"text (.txt or .csv)", ".txt", ".csv"};
    case WrittenKind::kSvg:
      return {"an SVG picture (.svg)", ".svg", ".svg"};
    case WrittenKind::kDocument:
      break;
  }
  return {"a document", {}, {}};
}

}  // namespace

void CheckOutputExtension(const std::filesystem::path& path, WrittenKind kind) {
  const std::string extension = LowerExtension(path);
  const Written written = WrittenAs(kind);
  if (!extension.empty() && (extension == written.first || extension == written.second)) return;
  const std::string refusal = "cannot write " + path.string() + ": it would hold " + std::string(written.words);
  for (const NamedExtension& named : kNamedExtensions) {
    if (extension == named.extension) {
      throw SessionError(refusal + ", but " + extension + " names " + std::string(named.kind));
    }
  }
  // A picture's name says what it is to every program that opens it.
  if (kind == WrittenKind::kSvg) throw SessionError(refusal + ", so its name ends in .svg");
}

}  // namespace PendrelHost
