// Records the window tests feed to a run: W1AW and K1ABC on 1 January 2000 (day 36526), W1AW-9
// the day before, with one report of each kind the tests need.
#pragma once

#include <string>

namespace logpellmark::testing {

// Station at column 28.
inline const std::string kW1awNewYear = "36526.5123456789 Port 1:   W1AW>APU25N,WIDE2-2:\r\n";
inline const std::string kW1awEve = "36525.9000000000 Port 1:   W1AW-9*>APU25N:\r\n";
inline const std::string kK1abc = "36526.6000000000 Port 1:   K1ABC>APRS:\r\n";
inline const std::string kPosition = "=5130.00N/00010.00W-Home\r\n";
inline const std::string kStatus = ">On the air\r\n";
inline const std::string kMicE = "`c51l\"Z>/]\"4(}\r\n";
// The start marker of an extract whose first record is kW1awNewYear.
inline const std::string kNewYearMarker = "36526.5123456789\xFEstart\r\n";

}  // namespace logpellmark::testing
