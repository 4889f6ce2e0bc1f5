#pragma once
#include <cstdint>
#include <string>

// The progress cell of a conversion row: a caption, and a bar over part of the
// cell with the percentage centred on it.
class CXTPReportRecordItemProgress {
public:
    explicit CXTPReportRecordItemProgress(std::string strText);
    CXTPReportRecordItemProgress(std::string strText, uint32_t clrBar, int nMaxBarHeight, int nMin, int nMax,
                                 int nExtra, int nPos);

    void SetRange(int nMin, int nMax);
    void SetPos(int nPos);  // limited to the range
    void SetCaption(std::string text) { m_strCaption = std::move(text); }

    const std::string& GetCaption() const { return m_strCaption; }
    int GetPos() const { return m_nPos; }

    struct Rect {
        int x = 0, y = 0, width = 0, height = 0;
    };
    // The bar inside a cell: from the left edge, 3 pixels down, width in
    // proportion to the position, height min(limit, cell height) - 8.
    Rect BarRect(const Rect& cell) const;
    // The percentage drawn over the bar; empty at positions 0 and 100.
    std::string BarText() const;

    uint32_t m_clrBar = 0;  // 0x00BBGGRR
    int m_nMaxBarHeight = 1;
    int m_nMin = 0;
    int m_nMax = 100;
    int m_nExtra = 3;
    int m_nPos = 0;

private:
    std::string m_strCaption;
};

// One row of the Conversions or Errors list: the source path, an icon (0
// pending, 1 completed, 2 error), the file name and the progress cell.
class CConvRecord {
public:
    enum { kIconPending = 0, kIconCompleted = 1, kIconError = 2 };

    // strText is a path, optionally followed by "|" and an error text.
    CConvRecord(int nIcon, const std::string& strText, int nStatus);
    // A path and an error text given apart, so a "|" in the path stays in it.
    CConvRecord(int nIcon, const std::string& strSource, const std::string& strError, int nStatus);

    std::string m_strSource;
    int m_nIcon = 0;
    std::string m_strName;
    CXTPReportRecordItemProgress m_progress;
};

namespace conv {
// Caption and position of a row's progress cell for a status: 0 "Pending",
// 100 "Completed", -1 the error text (or "Error converting file"), -2 "File
// already exists", anything else "<n>%" at position n.
std::string StatusCaption(int nStatus, const std::string& strError);
inline constexpr uint32_t kProgressBarColour = 0x2ED50A;  // RGB(10, 213, 46)
inline constexpr const char* kTextErrorConverting = "Error converting file";
}  // namespace conv
