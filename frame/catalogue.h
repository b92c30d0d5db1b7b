// The catalogue's tables, one per language, and the check each passes
// when it is compiled: every message, in the order of Message, each with its
// first form and no form after a missing one. frame/messages.h says what a
// table holds; a table's file is built with missing-field warnings on, so
// that a row cannot be left half-filled.
#ifndef D88CUT_FRAME_CATALOGUE_H
#define D88CUT_FRAME_CATALOGUE_H

#include <span>

#include "frame/messages.h"

namespace frame {

template <std::size_t N>
constexpr bool IsWholeCatalogue(const Wording (&table)[N]) {
  if (N != MessageCount) return false;
  for (std::size_t k = 0; k < N; ++k) {
    if (static_cast<std::size_t>(table[k].id) != k || table[k].forms[0] == nullptr) return false;
    for (std::size_t form = 1; form < MaxPluralForms; ++form) {
      if (table[k].forms[form] != nullptr && table[k].forms[form - 1] == nullptr) return false;
    }
  }
  return true;
}

std::span<const Wording> EnglishCatalogue();
std::span<const Wording> JapaneseCatalogue();

// The wording of `message` in `language`.
const Wording& WordingOf(Language language, Message message);

}  // namespace frame

#endif  // D88CUT_FRAME_CATALOGUE_H
