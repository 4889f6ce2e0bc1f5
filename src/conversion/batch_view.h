#pragma once
#include <string>

// What one conversion attempt shows in the batch dialog. The dialog implements
// it; the conversion driver reports through it, so the driver stays free of
// widgets. Every call is made on the user-interface thread.
class IBatchView {
public:
    virtual ~IBatchView() = default;

    // The row of a source: the first row whose path equals it, else the last.
    virtual void SetRowState(const std::string& source, int icon, const std::string& caption, int pos) = 0;
    // Adds an Errors row for the source with its error text and status (-1, -2).
    virtual void AddErrorRow(const std::string& source, const std::string& error, int status) = 0;
    // The dialog's caption, progress bar, time left and the estimated file name.
    virtual void ShowAttemptProgress(const std::string& caption, int percent, const std::string& timeLeft,
                                     const std::string& fileName) = 0;
    // Dispatches the dialog's pending events (Cancel, closing, painting).
    virtual void PumpEvents() = 0;
};
