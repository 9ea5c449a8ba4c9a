// Numbers written with a fixed count of decimals, the same in every locale.
#pragma once

#include <string>

namespace logpellmark {

// Appends `value` with exactly `decimals` digits after a point ("-0.100000"), rounded to
// nearest; no minus sign on a value that rounds to zero. Appends nothing for NaN or infinity.
void AppendFixed(std::string& out, double value, int decimals);

}  // namespace logpellmark
