#pragma once
// Option tables: the localisation terms that name each stored choice, index = stored value. They are shown on
// screen and never stored.
#include <string>
#include <vector>

namespace nimbrel {

using OptionTable = std::vector<std::string>;

inline bool HasOption(const OptionTable& options, int index) {
    return index >= 0 && index < static_cast<int>(options.size());
}

// Stored values come from files the user can edit: one outside the table shows as its number.
inline std::string OptionTerm(const OptionTable& options, int index) {
    return HasOption(options, index) ? options[static_cast<size_t>(index)] : std::to_string(index);
}

}  // namespace nimbrel
