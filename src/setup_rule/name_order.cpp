/*
 * Orders file names with ASCII letters of either case taken alike, then by raw bytes, so that two
 * names tie only when they are identical.
 */
#include "setup_rule/name_order.h"

#include <algorithm>

namespace torvane::setup_rule {

namespace {

unsigned char lower(char c) {
    // A byte beyond ASCII passes unchanged: the 0xC3 that starts é sorts after 'z'.
    return static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
}

} // namespace

bool comesBefore(std::string_view a, std::string_view b) {
    const auto byLetter = [](char x, char y) {
        return lower(x) < lower(y);
    };
    if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), byLetter)) {
        return true;
    }
    if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), byLetter)) {
        return false;
    }
    // std::string_view compares its characters as unsigned.
    return a < b;
}

} // namespace torvane::setup_rule
