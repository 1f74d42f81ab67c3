#include "core/ui.h"

namespace quorvel {

std::string NameOf(Field field) { return "Text" + std::to_string(NumberOf(field)); }

std::string NameOf(Label label) { return "Label" + std::to_string(NumberOf(label)); }

}  // namespace quorvel
