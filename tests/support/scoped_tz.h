// Sets the process's TZ for the life of the object, as the C library reads it (not on Windows,
// whose zone comes from the system's settings).
#pragma once

#ifndef _WIN32

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace logpellmark::testing {

class ScopedTz {
public:
    explicit ScopedTz(const char* value) {
        if (const char* old = std::getenv("TZ")) old_ = old;
        setenv("TZ", value, 1);
        tzset();
    }
    ~ScopedTz() {
        if (old_) {
            setenv("TZ", old_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    ScopedTz(const ScopedTz&) = delete;
    ScopedTz& operator=(const ScopedTz&) = delete;

private:
    std::optional<std::string> old_;
};

}  // namespace logpellmark::testing

#endif
