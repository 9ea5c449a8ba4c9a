// Writes a synthetic UI-View-style APRS log of a given size for the benchmark: the same
// seed always gives the same bytes, on any platform, so runs on different days compare.
//
// Usage: make_log [--seed N] SIZE_MIB OUTPUT   (OUTPUT "-" is standard output)

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// splitmix64: tiny, fast and defined to the bit, unlike the standard distributions whose
// output differs between library implementations.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}

    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // A whole number in [0, bound).
    std::uint32_t below(std::uint32_t bound) {
        return static_cast<std::uint32_t>(((next() >> 32) * bound) >> 32);
    }
    // Yes with the given chance in a thousand.
    bool perMille(std::uint32_t chance) { return below(1000) < chance; }
    template <typename T, std::size_t N>
    const T& pick(const std::array<T, N>& items) {
        return items[below(static_cast<std::uint32_t>(N))];
    }

private:
    std::uint64_t state_;
};

// The output buffer: records are formatted straight into it and written in large blocks.
class Output {
public:
    explicit Output(std::FILE* file) : file_(file) { buffer_.reserve(kBlock + 4096); }

    void put(std::string_view text) { buffer_.append(text); }
    void put(char c) { buffer_.push_back(c); }
    // A whole number, right-aligned in `width` with leading zeros.
    void putNumber(std::uint64_t value, int width) {
        char digits[24];
        int n = 0;
        do {
            digits[n++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value != 0);
        for (int i = n; i < width; ++i) buffer_.push_back('0');
        while (n > 0) buffer_.push_back(digits[--n]);
    }
    void endLine() { buffer_.append("\r\n"); }

    std::size_t pending() const { return buffer_.size(); }
    // The text put since `mark`, for copying part of a line elsewhere.
    std::string_view since(std::size_t mark) const {
        return std::string_view(buffer_).substr(mark);
    }
    void dropFrom(std::size_t mark) { buffer_.resize(mark); }

    // Writes the buffer when it is full (or always, when `force`). False on a write error.
    bool flush(bool force) {
        if (buffer_.size() < kBlock && !force) return true;
        const std::size_t size = buffer_.size();
        written_ += size;
        const bool ok = std::fwrite(buffer_.data(), 1, size, file_) == size;
        buffer_.clear();
        return ok;
    }
    std::uint64_t total() const { return written_ + buffer_.size(); }

private:
    static constexpr std::size_t kBlock = std::size_t{1} << 22;
    std::FILE* file_;
    std::string buffer_;
    std::uint64_t written_ = 0;
};

// What a station mostly sends, which decides the mix of report kinds in its records.
enum class Profile { Mobile, Home, Weather, Digipeater, Internet };

struct Station {
    std::string call;
    Profile profile;
};

constexpr std::array<std::string_view, 24> kPrefixes = {
    "DL", "DB", "DO", "DK", "DJ", "DF", "G", "M", "2E", "PA", "PD", "ON",
    "F", "OE", "HB9", "OK", "SP", "W", "K", "N", "VK", "EA", "IZ", "OZ"};

// A plausible call sign: prefix, district digit, two or three letters, maybe an SSID.
std::string MakeCall(Random& random, bool withMobileSsid) {
    std::string call(random.pick(kPrefixes));
    if (call.size() < 3 || call.back() < '0' || call.back() > '9') {
        call.push_back(static_cast<char>('0' + random.below(10)));
    }
    const std::uint32_t letters = 2 + random.below(2);
    for (std::uint32_t i = 0; i < letters; ++i) {
        call.push_back(static_cast<char>('A' + random.below(26)));
    }
    static constexpr std::array<std::string_view, 10> kSsids = {
        "", "", "", "", "-1", "-2", "-5", "-10", "-13", "-15"};
    static constexpr std::array<std::string_view, 4> kMobileSsids = {"-7", "-8", "-12", "-14"};
    call.append(withMobileSsid ? random.pick(kMobileSsids) : random.pick(kSsids));
    return call;
}

// A few hundred stations. The ones the benchmark asks for sit among them at fixed places,
// busy but not the busiest, so that they make a few percent of the traffic.
std::vector<Station> MakeStations(Random& random) {
    std::vector<Station> stations;
    while (stations.size() < 400) {
        const std::uint32_t kind = random.below(100);
        if (kind < 1) {
            // Only a few of the many mobiles use the usual car SSID.
            std::string call = MakeCall(random, false);
            if (const auto dash = call.find('-'); dash != std::string::npos) call.resize(dash);
            stations.push_back({call + "-9", Profile::Mobile});
        } else if (kind < 30) {
            stations.push_back({MakeCall(random, true), Profile::Mobile});
        } else if (kind < 42) {
            stations.push_back({MakeCall(random, false), Profile::Weather});
        } else if (kind < 52) {
            stations.push_back({MakeCall(random, false), Profile::Digipeater});
        } else if (kind < 62) {
            stations.push_back({MakeCall(random, false), Profile::Internet});
        } else {
            stations.push_back({MakeCall(random, false), Profile::Home});
        }
    }
    const std::array<std::pair<std::size_t, Station>, 8> placed = {{
        {0, {"DB0XYZ-10", Profile::Digipeater}},
        {2, {"DB0ABC", Profile::Digipeater}},
        {4, {"DL1ABC-9", Profile::Mobile}},
        {6, {"G4XYZ-1", Profile::Digipeater}},
        {12, {"DL1ABC", Profile::Home}},
        {30, {"G4XYZ", Profile::Weather}},
        {60, {"DL1ABCD-7", Profile::Mobile}},
        {150, {"DL1ABC-10", Profile::Internet}},
    }};
    for (const auto& [index, station] : placed) stations[index] = station;
    return stations;
}

// Index of a station: a skewed pick, so a few stations send much and most send little.
std::size_t PickStation(Random& random, std::size_t count) {
    const double u = static_cast<double>(random.next() >> 11) * 0x1.0p-53;
    const auto index = static_cast<std::size_t>(static_cast<double>(count) * u * u);
    return index < count ? index : count - 1;
}

void PutLatitude(Output& out, Random& random, int decimals) {
    out.putNumber(35 + random.below(25), 2);
    out.putNumber(random.below(60), 2);
    out.put('.');
    out.putNumber(random.below(decimals == 2 ? 100 : 1000), decimals);
    out.put(random.perMille(950) ? 'N' : 'S');
}

void PutLongitude(Output& out, Random& random, int decimals) {
    out.putNumber(random.below(30), 3);
    out.putNumber(random.below(60), 2);
    out.put('.');
    out.putNumber(random.below(decimals == 2 ? 100 : 1000), decimals);
    out.put(random.perMille(800) ? 'E' : 'W');
}

void PutTimeOfDay(Output& out, std::uint64_t secondOfDay) {
    out.putNumber(secondOfDay / 3600, 2);
    out.putNumber(secondOfDay / 60 % 60, 2);
    out.putNumber(secondOfDay % 60, 2);
}

constexpr std::array<std::string_view, 8> kComments = {
    "", " DL-BB Berlin", " PHG2360/W2, DOK D19", " 73 de op", " /A=000321",
    " UI-View32 V2.03", " Mobile, QRV 145.500", " iGate RX only"};

void PutWeather(Output& out, Random& random) {
    out.put('c');
    out.putNumber(random.below(360), 3);
    out.put('s');
    out.putNumber(random.below(30), 3);
    out.put('g');
    out.putNumber(random.below(50), 3);
    out.put('t');
    out.putNumber(20 + random.below(70), 3);
    out.put("r000p000P000h");
    out.putNumber(30 + random.below(70), 2);
    out.put('b');
    out.putNumber(9800 + random.below(500), 5);
}

// Mic-E encodes the position in the destination field and packs the rest into a few bytes.
void PutMicEBody(Output& out, Random& random) {
    for (int i = 0; i < 8; ++i) out.put(static_cast<char>('(' + random.below(86)));
    out.put(random.perMille(500) ? "/]" : ">\"");
    if (random.perMille(400)) out.put(random.pick(kComments));
}

// The information line: first character the report kind, then a body of that kind.
void PutInformation(Output& out, Random& random, Profile profile, std::uint64_t secondOfDay,
                    std::uint32_t day) {
    // Per profile, chances in a thousand for: ! = $ _ ` ' > : ; @ / T
    static constexpr std::array<std::array<std::uint32_t, 12>, 5> kMix = {{
        {60, 40, 60, 0, 420, 120, 50, 80, 0, 60, 90, 20},   // Mobile
        {260, 380, 0, 0, 0, 0, 120, 140, 20, 60, 0, 20},    // Home
        {60, 60, 0, 380, 0, 0, 30, 10, 0, 440, 0, 20},      // Weather
        {420, 80, 0, 0, 0, 0, 160, 40, 110, 20, 0, 170},    // Digipeater
        {150, 200, 0, 0, 0, 0, 170, 280, 160, 40, 0, 0},    // Internet
    }};
    static constexpr std::string_view kKinds = "!=$_`'>:;@/T";
    const auto& mix = kMix[static_cast<std::size_t>(profile)];
    std::uint32_t roll = random.below(1000);
    std::size_t kind = 0;
    while (kind + 1 < mix.size() && roll >= mix[kind]) roll -= mix[kind++];
    const char c = kKinds[kind];
    out.put(c);
    switch (c) {
    case '!':
    case '=':
        PutLatitude(out, random, 2);
        out.put(random.perMille(900) ? '/' : '\\');
        PutLongitude(out, random, 2);
        out.put(random.pick(std::array<char, 6>{'#', '-', '>', '&', 'k', 'r'}));
        out.put(random.pick(kComments));
        break;
    case '$': {
        const std::size_t mark = out.pending();
        out.put("GPRMC,");
        PutTimeOfDay(out, secondOfDay);
        out.put(",A,");
        out.putNumber(4800 + random.below(500), 4);
        out.put('.');
        out.putNumber(random.below(1000), 3);
        out.put(",N,");
        out.putNumber(1100 + random.below(500), 5);
        out.put('.');
        out.putNumber(random.below(1000), 3);
        out.put(",E,");
        out.putNumber(random.below(120), 3);
        out.put(".0,");
        out.putNumber(random.below(360), 3);
        out.put(".0,");
        out.putNumber(day % 28 + 1, 2);
        out.put("0624,,*");
        std::uint8_t sum = 0;
        for (char b : out.since(mark)) {
            if (b != '*') sum ^= static_cast<std::uint8_t>(b);
        }
        static constexpr std::string_view kHex = "0123456789ABCDEF";
        out.put(kHex[sum >> 4]);
        out.put(kHex[sum & 15]);
        break;
    }
    case '_':
        out.putNumber(random.below(12) + 1, 2);
        out.putNumber(random.below(28) + 1, 2);
        out.putNumber(secondOfDay / 60 % 10000, 4);
        PutWeather(out, random);
        out.put("wRSW");
        break;
    case '`':
    case '\'':
        PutMicEBody(out, random);
        break;
    case '>':
        out.put(random.pick(std::array<std::string_view, 4>{
            "Net Monday 20:00 on 145.575", "QRV via DB0XYZ", "UI-View32 V2.03 running",
            "On my way home"}));
        break;
    case ':':
        out.put(random.pick(std::array<std::string_view, 5>{
            "DL1ABC   :Hello, are you QRV?{12", "BLN1     :Club meeting Friday 19:00",
            "G4XYZ-1  :ack7", "DB0XYZ-10:PARM.Rx,Tx,Temp", "WU2Z     :Test"}));
        break;
    case ';':
        out.put(random.pick(std::array<std::string_view, 3>{"LEADER   *", "SKYWARN  *", "REPEATER *"}));
        PutTimeOfDay(out, secondOfDay);
        out.put('z');
        PutLatitude(out, random, 2);
        out.put('/');
        PutLongitude(out, random, 2);
        out.put(">088/036");
        break;
    case '@':
    case '/':
        PutTimeOfDay(out, secondOfDay);
        out.put(c == '@' ? 'z' : 'h');
        PutLatitude(out, random, 2);
        out.put('/');
        PutLongitude(out, random, 2);
        if (profile == Profile::Weather) {
            out.put('_');
            PutWeather(out, random);
        } else {
            out.put('>');
            out.put(random.pick(kComments));
        }
        break;
    default:  // 'T'
        out.put("#");
        out.putNumber(random.below(1000), 3);
        for (int i = 0; i < 5; ++i) {
            out.put(',');
            out.putNumber(random.below(256), 3);
        }
        out.put(",01101001");
        break;
    }
}

// The 16-character stamp: the OLE Automation date, five digits of day, ten of fraction.
void PutStamp(Output& out, std::uint32_t day, std::uint64_t millisecondOfDay) {
    out.putNumber(day, 5);
    out.put('.');
    out.putNumber(millisecondOfDay * 10'000'000'000ull / 86'400'000ull, 10);
}

// Columns 17 to 27: a blank, a nine-character port tag, a blank.
constexpr std::array<std::string_view, 6> kPorts = {
    "[AGW 1]  ", "[AGW 2]  ", "144.800  ", "[TNC]    ", "[IS]     ", "432.500  "};

void PutHeader(Output& out, Random& random, const Station& station, std::uint32_t day,
               std::uint64_t millisecond) {
    PutStamp(out, day, millisecond);
    out.put(' ');
    out.put(station.profile == Profile::Internet ? kPorts[4] : random.pick(kPorts));
    out.put(' ');
    out.put(station.call);
    // UI-View marks some stations with a star; a very few carry two.
    if (random.perMille(30)) out.put(random.perMille(50) ? "**" : "*");
    out.put('>');
    if (station.profile == Profile::Mobile && random.perMille(700)) {
        // Mic-E destination: six characters that carry the latitude.
        for (int i = 0; i < 6; ++i) out.put(static_cast<char>('P' + random.below(11)));
    } else {
        out.put(random.pick(std::array<std::string_view, 6>{
            "APU25N", "APRS", "APDR15", "APOT30", "APX209", "APK102"}));
    }
    out.put(random.pick(std::array<std::string_view, 7>{
        ",WIDE2-2,qAR,DB0XYZ-10:", ",WIDE1-1,WIDE2-1,qAR,DB0ABC:", ",DB0ABC*,WIDE2*,qAR,G4XYZ-1:",
        ",TCPIP*,qAC,T2EUROPE:", ",WIDE2-1:", ",DB0XYZ-10*,WIDE2-1,qAR,DL1ABC:",
        ",qAS,DL1ABC-10:"}));
}

// Lines between records that are not records: what real logs collect from restarts,
// crashes and other programs. None of them is a header that would fail a run.
void PutNoise(Output& out, Random& random, std::uint32_t day, std::uint64_t millisecond,
              const std::vector<Station>& stations) {
    switch (random.below(5)) {
    case 0:
        break;  // an empty line
    case 1:
        PutStamp(out, day, millisecond);
        out.put(" ***** UI-View32 log START *****");
        break;
    case 2:
        out.put(random.pick(std::array<std::string_view, 3>{
            "Log opened by UI-View32 V2.03", "AGWPE connection lost, retrying",
            "Comms port COM1 opened"}));
        break;
    case 3: {
        // A header cut off after its ">": it takes the next header as its information
        // line, and the real information line after that is skipped as no header.
        const std::size_t mark = out.pending();
        PutHeader(out, random, stations[PickStation(random, stations.size())], day, millisecond);
        const std::string_view header = out.since(mark);
        const std::size_t arrow = header.find('>', 27);
        out.dropFrom(mark + arrow + 1 + random.below(4));
        break;
    }
    default:
        // An information line without its header, cut short.
        out.put(random.pick(std::array<std::string_view, 3>{
            "!5230.12N/013", "=4903.50N/07201.7", "`(_fn\"Oj"}));
        break;
    }
    out.endLine();
}

bool ParseNumber(std::string_view text, std::uint64_t& value) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return !text.empty() && result.ec == std::errc() && result.ptr == end;
}

int Usage() {
    std::fputs("usage: make_log [--seed N] SIZE_MIB OUTPUT\n"
               "Writes a synthetic UI-View-style log of about SIZE_MIB mebibytes (whole\n"
               "records, CR LF line ends) to OUTPUT (\"-\" is standard output).\n",
               stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::uint64_t seed = 20240615;
    std::vector<std::string_view> operands;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--seed" && i + 1 < argc) {
            if (!ParseNumber(argv[++i], seed)) return Usage();
        } else if (arg == "-h" || arg == "--help") {
            Usage();
            return 0;
        } else {
            operands.push_back(arg);
        }
    }
    std::uint64_t mebibytes = 0;
    if (operands.size() != 2 || !ParseNumber(operands[0], mebibytes) || mebibytes == 0) {
        return Usage();
    }
    const std::string outputPath(operands[1]);
    std::FILE* file = outputPath == "-" ? stdout : std::fopen(outputPath.c_str(), "wb");
    if (file == nullptr) {
        std::fprintf(stderr, "make_log: cannot create %s: %s\n", outputPath.c_str(),
                     std::strerror(errno));
        return 1;
    }

