#pragma once

// Fixtures of the writer tests: a table source of fixed rows, a chart that
// draws a plain picture, image files made on the spot, and the one script of
// operations every writer's golden output comes from.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <QImage>

#include "foundation/collections/AdvTables.h"
#include "reports/charts/AdvCharts.h"
#include "foundation/volumes/AfsEntities.h"
#include "reports/documents/AdvDocuments.h"
#include "tests/foundation/support/FileTesting.h"
#include "tests/foundation/volumes/VolumesTesting.h"

namespace documents_testing {

// Rows of texts; the row style alternates "RowEven", "RowOdd" from the first.
class TTestTable : public TAdvTable {
  ADV_CLASS(TTestTable, TAdvTable)

  struct TColumnSpec {
    TColumnSpec(std::string title_, TAdvAlignment alignment_ = TAdvAlignment::Left,
                std::string footer_ = {}, std::string width_ = {})
        : title(std::move(title_)),
          alignment(alignment_),
          footer(std::move(footer_)),
          width(std::move(width_)) {}
    std::string title;
    TAdvAlignment alignment;
    std::string footer;
    std::string width;
  };

  static TRef<TTestTable> Make(const std::vector<TColumnSpec>& columns,
                               std::vector<std::vector<std::string>> rows) {
    auto table = MakeRef<TTestTable>();
    for (const TColumnSpec& spec : columns) {
      TAdvColumn* column = table->Columns()->AddColumn();
      column->SetTitle(spec.title);
      column->SetAlignment(spec.alignment);
      column->SetFooter(spec.footer);
      column->SetWidth(spec.width);
    }
    table->rows_ = std::move(rows);
    return table;
  }

  void First() override {
    row_ = 0;
    SetRowClass("RowEven");
  }
  void Next() override {
    ++row_;
    SetRowClass(row_ % 2 == 0 ? "RowEven" : "RowOdd");
  }
  bool More() override { return row_ < rows_.size(); }
  std::string GetText(int32_t column) override { return rows_[row_][column]; }

 private:
  std::vector<std::vector<std::string>> rows_;
  std::size_t row_ = 0;
};

// A chart whose picture is a filled rectangle.
class TTestChart : public TAdvChart {
  ADV_CLASS(TTestChart, TAdvChart)

  const QImage* GetGraphic() override { return &picture_; }
  void Render() override {
    picture_ = QImage(64, 48, QImage::Format_RGB32);
    picture_.fill(Qt::darkGreen);
    ++renderings_;
  }
  int32_t renderings_ = 0;

 private:
  QImage picture_;
};

// A picture file of `format` ("PNG", "BMP") at `path`.
inline std::string WriteImageFile(const std::string& path, const char* format,
                                  Qt::GlobalColor colour = Qt::blue) {
  QImage image(16, 12, QImage::Format_RGB32);
  image.fill(colour);
  image.save(QString::fromStdString(path), format);
  return path;
}

// The files the script uses, in the folder "sources/" of the test's folder.
struct TScriptFiles {
  explicit TScriptFiles(const support_testing::TTempFolder& folder)
      : sources(folder.MakeFolder("sources/")),
        logo(WriteImageFile(sources + "logo.png", "PNG")),
        metafile(folder.Write("sources/drawing.wmf",
                              std::string("\xD7\xCD\xC6\x9A") + " not a picture")),
        missing(sources + "missing.png"),
        style_sheet(folder.Write("sources/Report.css", "body { font-family: sans-serif; }\r\n")) {}

