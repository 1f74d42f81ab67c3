// quorvel-page-parts, run when the page is built (never in the page): writes
// what the page shows before its module arrives, from the layout and the
// session's texts, so that the page holds none of their words, numbers or
// colours itself:
//
//   quorvel-page-parts FOLDER
//
// FOLDER/form.html   Form1: every label, field and command an element whose
//                    id is its design name, and the lines of the box and the
//                    sketches in one SVG (for the narrow page also the box's
//                    frame and each sketch's lines on their own); the
//                    one-line dialog, the message box, the replies table and
//                    the list of kept computations
// FOLDER/form.css    the design's colours as custom properties, where each
//                    control sits and its face, in parts of Form1's width
//                    that scales the whole window to fit the browser's, and
//                    its row and columns on the narrow page
// FOLDER/texts.json  the counts of fields and labels, the menu, the grades
//                    and the words the page's scripts show
#include <algorithm>
#include <array>
#include <map>
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/decimal.h"
#include "core/ui.h"
#include "layout/colours.h"
#include "layout/layout.h"
#include "report/report.h"
#include "session/texts.h"

namespace quorvel {
namespace {

using namespace layout;

std::string Escaped(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string Json(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '<') {
      out += "\\u003c";  // never "</script>" inside the page
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", c);
      out += escape;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// The designed face first (a Windows machine has it; the serif one under
// its Latin name too), then the face the Qt window draws it with, then faces
// with Chinese that other systems have.
std::string Family(FontCode code) {
  const FontSpec& font = Font(code);
  const bool serif = font.face.find("Serif") != std::string_view::npos;
  std::string family = "\"" + std::string(font.designed_face) + "\", ";
  if (serif) family += "SimSun, ";
  family += "\"" + std::string(font.face) + "\", ";
  family += serif ? "\"Source Han Serif SC\", \"Songti SC\", serif"
                  : "\"Source Han Sans SC\", \"PingFang SC\", \"Microsoft YaHei\", sans-serif";
  return family;
}

std::string Css(Rgb colour) {
  return "rgb(" + std::to_string(colour.r) + ", " + std::to_string(colour.g) + ", " + std::to_string(colour.b) + ")";
}

// A length of the design, scaled with the window: --w is Form1's width. The
// division comes last: one twip is a twelfth of a pixel or less, which
// Firefox would round to its length unit (1/60 px) before multiplying.
std::string Twips(double twips) {
  return "calc(var(--w) * " + decimal::General(twips, 6) + " / " + std::to_string(kClientWidth) + ")";
}

std::string Percent(int part, int whole) { return decimal::General(100.0 * part / whole, 8) + "%"; }

// The phone's page (a narrow screen, page.css): the same controls in one
// column read top to bottom, on a grid of five columns (a margin, the
// caption, the tag the computation writes beside a field, the field, a
// margin). Each control is given its row and columns here, as custom
// properties that only the narrow page uses.
enum class Row { Title, Heading, Pair, Stacked, BoxBegin, BoxEnd, Commands };
struct PhoneRow {
  Row kind;
  std::string_view caption, tag, field;  // a heading or the title: caption only; the commands: caption and field
};
constexpr PhoneRow kPhoneRows[] = {
    {Row::Title, "Label1", {}, {}},
    // The results: what was computed, the misclosures and the precision.
    {Row::Stacked, "Label12", {}, "Text9"},
    {Row::Stacked, "Label26", {}, "Text25"},
    {Row::Heading, "Label13", {}, {}},
    {Row::Pair, "Label14", "Label33", "Text10"},
    {Row::Pair, "Label15", "Label32", "Text11"},
    {Row::Pair, "Label17", {}, "Text12"},
    {Row::Heading, "Label16", {}, {}},
    {Row::Pair, "Label18", {}, "Text13"},
    {Row::Pair, "Label19", {}, "Text14"},
    {Row::Pair, "Label20", {}, "Text15"},
    // The starting data and the orientation.
    {Row::Heading, "Label2", {}, {}},
    {Row::Pair, "Label3", {}, "Text1"},
    {Row::Pair, "Label4", {}, "Text2"},
    {Row::Pair, "Label21", {}, "Text16"},
    {Row::Pair, "Label38", {}, "Text22"},
    {Row::Pair, "Label39", {}, "Text23"},
    {Row::Pair, "Label40", {}, "Text24"},
    {Row::Pair, "Label5", {}, "Text3"},
    {Row::Pair, "Label34", {}, "Text21"},
    {Row::Heading, "Label6", {}, {}},
    {Row::Pair, "Label7", {}, "Text4"},
    // The box: the triangle being entered, then the point being listed.
    {Row::BoxBegin, {}, {}, {}},
    {Row::Pair, "Label8", "Label41", "Text5"},
    {Row::Pair, "Label31", "Label27", "Text20"},
    {Row::Pair, "Label28", "Label9", "Text6"},
    {Row::Pair, "Label29", "Label10", "Text7"},
    {Row::Pair, "Label30", "Label11", "Text8"},
    {Row::Heading, "Label22", {}, {}},
    {Row::Pair, "Label23", "Label35", "Text17"},
    {Row::Pair, "Label24", "Label36", "Text18"},
    {Row::Pair, "Label25", "Label37", "Text19"},
    {Row::BoxEnd, {}, {}, {}},
    {Row::Commands, "Command1", {}, "Command2"},
};

// The three sketches, each at the page's full width under the commands: the
// controls and lines right of the box, by the band they lie in.
constexpr int kSketchLeft = 9840;
constexpr int kSketchCount = 3;
bool InSketches(int left) { return left >= kSketchLeft; }
int SketchOf(int top) { return top < 3840 ? 0 : top < 6780 ? 1 : 2; }
struct Band {
  int top = kClientHeight, bottom = 0;
};
std::array<Band, kSketchCount> SketchBands() {
  std::array<Band, kSketchCount> bands{};
  const auto take = [&](int top, int bottom) {
    Band& band = bands[static_cast<std::size_t>(SketchOf(top))];
    band.top = std::min(band.top, top);
    band.bottom = std::max(band.bottom, bottom);
  };
  for (const Control& c : Controls()) {
    if (InSketches(c.left)) take(c.top, c.top + c.height);
  }
  for (const Line& line : Lines()) {
    if (InSketches(std::min(line.x1, line.x2))) take(std::min(line.y1, line.y2), std::max(line.y1, line.y2));
  }
  for (Band& band : bands) {
    band.top -= 60;  // room for the strokes
    band.bottom += 60;
  }
  return bands;
}
constexpr int kSketchWidth = kClientWidth - kSketchLeft;

// Each control's place on the phone's grid: "--row:R;--col:A/B", and for a
// sketch's controls where they sit in it and their size; "" for none.
std::map<std::string, std::string, std::less<>> PhonePlaces(int& sketch_row) {
  std::map<std::string, std::string, std::less<>> places;
  const auto put = [&](std::string_view name, int row, std::string_view columns) {
    // Both lines given: an absolutely placed control (a sketch's) would
    // otherwise reach to the grid's edge.
    places[std::string(name)] = "--row:" + std::to_string(row) + "/" + std::to_string(row + 1) + ";--col:" + std::string(columns);
  };
  int row = 1;
  int box = 0;
  for (const PhoneRow& r : kPhoneRows) {
    switch (r.kind) {
      case Row::Title:
      case Row::Heading: put(r.caption, row++, "2/5"); break;
      case Row::Stacked:
        put(r.caption, row++, "2/5");
        put(r.field, row++, "2/5");
        break;
      case Row::Pair:
        put(r.caption, row, r.tag.empty() ? "2/4" : "2/3");
        if (!r.tag.empty()) put(r.tag, row, "3/4");
        put(r.field, row++, "4/5");
        break;
      case Row::BoxBegin: box = row++; break;
      case Row::BoxEnd: places["Box"] = "--row:" + std::to_string(box) + "/" + std::to_string(++row) + ";--col:1/6"; break;
      case Row::Commands:
        put(r.caption, row, "2/5");
        put(r.field, row++, "2/5");
        break;
    }
  }
  const std::array<Band, kSketchCount> bands = SketchBands();
  sketch_row = row;
  for (int k = 0; k < kSketchCount; ++k) places["Sketch" + std::to_string(k + 1)] = "--row:" + std::to_string(row + k) + "/" + std::to_string(row + k + 1) + ";--col:1/6";
  for (const Control& c : Controls()) {
    if (!InSketches(c.left)) continue;
    const int k = SketchOf(c.top);
    const Band& band = bands[static_cast<std::size_t>(k)];
    const int height = band.bottom - band.top;
    put(c.name, row + k, "1/6");
    places[std::string(c.name)] += ";--x:" + Percent(c.left - kSketchLeft, kSketchWidth) +
                                   ";--y:" + Percent(c.top - band.top, height) + ";--pw:" + Percent(c.width, kSketchWidth) +
                                   ";--ph:" + Percent(c.height, height) +
                                   ";--fs:" + decimal::General(Font(c.font).points * 20 / kSketchWidth, 6);
  }
  return places;
}

std::string FormHtml() {
  // Top to bottom, then left to right: the order Tab walks the fields and
  // commands, and the order a screen reader reads the window.
  std::vector<const Control*> controls;
  for (const Control& c : Controls()) controls.push_back(&c);
  std::stable_sort(controls.begin(), controls.end(), [](const Control* a, const Control* b) {
    return a->top != b->top ? a->top < b->top : a->left < b->left;
  });
  std::string html = "<main id=\"Form1\" aria-label=\"Form1\">\n";
  html += "<svg id=\"Lines\" viewBox=\"0 0 " + std::to_string(kClientWidth) + " " + std::to_string(kClientHeight) +
          "\" aria-hidden=\"true\">";
  for (const Line& line : Lines()) {
    html += "<line id=\"" + std::string(line.name) + "\" x1=\"" + std::to_string(line.x1) + "\" y1=\"" +
            std::to_string(line.y1) + "\" x2=\"" + std::to_string(line.x2) + "\" y2=\"" + std::to_string(line.y2) +
            "\" stroke=\"" + Css(ColourOf(line.colour)) + "\" stroke-width=\"" +
            std::to_string(line.width * kTwipsPerPixel) + "\"/>";
  }
  html += "</svg>\n";
  for (const Control* c : controls) {
    const std::string id(c->name);
    switch (c->kind) {
      case Kind::Label:
        html += "<div id=\"" + id + "\"" + (InSketches(c->left) ? " class=\"sketch\"" : "") + ">" +
                Escaped(c->caption) + "</div>\n";
        break;
      case Kind::Field: {
        html += "<input id=\"" + id + "\" type=\"text\" spellcheck=\"false\" autocomplete=\"off\"";
        if (!c->named_by.empty()) html += " aria-labelledby=\"" + std::string(c->named_by) + "\"";
        html += ">\n";
        break;
      }
      case Kind::Button:
        html += "<button id=\"" + id + "\" type=\"button\"" + (id == "Command1" ? " autofocus" : "") + ">" +
                Escaped(c->caption) + "</button>\n";
        break;
    }
  }
  // The narrow page's frame of the box and its sketches, each the lines of
  // one sketch (drawn by the lines above, which the narrow page hides).
  html += "<span id=\"Box\" class=\"phone\" aria-hidden=\"true\"></span>\n";
  const std::array<Band, kSketchCount> bands = SketchBands();
  for (int k = 0; k < kSketchCount; ++k) {
    const Band& band = bands[static_cast<std::size_t>(k)];
    html += "<svg id=\"Sketch" + std::to_string(k + 1) + "\" class=\"phone\" viewBox=\"" + std::to_string(kSketchLeft) +
            " " + std::to_string(band.top) + " " + std::to_string(kSketchWidth) + " " +
            std::to_string(band.bottom - band.top) + "\" aria-hidden=\"true\">";
    for (const Line& line : Lines()) {
      if (InSketches(std::min(line.x1, line.x2)) && SketchOf(std::min(line.y1, line.y2)) == k) {
        html += "<use href=\"#" + std::string(line.name) + "\"/>";
      }
    }
    html += "</svg>\n";
  }
  html += "</main>\n";
  // The one-line dialog and the message box.
  html += "<dialog id=\"InputBox\" aria-labelledby=\"InputBoxPrompt\">\n"
          "<p id=\"InputBoxPrompt\"></p>\n"
          "<input id=\"InputBoxText\" type=\"text\" spellcheck=\"false\" autocomplete=\"off\" "
          "aria-labelledby=\"InputBoxPrompt\">\n"
          "<div class=\"buttons\"><button id=\"InputBoxOk\" type=\"button\">" +
          Escaped(session::kOk) + "</button><button id=\"InputBoxCancel\" type=\"button\">" +
          Escaped(session::kCancel) + "</button></div>\n</dialog>\n";
  html += "<dialog id=\"MessageBox\" aria-labelledby=\"MessageText\">\n<p id=\"MessageText\"></p>\n"
          "<div class=\"buttons\"><button id=\"MessageOk\" type=\"button\">" +
          Escaped(session::kOk) + "</button></div>\n</dialog>\n";
  // The replies table (F6): its rows are made by the page as they come into
  // view, between the two spacer rows that stand for the others.
  html += "<dialog id=\"RepliesTable\" aria-labelledby=\"RepliesTableTitle\">\n"
          "<p id=\"RepliesTableTitle\">" +
          Escaped(session::kTableTitle) +
          "</p>\n"
          "<label id=\"RepliesTableSearchLabel\" for=\"RepliesTableSearch\">" +
          Escaped(session::kTableSearch) +
          "</label>\n"
          "<input id=\"RepliesTableSearch\" type=\"text\" spellcheck=\"false\" autocomplete=\"off\">\n"
          "<div id=\"RepliesTableRows\" tabindex=\"-1\"><table>"
          "<colgroup><col class=\"name\"><col class=\"what\"><col class=\"reply\"></colgroup>"
          "<thead><tr><th scope=\"col\">" +
          Escaped(session::kTableName) + "</th><th scope=\"col\">" + Escaped(session::kTableWhat) +
          "</th><th scope=\"col\">" + Escaped(session::kTableReply) +
          "</th></tr></thead>"
          "<tbody id=\"RepliesTableBody\"><tr class=\"gap\"><td colspan=\"3\"></td></tr>"
          "<tr class=\"gap\"><td colspan=\"3\"></td></tr></tbody></table></div>\n"
          "<p id=\"RepliesTableKeys\">" +
          Escaped(session::kTableKeys) +
          "</p>\n"
          "<div class=\"buttons\"><button id=\"RepliesTableCompute\" type=\"button\">" +
          Escaped(session::kTableCompute) + "</button><button id=\"RepliesTableCancel\" type=\"button\">" +
          Escaped(session::kCancel) + "</button></div>\n</dialog>\n";
  // The computations kept in the browser, a row each, made by the page.
  html += "<dialog id=\"Kept\" aria-labelledby=\"KeptTitle\">\n<p id=\"KeptTitle\">" + Escaped(session::kKeptTitle) +
          "</p>\n<div id=\"KeptRows\"><table><tbody id=\"KeptList\"></tbody></table></div>\n<p id=\"KeptNone\" hidden>" +
          Escaped(session::kKeptNone) + "</p>\n<div class=\"buttons\"><button id=\"KeptClose\" type=\"button\">" +
          Escaped(session::kClose) + "</button></div>\n</dialog>\n";
  return html;
}

std::string FormCss() {
  std::string css = ":root{--ground:" + Css(kGround) + ";--field-ground:" + Css(kFieldGround) +
                    ";--button-ground:" + Css(kButtonGround) + ";--text:" + Css(kText) +
                    ";--box:" + Css(ColourOf(LineColour::Brown)) + "}\n";
  int sketch_row = 0;
  auto places = PhonePlaces(sketch_row);
  for (const Control& c : Controls()) {
    css += "#" + std::string(c.name) + "{left:" + Percent(c.left, kClientWidth) + ";top:" +
           Percent(c.top, kClientHeight) + ";width:" + Percent(c.width, kClientWidth) + ";height:" +
           Percent(c.height, kClientHeight) + ";font-family:" + Family(c.font) +
           ";font-size:" + Twips(Font(c.font).points * 20) + ";" + places[std::string(c.name)] + "}\n";
    places.erase(std::string(c.name));
  }
  for (const auto& [name, place] : places) css += "#" + name + "{" + place + "}\n";
  return css;
}

std::string_view CommandName(session::Command command) {
  switch (command) {
    case session::Command::Recompute: return "Recompute";
    case session::Command::RepliesTable: return "RepliesTable";
    case session::Command::OpenReplies: return "OpenReplies";
    case session::Command::SaveReplies: return "SaveReplies";
    case session::Command::OpenJournalFolder: return "OpenJournalFolder";
    case session::Command::SaveReport: return "SaveReport";
  }
  return "";
}

std::string TextsJson() {
  std::string json = "{\"fieldCount\":" + std::to_string(kFieldCount) +
                     ",\"labelCount\":" + std::to_string(kLabelCount) + ",\"menu\":[";
  for (const session::MenuItem& item : session::kMenu) {
    if (json.back() != '[') json += ',';
    json += "{\"command\":" + Json(CommandName(item.command)) + ",\"text\":" + Json(item.text) +
            ",\"keys\":" + Json(item.keys) + ",\"separator\":" + (item.separator_before ? "true" : "false") + "}";
  }
  json += "],\"gradeMenu\":" + Json(session::kGradeMenu) + ",\"noGrade\":" + Json(session::kNoGrade) + ",\"grades\":[";
  for (const Grade grade : kGrades) {
    if (json.back() != '[') json += ',';
    json += Json(NameOf(grade));
  }
  json += "],\"repliesFiles\":" + Json(session::kRepliesFiles.pattern.substr(1)) +
          ",\"bookFiles\":" + Json(session::kFieldBookFiles.pattern.substr(1)) +
          ",\"keptDownload\":" + Json(session::kKeptDownload) + ",\"ended\":" + Json(session::kPageEnded) + "}\n";
  return json;
}

bool Write(const std::string& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary);
  file << text;
  return static_cast<bool>(file);
}

}  // namespace
}  // namespace quorvel

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: quorvel-page-parts FOLDER\n");
    return 2;
  }
  // Every control has its place on the narrow page.
  int sketch_row = 0;
  const auto places = quorvel::PhonePlaces(sketch_row);
  for (const quorvel::layout::Control& c : quorvel::layout::Controls()) {
    if (!places.contains(std::string(c.name))) {
      std::fprintf(stderr, "quorvel-page-parts: %.*s has no place on the narrow page\n", static_cast<int>(c.name.size()),
                   c.name.data());
      return 1;
    }
  }
  const std::string folder = argv[1];
  if (!quorvel::Write(folder + "/form.html", quorvel::FormHtml()) ||
      !quorvel::Write(folder + "/form.css", quorvel::FormCss()) ||
      !quorvel::Write(folder + "/texts.json", quorvel::TextsJson())) {
    std::fprintf(stderr, "quorvel-page-parts: cannot write into %s\n", folder.c_str());
    return 1;
  }
  return 0;
}
