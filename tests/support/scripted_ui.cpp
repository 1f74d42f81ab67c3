#include "support/scripted_ui.h"

namespace quorvel::testing {

Op Op::Dialog(std::string_view prompt, std::string_view suggested) {
  Op op;
  op.kind = '?';
  op.text = prompt;
  op.suggested = suggested;
  return op;
}

Op Op::Error(std::string_view message) {
  Op op;
  op.kind = '!';
  op.text = message;
  return op;
}

std::string ProtocolLine(const Op& op) {
  switch (op.kind) {
    case '?': return "? " + op.text;
    case 'T': return NameOf(op.field) + " = " + op.text;
    case 'L': return NameOf(op.label) + " = " + op.text;
    default: return "! " + op.text;
  }
}

std::string Transcript(const std::vector<Op>& log) {
  std::string out;
  for (const Op& op : log) {
    out += ProtocolLine(op);
    out += '\n';
  }
  return out;
}

std::ostream& operator<<(std::ostream& os, const Op& op) {
  os << ProtocolLine(op);
  if (!op.suggested.empty()) os << " [suggested \"" << op.suggested << "\"]";
  return os;
}

std::string ScriptedUi::InputBox(std::string_view prompt, std::string_view suggested) {
  log.push_back(Op::Dialog(prompt, suggested));
  if (answer_) return answer_(prompt, suggested);
  if (replies_.empty()) {
    if (when_out_ == WhenOut::Throw) throw OutOfReplies();
    return {};
  }
  std::string reply = std::move(replies_.front());
  replies_.pop_front();
  return reply;
}

void ScriptedUi::SetText(Field field, std::string_view text) {
  log.emplace_back(field, text);
  fields[field] = std::string(text);
}

void ScriptedUi::SetCaption(Label label, std::string_view text) {
  log.emplace_back(label, text);
  labels[label] = std::string(text);
}

void ScriptedUi::ReportError(std::string_view message) {
  log.push_back(Op::Error(message));
  errors.emplace_back(message);
}

std::vector<std::string> ScriptedUi::Prompts() const {
  std::vector<std::string> prompts;
  for (const Op& op : log)
    if (op.kind == '?') prompts.push_back(op.text);
  return prompts;
}

std::vector<std::string> ScriptedUi::Writes(Field field) const {
  std::vector<std::string> texts;
  for (const Op& op : log)
    if (op.Writes(field)) texts.push_back(op.text);
  return texts;
}

std::vector<std::string> ScriptedUi::Writes(Label label) const {
  std::vector<std::string> texts;
  for (const Op& op : log)
    if (op.Writes(label)) texts.push_back(op.text);
  return texts;
}

}  // namespace quorvel::testing
