#include "explorer/type_ahead.h"

#include <glib.h>

namespace {
std::string Fold(const std::string& text) {
    gchar* folded = g_utf8_casefold(text.c_str(), static_cast<gssize>(text.size()));
    std::string out = folded ? folded : text;
    g_free(folded);
    return out;
}

bool StartsWith(const std::string& name, const std::string& foldedPrefix) {
    return Fold(name).compare(0, foldedPrefix.size(), foldedPrefix) == 0;
}
}  // namespace

bool TypeAhead::Typing(Clock::time_point now) const { return !m_prefix.empty() && now - m_last < kPause; }

int TypeAhead::Type(const std::string& character, Clock::time_point now, int current, int count,
                    const std::function<std::string(int)>& nameAt) {
    const std::string typed = Fold(character);
    if (!Typing(now)) m_prefix.clear();
    m_last = now;
    // The same letter again steps through the names that start with it.
    if (m_prefix != typed) m_prefix += typed;
    if (count <= 0) return -1;
    // A single letter looks past the focused row; a longer prefix keeps the
    // focused row while it still matches.
    const int start = current < 0 ? 0 : (m_prefix == typed ? current + 1 : current);
    for (int n = 0; n < count; ++n) {
        const int row = (start + n) % count;
        if (StartsWith(nameAt(row), m_prefix)) return row;
    }
    return -1;
}
