/*
 * Draws a data-view progress cell whose value travels through the model as one tab-separated
 * string. ProgressCellValue writes that string, SetValue parses it back into m_cell, and GetValue,
 * GetSize and Render all read m_cell.
 */
#include "conversion/ui/progress_cell_renderer.h"

#include <wx/dc.h>

#include <algorithm>
#include <cstdlib>

// The value holds position, range, bar colour and caption, separated by tabs.
wxString CProgressCellRenderer::ProgressCellValue(const CXTPReportRecordItemProgress& cell) {
    // Field order is position, minimum, maximum, colour, caption. For example, position 40 of 0 to
    // 100 with colour 255 and caption "Copying" gives "40\t0\t100\t255\tCopying".
    return wxString::Format("%d\t%d\t%d\t%u\t", cell.GetPos(), cell.m_nMin, cell.m_nMax,
                            static_cast<unsigned>(cell.m_clrBar)) +
           wxString::FromUTF8(cell.GetCaption());
}

CProgressCellRenderer::CProgressCellRenderer() : wxDataViewCustomRenderer("string") {}

bool CProgressCellRenderer::SetValue(const wxVariant& value) {
    const wxString text = value.GetString();
    wxArrayString parts = wxSplit(text, '\t', 0);
    CXTPReportRecordItemProgress cell("");
    if (parts.size() >= 5) {
        // The caption is everything after the fourth tab rather than parts[4], so a caption that
        // itself contains tabs is kept whole.
        cell = CXTPReportRecordItemProgress(text.AfterFirst('\t').AfterFirst('\t').AfterFirst('\t').AfterFirst('\t')
                                                .utf8_string(),
                                            static_cast<uint32_t>(std::strtoul(parts[3].utf8_str(), nullptr, 10)),
                                            150, std::atoi(parts[1].utf8_str()), std::atoi(parts[2].utf8_str()), 1,
                                            std::atoi(parts[0].utf8_str()));
    } else {
        // With fewer than five fields, the whole text becomes the caption on a default cell, so
        // plain strings still show.
        cell.SetCaption(text.utf8_string());
    }
    m_cell = cell;
    return true;
}

bool CProgressCellRenderer::GetValue(wxVariant& value) const {
    value = ProgressCellValue(m_cell);
    return true;
}

wxSize CProgressCellRenderer::GetSize() const {
    // As wide as the caption, so a long reason is not cut inside its column.
    const wxSize text = GetTextExtent(wxString::FromUTF8(m_cell.GetCaption()));
    // A caption 200 pixels wide yields a width of 208; short captions still get at least 150 by
    // 20.
    return wxSize(std::max(150, text.x + 8), std::max(20, text.y));
}

bool CProgressCellRenderer::Render(wxRect rect, wxDC* dc, int state) {
    if (!dc) return false;
    // The caption is drawn first, then the bar is painted over it, and then the bar text is
    // painted on top.
    RenderText(wxString::FromUTF8(m_cell.GetCaption()), 0, rect, dc, state);
    const auto bar = m_cell.BarRect({rect.x, rect.y, rect.width, rect.height});
    if (bar.width > 0 && bar.height > 0) {
        const uint32_t c = m_cell.m_clrBar;
        // The colour's low byte is red, the next byte is green and the third is blue, so 255 shows
        // pure red.
        dc->SetBrush(wxBrush(wxColour(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF)));
        dc->SetPen(*wxTRANSPARENT_PEN);
        dc->DrawRectangle(bar.x, bar.y, bar.width, bar.height);
    }
    const std::string text = m_cell.BarText();
    if (!text.empty()) dc->DrawLabel(wxString::FromUTF8(text), rect, wxALIGN_CENTER);
    return true;
}
