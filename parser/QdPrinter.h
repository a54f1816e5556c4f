// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Formulas written out in a notation of the user's choice: the program's
// own ASCII, which the editor reads back, Unicode as textbooks print it
// (¬x₁ ∧ x₂ ∨ x₃), or LaTeX (\neg x_1 \land x_2 \lor x_3). Every writer of
// formulas makes ASCII; the notation is applied to its text afterwards.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/QdCore.h"

namespace qd {

enum class TNotation : std::uint8_t { Ascii, Unicode, Latex };

// "ascii", "unicode", "latex"; empty for another word.
std::optional<TNotation> NotationByName(std::string_view name);

// A formula in the program's ASCII (in the extended notation when it holds
// nand, nor or indexed names) rewritten token by token in the notation.
// ASCII gives the text back as it is; so does any notation for a text with
// characters above 127.
std::string InNotation(std::string_view formula, TNotation notation);

// The tree in the notation, bracketed only where the extended notation's
// precedence needs it. In ASCII the extended notation reads it back to the
// same function (the classic one too when it holds no nand, nor or index).
std::string FormulaText(const TExpression& tree, const TNames& names,
                        TNotation notation = TNotation::Ascii);

} // namespace qd
