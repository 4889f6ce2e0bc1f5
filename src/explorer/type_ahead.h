#pragma once
// Typing the first letters of a name in a file list selects the first row,
// from the focused one on, whose name starts with them. Every printable
// character typed within a second of the one before extends the typed
// prefix; the same single character typed again moves on to the next name
// that starts with it. Letters match whatever their case.
#include <chrono>
#include <functional>
#include <string>

class TypeAhead {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kPause{1000};

    // The row to select after `character` (UTF-8) was typed at `now`, with
    // `current` the focused row (-1: none) of `count` rows named by `nameAt`;
    // -1 when no name starts with the prefix (which is kept all the same, so
    // that further keys do not match a shorter one).
    int Type(const std::string& character, Clock::time_point now, int current, int count,
             const std::function<std::string(int)>& nameAt);
    // A prefix is being typed: a blank then belongs to it.
    bool Typing(Clock::time_point now) const;

private:
    std::string m_prefix;  // case-folded
    Clock::time_point m_last{};
};
