// quorvel-page-parts, run when the page is built (never in the page): writes
// what the page shows before its module arrives, from the layout and the
// session's texts, so that the page holds none of their words, numbers or
// colours itself:
//
//   quorvel-page-parts FOLDER
//
// FOLDER/form.html   Form1: every label, field and command an element whose
//                    id is its design name, and the lines of the box and the
//                    sketches in one SVG; the one-line dialog, the message
//                    box, the replies table and the list of kept computations
// FOLDER/form.css    the design's colours as custom properties, and where
//                    each control sits and its face, in twips of a unit that
//                    scales the whole window to fit the browser's
// FOLDER/texts.json  the counts of fields and labels, the menu, the grades
//                    and the words the page's scripts show
#include <algorithm>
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

std::string Twips(double twips) { return "calc(var(--t) * " + decimal::General(twips, 6) + ")"; }

std::string Percent(int part, int whole) { return decimal::General(100.0 * part / whole, 8) + "%"; }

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
      case Kind::Label: html += "<div id=\"" + id + "\">" + Escaped(c->caption) + "</div>\n"; break;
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
                    ";--button-ground:" + Css(kButtonGround) + ";--text:" + Css(kText) + "}\n";
  for (const Control& c : Controls()) {
    css += "#" + std::string(c.name) + "{left:" + Percent(c.left, kClientWidth) + ";top:" +
           Percent(c.top, kClientHeight) + ";width:" + Percent(c.width, kClientWidth) + ";height:" +
           Percent(c.height, kClientHeight) + ";font-family:" + Family(c.font) +
           ";font-size:" + Twips(Font(c.font).points * 20) + "}\n";
  }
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
  for (const GradeLimits& limits : kGradeLimits) {
    if (json.back() != '[') json += ',';
    json += Json(limits.name);
  }
  json += "],\"repliesFiles\":" + Json(session::kRepliesFiles.pattern.substr(1)) +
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
  const std::string folder = argv[1];
  if (!quorvel::Write(folder + "/form.html", quorvel::FormHtml()) ||
      !quorvel::Write(folder + "/form.css", quorvel::FormCss()) ||
      !quorvel::Write(folder + "/texts.json", quorvel::TextsJson())) {
    std::fprintf(stderr, "quorvel-page-parts: cannot write into %s\n", folder.c_str());
    return 1;
  }
  return 0;
}
