#include "analysis/QdCube.h"

namespace qd {

namespace {

// Appends the literals of the cube in table order, joined by op.
void AppendLiterals(std::string& out, const TCube& cube, const TNames& names, bool negate,
                    const char* op) {
  const auto n = static_cast<std::int32_t>(names.size());
  bool first = true;
  for (std::int32_t i = 0; i < n; ++i) {
    const std::uint32_t bit = std::uint32_t{1} << (n - 1 - i);
    if (!(cube.Care & bit))
      continue;
    if (!first)
      out += op;
    first = false;
    if (((cube.Value & bit) != 0) == negate)
      out += '!';
    out += names[static_cast<std::size_t>(i)];
  }
}

} // namespace

std::string ConjunctionText(const TCube& cube, const TNames& names) {
  if (cube.Care == 0)
    return "1";
  std::string out;
  AppendLiterals(out, cube, names, false, " & ");
  return out;
}

std::string ClauseText(const TCube& cube, const TNames& names) {
  if (cube.Care == 0)
    return "0";
  std::string out;
  AppendLiterals(out, cube, names, true, " | ");
  return out;
}

std::string DnfText(const TCubes& terms, const TNames& names) {
  if (terms.empty())
    return "0";
  std::string out;
  for (const TCube& term : terms) {
    if (!out.empty())
      out += " | ";
    out += ConjunctionText(term, names);
  }
  return out;
}

std::string CnfText(const TCubes& clauses, const TNames& names) {
  if (clauses.empty())
    return "1";
  std::string out;
  for (const TCube& clause : clauses) {
    if (!out.empty())
      out += " & ";
    const bool bracket = clauses.size() > 1 && clause.Literals() > 1;
    if (bracket)
      out += '(';
    out += ClauseText(clause, names);
    if (bracket)
      out += ')';
  }
  return out;
}

} // namespace qd
