// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/QdCompleteness.h"

#include <algorithm>
#include <bit>
#include <map>

#include "analysis/QdNormalForms.h"

namespace qd {

namespace {

// Decides by Post's criterion whether a system of functions is complete, and lists the bases it
// contains. CheckCompleteness gives each function a five-bit mask of the classes it breaks and
// groups functions by mask. MinimalCovers finds the sets of masks that together break all five
// classes, and ExpandCover turns each set into lists of function indices. Working on masks keeps
// the search small, since functions with equal masks are interchangeable.
constexpr std::uint32_t AllClasses = 0b11111;

// Bit c set: the function lies outside class c, so it breaks it.
std::uint32_t Breaks(const std::array<TPostMembership, 5>& classes) {
  std::uint32_t mask = 0;
  for (std::size_t c = 0; c < classes.size(); ++c)
    if (!classes[c].Member)
      mask |= 1u << c;
  return mask;
}

// The sets of distinct masks (at most five of them: a basis needs no more
// than one function per class) that break every class, none of them spare.
std::vector<std::vector<std::uint32_t>> MinimalCovers(const std::vector<std::uint32_t>& masks) {
  std::vector<std::vector<std::uint32_t>> covers;
  std::vector<std::uint32_t> chosen;
  auto minimal = [&] {
    // A mask that added a class when chosen can become spare later: after 00011 and 00110, the
    // mask 11101 completes the cover, yet 00011 and 11101 suffice without 00110. So each mask is
    // left out in turn and the rest tested.
    for (std::size_t skip = 0; skip < chosen.size(); ++skip) {
      std::uint32_t rest = 0;
      for (std::size_t k = 0; k < chosen.size(); ++k)
        rest |= k == skip ? 0 : chosen[k];
      if (rest == AllClasses)
        return false;
    }
    return true;
  };
  auto extend = [&](auto&& self, std::size_t from, std::uint32_t covered) -> void {
    if (covered == AllClasses) {
      if (minimal())
        covers.push_back(chosen);
      return;
    }
    if (chosen.size() == 5)
      return;
    // Starting after the last chosen index makes each set come up once, in one order.
    for (std::size_t i = from; i < masks.size(); ++i) {
      if ((masks[i] & ~covered) == 0)
        continue; // adds nothing, so the cover would not be minimal
      chosen.push_back(masks[i]);
      self(self, i + 1, covered | masks[i]);
      chosen.pop_back();
    }
  };
  extend(extend, 0, 0);
  return covers;
}

// Every choice of one function per mask of a cover, as sorted index lists.
void ExpandCover(const std::vector<std::uint32_t>& cover,
                 const std::map<std::uint32_t, std::vector<std::size_t>>& byMask,
                 TCompleteness& result) {
  std::uint64_t count = 1;
  for (const std::uint32_t mask : cover)
    count *= byMask.at(mask).size();
  // The full product is added even when the list below stops at MaxListedBases: masks shared by 2
  // and 3 functions add 6.
  result.BasisCount += count;
  std::vector<std::size_t> pick(cover.size(), 0);
  for (std::uint64_t k = 0; k < count && result.Bases.size() < MaxListedBases; ++k) {
    std::vector<std::size_t> basis;
    for (std::size_t j = 0; j < cover.size(); ++j)
      basis.push_back(byMask.at(cover[j])[pick[j]]);
    // The picks follow the order of the masks, not of the functions; BasisOrder compares index
    // lists and needs them ascending.
    std::sort(basis.begin(), basis.end());
    result.Bases.push_back(std::move(basis));
    for (std::size_t j = cover.size(); j-- > 0;) { // the next choice, like an odometer
      if (++pick[j] < byMask.at(cover[j]).size())
        break;
      pick[j] = 0;
    }
  }
}

bool BasisOrder(const std::vector<std::size_t>& a, const std::vector<std::size_t>& b) {
  return a.size() != b.size() ? a.size() < b.size() : a < b;
}

} // namespace

TCompleteness CheckCompleteness(const std::vector<TSystemFunction>& system) {
  TCompleteness result;
  std::uint32_t broken = 0;
  std::map<std::uint32_t, std::vector<std::size_t>> byMask;
  for (std::size_t i = 0; i < system.size(); ++i) {
    const TSystemFunction& f = system[i];
    result.Classes.push_back(PostClasses(f.Values, ZhegalkinCoefficients(f.Values), f.Names));
    const std::uint32_t mask = Breaks(result.Classes.back());
    broken |= mask;
    // A function lying in all five classes breaks none, so it can be part of no basis and is left
    // out of the search.
    if (mask != 0)
      byMask[mask].push_back(i);
  }
  // Bit c here is the class of enum value c, the same numbering as the Classes array. An empty
  // system breaks nothing and is listed as closed in all five.
  for (std::uint32_t c = 0; c < 5; ++c)
    if (!(broken & (1u << c)))
      result.ClosedIn.push_back(static_cast<TPostClass>(c));
  result.Complete = broken == AllClasses;
  if (!result.Complete)
    return result;
  // At most 31 different nonzero masks exist, however many functions the system has.
  std::vector<std::uint32_t> masks;
  for (const auto& [mask, functions] : byMask)
    masks.push_back(mask);
  auto covers = MinimalCovers(masks);
  // Smaller covers are expanded first, so when the list reaches MaxListedBases it is the larger
  // bases that go unlisted.
  std::stable_sort(covers.begin(), covers.end(),
                   [](const auto& a, const auto& b) { return a.size() < b.size(); });
  for (const auto& cover : covers)
    ExpandCover(cover, byMask, result);
  // Covers of one size yield index lists in mask order, so the whole list is sorted once more by
  // size and then by index.
  std::sort(result.Bases.begin(), result.Bases.end(), BasisOrder);
  return result;
}

std::string CompletenessVerdict(const TCompleteness& completeness) {
  if (completeness.Complete)
    return "система полна";
  std::string classes;
  for (const TPostClass c : completeness.ClosedIn)
    classes += (classes.empty() ? "" : ", ") + std::string(PostClassNames[c]);
  // An incomplete system has at least one class in ClosedIn; the noun is singular for exactly one.
  return std::string("не полна: все функции лежат в ") +
         (completeness.ClosedIn.size() == 1 ? "классе " : "классах ") + classes;
}

} // namespace qd
