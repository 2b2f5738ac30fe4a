#pragma once
#include <chrono>
#include <map>
#include <optional>
#include <string>

struct _XDisplay;

// Watches an X display for a top-level window of a given name to be mapped, from outside the
// program that maps it: how start-up is timed, with or without a window manager's frame.
class TMapWatch {
public:
    using TClock = std::chrono::steady_clock;

    explicit TMapWatch(const std::string& displayName); // throws std::runtime_error
    ~TMapWatch();
    TMapWatch(const TMapWatch&) = delete;
    TMapWatch& operator=(const TMapWatch&) = delete;

    // Forgets the events that came before, so that a wait sees only the next program's windows.
    void Drain();
    // The moment the map of a window named `name` (UTF-8) arrived; nullopt at the deadline.
    std::optional<TClock::time_point> WaitMapped(const std::string& name,
                                                 TClock::time_point deadline);

private:
    std::string NameOf(unsigned long window);

    _XDisplay* display = nullptr;
    std::map<unsigned long, std::string> frameNames; // a window manager's frame: its client's name
};
