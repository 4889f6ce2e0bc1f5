#pragma once
#include <string>

class wxWindow;

// Converts the files of a ";"-separated path list into a folder in the batch
// dialog, with the conversion library of the program folder and the settings
// of the settings pane, inside the modal bracket. Returns when the dialog is
// closed.
void RunBatchConversion(wxWindow* parent, const std::string& pathList, const std::string& outputFolder);
