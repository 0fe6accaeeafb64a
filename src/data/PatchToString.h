// Decimal text of a number as a default-formatted output stream writes it
// (12.5 -> "12.5", 3.0f -> "3").
#pragma once

#include <sstream>
#include <string>

namespace patch {

template <class T>
std::string to_string(const T& value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

}  // namespace patch
