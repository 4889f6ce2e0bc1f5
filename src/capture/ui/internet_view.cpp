#include "capture/ui/internet_view.h"

CInternetView::CInternetView(wxWindow* parent) : wxPanel(parent, wxID_ANY) {}
