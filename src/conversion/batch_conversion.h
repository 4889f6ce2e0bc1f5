#pragma once
#include <functional>
#include <memory>
#include <string>

#include "conversion/batch_runner.h"
#include "conversion/batch_view.h"
#include "conversion/conversion_settings.h"

// Connects the conversion driver to the batch dialog: Convert fits
// CBatchConvert::m_convert, Stop fits CBatchConvert::m_stopConversion.
class CBatchConversion {
public:
    // Shows a message box (an empty caption means the application's title).
    using MessageBox = std::function<void(const std::string& text, const std::string& caption)>;

    CBatchConversion(std::string programFolder, MessageBox showMessage);
    ~CBatchConversion();

    // One attempt of one file; the driver's result (1, -1, -2 or 0).
    int Convert(const conv::ConvAttempt& attempt, const CONVERSIONSETTINGS& settings,
                IBatchView& view);
    // Cancel and closing: stops the running attempt.
    void Stop();

private:
    class ViewAdapter;
    std::unique_ptr<ViewAdapter> m_view;
    std::unique_ptr<class CConversionDriver> m_driver;
};
