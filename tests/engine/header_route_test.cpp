// The route after a header's station: destination and path, without UI-View's own tail.
#include <gtest/gtest.h>

#include <string>

#include "header_route.h"
#include "log_record.h"
#include "test_files.h"

namespace logpellmark {
namespace {

using testing::Header;

// The route starts behind the ">" that follows the station and stops before the first " <UI".
// Where no such tail stands, one trailing colon is taken off instead. The first comma then splits
// what is left: "APRS,qAR,A:B::" becomes the route "APRS,qAR,A:B:", with destination "APRS" and
// path "qAR,A:B:".
TEST(RouteOfHeader, SplitsDestinationAndPath) {
    const struct {
        const char* name;
        std::string header;
        std::string route;
        std::string destination;
        // Later commas stay in the path; a route without a comma is all destination and leaves
        // this empty.
        std::string path;
    } cases[] = {
        {"ISO layout with UI-View's tail",
         "2009-01-02 12:34:56 12:34:56R G4ABC>APRS,WIDE2-2 <UI Len=19>:", "APRS,WIDE2-2", "APRS",
         "WIDE2-2"},
        {"older layout with UI-View's tail",
         "46020.5203988089 03:41:19R G4ABC>APU25N,WIDE1-1*,WIDE2-1 <UI R Len=32>:",
         "APU25N,WIDE1-1*,WIDE2-1", "APU25N", "WIDE1-1*,WIDE2-1"},
        {"no path", "46020.5203988089 03:41:19R G4ABC>APRS <UI R Len=32>:", "APRS", "APRS", ""},
        {"no tail, a trailing colon", Header("46020.5", "W1AW"), "APU25N,WIDE2-2,qAR,DB0ABC",
         "APU25N", "WIDE2-2,qAR,DB0ABC"},
        {"no tail, no colon", Header("46020.5", "W1AW", "APRS,WIDE2-2"), "APRS,WIDE2-2", "APRS",
         "WIDE2-2"},
        {"only the last colon goes", Header("46020.5", "W1AW", "APRS,qAR,A:B::"), "APRS,qAR,A:B:",
         "APRS", "qAR,A:B:"},
        {"the first tail ends it", Header("46020.5", "W1AW", "APRS <UI C <UI Len=3>:"), "APRS",
         "APRS", ""},
        {"a blank that begins no tail", Header("46020.5", "W1AW", "APRS,A B < <UI Len=3>:"),
         "APRS,A B <", "APRS", "A B <"},
        {"a tail at the very end", Header("46020.5", "W1AW", "APRS <UI"), "APRS", "APRS", ""},
        {"a tail cut short by the end", Header("46020.5", "W1AW", "APRS <U:"), "APRS <U",
         "APRS <U", ""},
        {"station heard through a digipeater", Header("46020.5", "W1AW-9*", "APRS,WIDE1-1*:"),
         "APRS,WIDE1-1*", "APRS", "WIDE1-1*"},
        {"a lone star for a station", "2009-01-02 12:34:56 12:34:56R *>APRS,RELAY <UI Len=4>:",
         "APRS,RELAY", "APRS", "RELAY"},
        {"empty route", Header("46020.5", "W1AW", ":"), "", "", ""},
        {"a comma first: no destination", Header("46020.5", "W1AW", ",WIDE2-2:"), ",WIDE2-2", "",
         "WIDE2-2"},
    };
    for (const auto& c : cases) {
        // StationOfHeader leaves one trailing star out of its result, so behind "W1AW-9" in
        // "W1AW-9*>APRS" comes "*", not ">". The route must still be found past that star, even
        // when the station itself is empty.
        const HeaderRoute route = RouteOfHeader(c.header, StationOfHeader(c.header));
        EXPECT_EQ(route.route, c.route) << c.name;
        EXPECT_EQ(route.destination, c.destination) << c.name;
        EXPECT_EQ(route.path, c.path) << c.name;
    }
}

// A station that does not lead up to a ">" gives three empty fields, not a failure.
TEST(RouteOfHeader, IsEmptyForAStationNotFollowedByTheRoute) {
    const std::string header = Header("46020.5", "W1AW");
    // Equal in text to the header's station but held in other storage, so matching the characters
    // is not enough: the view has to point into the header.
    const std::string elsewhere = "W1AW";
    const std::string_view inHeader(header);
    // Column 28 is index 27, so the three-character view is "W1A" and the next byte is "W",
    // neither a star nor a ">".
    const struct {
        const char* name;
        std::string_view station;
    } cases[] = {
        {"a station outside the header", elsewhere},
        {"a station that stops short of the >", inHeader.substr(27, 3)},
        {"a station running to the header's end", inHeader.substr(27)},
    };
    for (const auto& c : cases) {
        const HeaderRoute route = RouteOfHeader(header, c.station);
        EXPECT_TRUE(route.route.empty() && route.destination.empty() && route.path.empty())
            << c.name;
    }
}

}  // namespace
}  // namespace logpellmark