    Random random(seed);
    const std::vector<Station> stations = MakeStations(random);
    const std::uint64_t target = mebibytes << 20;
    Output out(file);
    std::uint32_t day = 45000;  // 15 March 2023
    std::uint64_t millisecond = 6 * 3'600'000ull;
    bool ok = true;
    while (ok && out.total() < target) {
        // About a record every four seconds: a busy digipeater's day.
        millisecond += random.below(8000);
        if (millisecond >= 86'400'000ull) {
            millisecond -= 86'400'000ull;
            ++day;
        }
        if (random.perMille(8)) PutNoise(out, random, day, millisecond, stations);
        const Station& station = stations[PickStation(random, stations.size())];
        PutHeader(out, random, station, day, millisecond);
        out.endLine();
        if (random.perMille(3)) {
            out.endLine();  // an information line lost: the empty line drops the record
        } else {
            PutInformation(out, random, station.profile, millisecond / 1000, day);
            out.endLine();
        }
        ok = out.flush(false);
    }
    ok = out.flush(true) && ok;
    ok = (file == stdout ? std::fflush(file) == 0 : std::fclose(file) == 0) && ok;
    if (!ok) {
        std::fprintf(stderr, "make_log: cannot write %s: %s\n", outputPath.c_str(),
                     std::strerror(errno));
        return 1;
    }
    return 0;
}
