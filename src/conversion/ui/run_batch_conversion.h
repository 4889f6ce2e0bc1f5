#pragma once
// The one way the explorer hands files to the batch conversion: a paste or a
// drop in conversion mode.
#include <functional>
#include <string>

class wxWindow;
class CBatchConvert;

// Converts the ";"-separated list into `folder` with CBatchConvert, modally
// inside the modal-skinning bracket. Returns the dialog's result.
int RunBatchConversion(wxWindow* parent, const std::string& pathList, const std::string& folder);

// Gives the dialog its converter callbacks before it runs (set by the
// conversion driver; unset, the dialog runs with what it has by default).
std::function<void(CBatchConvert&)>& BatchConversionSetup();
