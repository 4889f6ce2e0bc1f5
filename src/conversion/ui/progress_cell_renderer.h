#pragma once
#include <wx/dataview.h>

#include "conversion/conv_record.h"

// Draws a row's progress cell: the caption, then the bar over part of the
// cell and the percentage centred on it. The cell's value is the text made by
// ProgressCellValue.
class CProgressCellRenderer : public wxDataViewCustomRenderer {
public:
    CProgressCellRenderer();

    static wxString ProgressCellValue(const CXTPReportRecordItemProgress& cell);

    bool SetValue(const wxVariant& value) override;
    bool GetValue(wxVariant& value) const override;
    bool Render(wxRect rect, wxDC* dc, int state) override;
    wxSize GetSize() const override;

private:
    CXTPReportRecordItemProgress m_cell{""};
};
