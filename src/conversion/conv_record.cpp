/*
 * Implements the progress cell, which clamps its position and derives the bar's rectangle and
 * percentage text from it. StatusCaption and StatusPos turn a row status into the cell's caption
 * and position, and CConvRecord builds a row from a path, with an optional error text after the
 * first '|'.
 */
#include "conversion/conv_record.h"

#include <algorithm>

CXTPReportRecordItemProgress::CXTPReportRecordItemProgress(std::string strText)
    : m_strCaption(std::move(strText)) {}

CXTPReportRecordItemProgress::CXTPReportRecordItemProgress(std::string strText, uint32_t clrBar,
                                                           int nMaxBarHeight, int nMin, int nMax, int nExtra,
                                                           int nPos)
    : m_clrBar(clrBar),
      m_nMaxBarHeight(nMaxBarHeight),
      m_nMin(nMin),
      m_nMax(nMax),
      m_nExtra(nExtra),
      m_nPos(nPos),
      m_strCaption(std::move(strText)) {}

void CXTPReportRecordItemProgress::SetRange(int nMin, int nMax) {
    m_nMin = nMin;
    m_nMax = nMax;
}

// Clamps into [m_nMin, m_nMax]: with the range 0..100, 130 becomes 100 and -5 becomes 0. SetRange
// does not re-clamp a position that is already set.
void CXTPReportRecordItemProgress::SetPos(int nPos) { m_nPos = std::max(std::min(nPos, m_nMax), m_nMin); }

CXTPReportRecordItemProgress::Rect CXTPReportRecordItemProgress::BarRect(const Rect& cell) const {
    Rect bar;
    bar.x = cell.x;
    bar.y = cell.y + 3;
    const int span = m_nMax - m_nMin;
    // The wider type keeps width * position from overflowing; for example, width 200 at position
    // 50 of a span of 100 gives 100, and an empty span gives no bar.
    bar.width = span > 0 ? static_cast<int>(static_cast<long long>(cell.width) * m_nPos / span) : 0;
    // For example, a limit of 150 in a 20-pixel cell gives 12; cells of 8 pixels or less give 0.
    bar.height = std::max(0, std::min(m_nMaxBarHeight, cell.height) - 8);
    return bar;
}

std::string CXTPReportRecordItemProgress::BarText() const {
    // Position 37 gives "37%".
    if (m_nPos == 0 || m_nPos == 100) return {};
    return std::to_string(m_nPos) + "%";
}

namespace conv {
std::string StatusCaption(int nStatus, const std::string& strError) {
    switch (nStatus) {
        case 0: return "Pending";
        case 100: return "Completed";
        case -1: return strError.empty() ? std::string(kTextErrorConverting) : strError;
        case -2: return "File already exists";
        default: return std::to_string(nStatus) + "%";
    }
}
}  // namespace conv

namespace {
int StatusPos(int nStatus) {
    // Statuses that have their own caption draw no bar; any other status, such as 45, becomes the
    // position.
    return nStatus == 0 || nStatus == 100 || nStatus == -1 || nStatus == -2 ? 0 : nStatus;
}
std::string NameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    // A path without '/' yields an empty name.
    return slash == std::string::npos ? std::string() : path.substr(slash + 1);
}
}  // namespace

// "a/b.mp4|Disk full" becomes source "a/b.mp4" and error "Disk full"; without a '|', the whole
// text is the source and the error is empty.
CConvRecord::CConvRecord(int nIcon, const std::string& strText, int nStatus)
    : CConvRecord(nIcon, strText.substr(0, strText.find('|')),
                  strText.find('|') == std::string::npos ? std::string() : strText.substr(strText.find('|') + 1),
                  nStatus) {}

CConvRecord::CConvRecord(int nIcon, const std::string& strSource, const std::string& strError, int nStatus)
    : m_strSource(strSource),
      m_nIcon(nIcon),
      m_strName(NameOf(strSource)),
      m_progress(conv::StatusCaption(nStatus, strError), conv::kProgressBarColour, 150, 0, 100, 1,
                 StatusPos(nStatus)) {}