  std::string sources;
  std::string logo;
  std::string metafile;
  std::string missing;
  std::string style_sheet;
};

// Calls every operation of the writer interface once or more, with texts
// that need escaping, sections three deep (collapsible and not), tables with
// and without header and footer, link cells, pictures, a chart and a page
// break. The writer must be set up (file name, volume) but not open.
inline void WriteScript(TAdvDocument& document, const TScriptFiles& files) {
  auto users = TTestTable::Make({{"User", TAdvAlignment::Left, "Total", "40%"},
                                 {"Site", TAdvAlignment::Left, "", "40%"},
                                 {"Hits", TAdvAlignment::Right, "19", "20%"}},
                                {{"alice", "www.example.com", "12"},
                                 {"bob & \"carol\"", "javascript://alert(1)", "7"},
                                 {"<b>dave</b>", "https://example.org/a?b=1&c=\"2\"", "0"}});
  auto ports = TTestTable::Make(
      {{"Site Port", TAdvAlignment::Center, "", "50%"}, {"URL", TAdvAlignment::Right, "", "50%"}},
      {{"80", "ftp://files.example.com/"}, {"443", "http://\"><script>x</script>"}});
  ports->Columns()->SetShowHeader(false);
  ports->Columns()->SetShowFooter(false);
  auto hidden =
      TTestTable::Make({{"Shown"}, {"Hidden"}}, {{"a\tb", "secret"}, {"line\r\nbreak", "x"}});
  hidden->Columns()->GetColumn(1)->SetVisible(false);
  hidden->Columns()->SetShowFooter(false);
  TRef<TTestChart> chart = MakeRef<TTestChart>();
  QImage graphic(20, 10, QImage::Format_RGB32);
  graphic.fill(Qt::red);

  document.SetTitle("Sales & <Marketing> \"2024\"");
  document.SetStyleSheet(files.style_sheet);
  document.Open();
  document.Style("Title").Paragraph("Sales & <Marketing>");
  document.Style("Subtitle").Text("From 1 January\r\nto 31 January");
  document.Text("plain \"quoted\" 'text'");
  document.Style("Logo").Image(files.logo);
  document.Style("Heading").BeginSection("Users & Hosts");
  document.Style("Description").Paragraph("Who came, \"by hits\"");
  document.Style("Table").Table(*users);
  document.Style("Chart").Chart(*chart);
  document.Style("Heading").BeginSectionWith("Ports", true);
  document.Style("Overview").Table(*ports);
  document.Link("Example <site>", "http://www.example.com/a?b=1&c=2", "top");
  document.Anchor("top");
  document.Style("Heading").BeginSectionWith("\"><script>alert(1)</script>", false);
  document.Table(*hidden);
  document.ImageWith(files.missing, "alt=\"none\"");
  document.Image(files.metafile);
  document.Graphic(graphic);
  document.EndSection();
  document.EndSection();
  document.Style("Heading").BeginSectionWith("Sessions", true);
  document.Paragraph("Inside the second collapsible section");
  document.Style("Logo").Image(files.logo);
  document.EndSection();
  document.EndSection();
  document.PageBreak();
  document.Style("Heading").BeginSectionWith("Protocols", true);
  document.Paragraph("Last words");
  document.EndSection();
  document.Close();
}

// The names of every file of a volume, sorted.
inline std::vector<std::string> FileNames(TAfsVolume* volume) {
  std::vector<std::string> names = volumes_testing::EntityNames(volume);
  std::sort(names.begin(), names.end());
  return names;
}

// The files of a folder and its sub-folders, relative to it, sorted.
inline std::vector<std::string> FolderFiles(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) {
      names.push_back(std::filesystem::relative(entry.path(), folder).string());
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Standard output and error of a command.
inline std::string RunCommand(const std::string& command) {
  std::string output;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return "cannot run " + command;
  std::array<char, 4096> buffer;
  while (std::size_t n = fread(buffer.data(), 1, buffer.size(), pipe))
    output.append(buffer.data(), n);
  pclose(pipe);
  return output;
}

inline bool HaveXmllint() { return RunCommand("command -v xmllint").find("xmllint") != std::string::npos; }

// A value that the HTML parser reads from the page.
inline std::string XPath(const std::string& page, const std::string& expression) {
  std::string value = RunCommand("xmllint --html --xpath '" + expression + "' '" + page + "'");
  if (value.ends_with('\n')) value.pop_back();
  return value;
}

}  // namespace documents_testing
